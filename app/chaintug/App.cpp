#include "app/chaintug/App.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <random>

#include "app/chaintug/DemoScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/locale/FontRegistry.h"
#include "engine/ui/UI.h"
#include "engine/window/WindowApp.h"
#include "platform/publisher/LocalAdService.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "game/core/RemoteConfigManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ReminderNotificationsBuilder.h"
#include "game/services/GameServices.h"
#include "engine/time/Time.h"

using namespace engine;

App::App(Options o) : opt_(std::move(o)) {}
App::~App() { Shutdown(); }

void App::Init() {
  if (inited_) return;
  inited_ = true;
  // Standard error carries warnings and errors only; the game's informational lines (the rope
  // backend, the quality preset ...) reach the analytics log through their events.
  Debug::SetConsoleLevel(LogLevel::Warning);
  Screen::SetSize(opt_.width, opt_.height);
  Input::Install();
  std::error_code ec;
  std::filesystem::create_directories(opt_.dataDir, ec);
  if (ec) Debug::LogDataSafety("cannot create the data folder " + opt_.dataDir + ": " + ec.message());
  // The log file beside the store: warnings about the player's data always land there.
  const std::filesystem::path logFile = std::filesystem::path(opt_.dataDir) / "chaintug.log";
  if (!Debug::SetLogFile(logFile)) Debug::LogDataSafety("cannot write the log file " + logFile.string());
  seed_ = opt_.seed.value_or(static_cast<unsigned>(std::random_device{}()));
  Random::InitState(seed_);

  // Preferences: every frame that wrote commits at its end.
  PlayerPrefs::SetLogHandler([](const std::string& m) { Debug::LogDataSafety(m); });
  PlayerPrefs::Open(opt_.dataDir);
  Engine::AddHook(
      LoopPhase::EndOfFrame, [] { PlayerPrefs::EndFrame(); }, 100);

  Localization::SetLogHandler([](const std::string& m) { Debug::LogWarning(m); });
  FontRegistry::RegisterDefaultFonts();
  if (!opt_.locale.empty()) {
    Localization::SetDeviceLanguage(opt_.locale);
  }

  // The platform services: remote values, analytics log, simulated ads, haptics, device, time.
  platform::PublisherSettings settings;
  std::filesystem::path settingsFile = std::filesystem::path(DefaultConfigDir()) / "publisher.json";
  if (std::filesystem::exists(settingsFile))
    settings = platform::PublisherSettings::LoadFile(settingsFile,
                                                     [](std::string_view m) { Debug::LogDataSafety(std::string(m)); });
  if (!opt_.timeUrl.empty()) settings.timeUrl = opt_.timeUrl;
  services_ = std::make_unique<platform::Services>(platform::MakeLocalServices(
      opt_.dataDir, opt_.remoteFile, settings, [](std::string_view m) { Debug::LogDataSafety(std::string(m)); }));
  if (services_->localDevice) {
    services_->localDevice->SetScreen(opt_.width, opt_.height);
    if (!opt_.locale.empty()) services_->localDevice->SetLanguage(opt_.locale);
  }
  Engine::AddHook(
      LoopPhase::FrameStart, [this] { services_->Tick(Time::unscaledDeltaTime); }, -100);
  // A script sees the network time's answer on a fixed frame: the request ends within the frame
  // that asks (bounded by the time-out), whatever the machine's speed.
  if (!opt_.script.empty() && services_->networkTime) services_->networkTime->SetSynchronous(true);

  GameServices::Set(services_.get());  // the app ticks the services itself

  // The window always keeps the play (for F9); --record writes it to a file as well.
  if (!opt_.record.empty() || !opt_.headless) {
    recording_ = std::make_unique<PlayRecording>();
    if (!opt_.record.empty() && !recording_->WriteTo(opt_.record, initError_)) recording_.reset();
  }

  if (opt_.demo) {
    RegisterDemoScenes();
  } else {
    RemoteConfigManager::SetDataDir(FindDataDir());
    GameScene::Register();
  }
}

// The designer data (remote defaults, catalogues): beside the executable, above it, or the source tree.
std::filesystem::path App::FindDataDir() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("CHAINTUG_DATA_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path d = exe.parent_path(); !ec && !d.empty() && d != d.root_path(); d = d.parent_path())
    if (fs::exists(d / "data" / "remote_defaults.json")) return d / "data";
  return fs::path(CHAINTUG_SOURCE_DIR) / "data";
}

void App::StartGame() {
  if (recording_) recording_->script().Begin(LaunchConditions());
  SceneManager::LoadSceneNow(0);
}

void App::Frame(double dt) {
  if (!recording_) {
    Engine::Tick(dt);
    return;
  }
  recording_->BeginFrame(dt, Screen::width(), Screen::height());
  Engine::Tick(dt);
  recording_->EndFrame();
}

ScriptRecorder::Launch App::LaunchConditions() const {
  ScriptRecorder::Launch l;
  l.seed = seed_;
  l.width = Screen::width();
  l.height = Screen::height();
  if (services_ && services_->localRemoteConfig)
    for (const std::string& key : services_->localRemoteConfig->Keys())
      if (auto v = services_->localRemoteConfig->Get(key)) l.remote[key] = *v;
  // The values themselves, not the snapshot text, so floats keep every bit.
  for (const PlayerPrefs::Entry& e : PlayerPrefs::All()) {
    if (const auto* i = std::get_if<int32_t>(&e.value)) l.prefs[e.key] = {{"int", *i}};
    else if (const auto* f = std::get_if<float>(&e.value)) l.prefs[e.key] = {{"float", *f}};
    else l.prefs[e.key] = {{"text", std::get<std::string>(e.value)}};
  }
  l.note = "chaintug play recording; replay: chaintug --headless --data EMPTY_FOLDER --script THIS_FILE";
  if (!opt_.locale.empty()) l.note += "\nrecorded with --locale " + opt_.locale + " (give the replay the same)";
  return l;
}

void App::RecordHooks(ConsoleHooks& h) {
  ScriptRecorder& rec = recording_->script();
  auto click = h.click;
  h.click = [&rec, click](const std::string& name) {
    std::string e = click(name);
    if (e.empty()) rec.Command("click " + name);
    return e;
  };
  auto ad = h.ad;
  h.ad = [&rec, ad](const std::string& mode) {
    rec.Command("ad " + mode);
    ad(mode);
  };
  auto setpref = h.setpref;
  h.setpref = [&rec, setpref](const std::string& key, const std::string& type, const std::string& value) {
    std::string e = setpref(key, type, value);
    if (e.empty()) rec.SetPref(key, type, value);  // before the first frame: part of the store at launch
    return e;
  };
  // The queries come back in the replay at the same frames, so its answers line up with the play's.
  for (auto [name, hook] : {std::pair{"state", &h.state},
                            {"prefs", &h.prefs},
                            {"events", &h.events},
                            {"notifications", &h.notifications}}) {
    auto inner = *hook;
    *hook = [&rec, inner, cmd = std::string(name)] {
      rec.Command(cmd);
      return inner();
    };
  }
  auto find = h.find;
  h.find = [&rec, find](const std::string& name) {
    rec.Command("find " + name);
    return find(name);
  };
  auto quit = h.quit;
  h.quit = [this, quit] {
    recording_->Finish(true);
    quit();
  };
}

void App::SaveReport() {
  if (!recording_) return;
  std::string error;
  const std::string state = nlohmann::ordered_json{{"state", State()}}.dump();
  const std::string store =
      nlohmann::ordered_json{{"prefs", nlohmann::ordered_json::parse(PlayerPrefs::SnapshotJson())["prefs"]}}.dump();
  std::filesystem::path file = recording_->SaveReport(opt_.dataDir, state, store, error);
  if (file.empty()) {
    Debug::LogWarning("the play report was not saved: " + error);
    std::cerr << "chaintug: the play report was not saved: " << error << "\n";
    return;
  }
  Debug::Log("play report saved: " + file.string());
  std::cerr << "chaintug: play report saved: " << file.string() << "\n";
}

nlohmann::ordered_json App::Find(const std::string& name) {
  std::function<GameObject*(GameObject*)> walk = [&](GameObject* g) -> GameObject* {
    if (g->name() == name) return g;
    for (Transform* c : g->transform()->children())
      if (GameObject* r = walk(c->gameObject())) return r;
    return nullptr;
  };
  for (GameObject* r : World::Roots()) {
    if (GameObject* g = walk(r)) {
      Vector3 p = g->transform()->position();
      return {{"name", g->name()}, {"active", g->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
    }
  }
  return nullptr;
}

nlohmann::ordered_json App::State() {
  if (!opt_.demo) {
    nlohmann::ordered_json out = nlohmann::ordered_json::parse(GameStateReport().dump());
    out["scene"] = SceneManager::GetActiveScene().buildIndex;
    out["timeScale"] = Time::timeScale;
    // The sound: which backend plays it, how many output frames the device took (lines a recording
    // of the output up with the script), and in headless runs how often each clip started.
    AudioBackend& audio = AudioSystem::backend();
    out["audio"] = {{"backend", audio.name()}, {"frames", audio.framesPlayed()}};
    if (audioRecording_) {
      nlohmann::ordered_json plays = nlohmann::ordered_json::object();
      for (const auto& p : audioRecording_->plays()) plays[p.clip] = plays.value(p.clip, 0) + 1;
      out["audio"]["plays"] = plays;
    }
    return out;
  }
  return {{"scene", SceneManager::GetActiveScene().buildIndex},
          {"timeScale", Time::timeScale},
          {"frame", Time::frameCount}};
}

ConsoleHooks App::MakeHooks() {
  ConsoleHooks h;
  h.startGame = [this] { StartGame(); };
  h.frame = [this](double dt) { Frame(dt); };
  h.screenCenter = [] { return std::pair<float, float>(Screen::width() / 2.f, Screen::height() / 2.f); };
  h.press = [](float x, float y) { Input::SimulatePress(x, y); };
  h.release = [] { Input::SimulateRelease(); };
  h.click = [](const std::string& name) -> std::string {
    std::string err;
    if (UI::ClickByName(name, &err)) return "";
    return err.empty() ? "no active, interactable button named " + name : err;
  };
  h.find = [this](const std::string& n) { return Find(n); };
  h.resize = [](int w, int hgt) { Screen::SetSize(w, hgt); };
  h.safeArea = [](int l, int b, int r, int t) { Screen::SetSafeInsets({l, b, r, t}); };
  h.state = [this] { return State(); };
  h.notifications = [this] {
    return nlohmann::ordered_json::parse(ReminderNotificationsBuilder::Report(*services_).dump());
  };
  h.quit = [] {
    Engine::Quit();
    PlayerPrefs::Save();
  };
  h.setpref = [](const std::string& key, const std::string& type, const std::string& value) -> std::string {
    try {
      size_t used = 0;
      if (type == "int") {
        long long v = std::stoll(value, &used);
        if (used != value.size() || v < INT32_MIN || v > INT32_MAX) return "not a 32-bit integer: " + value;
        PlayerPrefs::SetInt(key, static_cast<int32_t>(v));
      } else if (type == "float") {
        float v = std::stof(value, &used);
        if (used != value.size()) return "not a number: " + value;
        PlayerPrefs::SetFloat(key, v);
      } else {
        PlayerPrefs::SetString(key, value);
      }
    } catch (...) {
      return "not a valid " + type + " value: " + value;
    }
    return "";
  };
  h.ad = [this](const std::string& mode) {
    if (auto m = platform::ParseAdScript(mode); m && services_->localAds) services_->localAds->Script(*m);
  };
  h.events = [this] {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& c : services_->DrainCalls()) list.push_back(c);
    return list;
  };
  h.prefs = [] { return nlohmann::ordered_json::parse(PlayerPrefs::SnapshotJson())["prefs"]; };
  h.move = [](float x, float y) { Input::SimulateMove(x, y); };
  h.seed = [this](uint32_t seed) {
    seed_ = seed;
    Random::InitState(seed);
    return std::string();
  };
  h.screen = [](int w, int ht) {
    Screen::SetSize(w, ht);
    return std::string();
  };
  h.remote = [this](const nlohmann::json& values) -> std::string {
    if (!services_ || !services_->localRemoteConfig) return "the remote service is not the local one";
    services_->localRemoteConfig->LoadObject(values, "the script");
    return "";
  };
  h.clearprefs = [] {
    PlayerPrefs::DeleteAll();
    return std::string();
  };
  if (recording_) RecordHooks(h);
  return h;
}

int App::RunScript(ConsoleHooks hooks) {
  Console console(std::move(hooks), opt_.frameDt);
  if (opt_.script.empty() || opt_.script == "-") return console.Run(std::cin, std::cout, std::cerr);
  std::ifstream f(opt_.script);
  if (!f) {
    std::cerr << "cannot open script " << opt_.script << "\n";
    return 2;
  }
  return console.Run(f, std::cout, std::cerr);
}

int App::RunHeadless() {
  Init();
  if (!initError_.empty()) {
    std::cerr << "chaintug: " << initError_ << "\n";
    Shutdown();
    return 2;
  }
  // No speakers: the sounds are recorded, and `state` reports them.
  audioRecording_ = AudioSystem::UseRecording();
  const int status = RunScript(MakeHooks());
  Shutdown();
  return status;
}

int App::RunWindow() {
  Init();
  if (!initError_.empty()) {
    std::cerr << "chaintug: " << initError_ << "\n";
    Shutdown();
    return 2;
  }
  // F9 saves a play report once the frame that saw the key is over.
  const uint64_t reportKey = Engine::AddHook(LoopPhase::AfterUpdate, [this] {
    if (Input::GetKeyDown(KeyCode::F9)) reportWanted_ = true;
  });
  auto afterFrame = [this] {
    if (!reportWanted_) return;
    reportWanted_ = false;
    SaveReport();
  };
  WindowApp window;
  WindowOptions wo;
  wo.width = opt_.width;
  wo.height = opt_.height;
  wo.title = "chaintug";
  if (!window.Open(wo)) {
    std::cerr << "chaintug: cannot open the window: " << window.lastError() << "\n";
    Shutdown();
    return 1;
  }
  // Without a display the window would run offscreen with nobody to see or close it: only a
  // script or a screenshot run may do that.
  if (window.isOffscreen() && opt_.script.empty() && opt_.screenshot.empty()) {
    std::cerr << "chaintug: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so there is no window to "
                 "play in.\n"
                 "  Start it from a desktop session, or under a virtual display: xvfb-run chaintug\n"
                 "  Without a window: chaintug --headless --script FILE, or chaintug --screenshot FILE --frames N\n";
    window.Close();
    Shutdown();
    return 1;
  }
  // The speakers, or silence with one warning where no audio device opens.
  AudioSystem::SetBackend(SdlAudioBackend::Create());
  // The simulated rewarded video and interstitial show as an overlay with a countdown.
  window.SetOverlay([this](Overlay& o) {
    auto* ads = services_ ? services_->localAds : nullptr;
    if (ads && ads->IsVideoPlaying())
      o.AdCountdown(
          ads->VideoRemainingSeconds(), ads->VideoDurationSeconds(),
          ads->PlayingKind() == platform::LocalAdService::AdKind::Interstitial ? "Advertisement" : "Rewarded video");
  });
  if (!opt_.script.empty()) {
    // A script in the window: the console drives the frames (fixed length) and each one is drawn,
    // so `screenshot FILE` shows what a player would see at that point of the script.
    ConsoleHooks hooks = MakeHooks();
    hooks.frame = [this, &window, &afterFrame](double dt) {
      window.PumpEvents();
      Frame(dt);
      window.Render();
      afterFrame();
    };
    hooks.screenshot = [&window](const std::string& file) -> std::string {
      return window.Screenshot(file) ? std::string() : "cannot write " + file;
    };
    hooks.resize = [&window](int w, int h) { window.Resize(w, h); };
    const int status = RunScript(std::move(hooks));
    Engine::RemoveHook(reportKey);
    AudioSystem::SetBackend(nullptr);  // before SDL goes
    window.Close();
    Shutdown();
    return status;
  }
  StartGame();
  // The start-up scene hands over to the game scene at the end of its first frame, and the game
  // scene places its camera and labels at its own first frame: run those before anything is drawn,
  // so the very first picture is the level's start view.
  for (int i = 0; i < 4; ++i) Frame(opt_.frameDt);
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int frames = 0;
  bool screenshotOnly = !opt_.screenshot.empty();
  while (window.PumpEvents() && !Engine::quitRequested()) {
    auto now = clock::now();
    // A screenshot run uses the fixed frame length, so it shows the same frame every time.
    double dt = screenshotOnly ? opt_.frameDt : std::chrono::duration<double>(now - last).count();
    last = now;
    Frame(dt);
    window.Render();
    afterFrame();
    if (screenshotOnly && ++frames >= std::max(1, opt_.frames)) {
      bool ok = window.Screenshot(opt_.screenshot);
      if (!ok) std::cerr << "chaintug: cannot write " << opt_.screenshot << "\n";
      Engine::RemoveHook(reportKey);
      AudioSystem::SetBackend(nullptr);  // before SDL goes
      window.Close();
      Shutdown();
      return ok ? 0 : 1;
    }
  }
  Engine::RemoveHook(reportKey);
  if (recording_) recording_->Finish(true);
  Engine::Quit();
  PlayerPrefs::Save();
  AudioSystem::SetBackend(nullptr);  // before SDL goes
  window.Close();
  Shutdown();
  return 0;
}

void App::Shutdown() {
  if (shutDown_ || !inited_) return;
  shutDown_ = true;
  if (recording_) recording_->Finish(false);
  Engine::Reset();
  AudioSystem::SetBackend(nullptr);
  audioRecording_.reset();
  PlayerPrefs::Close();  // the last attempt; what it cannot save is logged
  services_.reset();
  Debug::SetLogFile({});
}
