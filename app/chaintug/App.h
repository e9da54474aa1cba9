#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/console/Console.h"
#include "app/chaintug/Options.h"
#include "app/chaintug/PlayRecording.h"

namespace engine {
class RecordingAudioBackend;
}
namespace platform {
struct Services;
}

// The running program: engine set-up, the game's scenes, the services, and the two drivers
// (a script in headless mode, the window otherwise).
class App {
 public:
  explicit App(Options o);
  ~App();
  int RunHeadless();
  int RunWindow();

 private:
  void Init();
  void StartGame();
  void Frame(double dt);
  ConsoleHooks MakeHooks();
  // Runs the options' script ("" or "-": standard input) on `hooks`; 2 when it cannot be opened.
  int RunScript(ConsoleHooks hooks);
  nlohmann::ordered_json Find(const std::string& name);
  nlohmann::ordered_json State();
  // The recording's opening: the seed, the screen, the remote values and the store as they are now.
  ScriptRecorder::Launch LaunchConditions() const;
  // Wraps the console's hooks so that the recording sees every command that acts on the game.
  void RecordHooks(ConsoleHooks& h);
  void SaveReport();
  void Shutdown();
  static std::filesystem::path FindDataDir();

  Options opt_;
  std::unique_ptr<platform::Services> services_;
  std::unique_ptr<PlayRecording> recording_;
  uint32_t seed_ = 0;
  bool reportWanted_ = false;
  std::string initError_;
  std::shared_ptr<engine::RecordingAudioBackend> audioRecording_;  // headless runs
  bool inited_ = false;
  bool shutDown_ = false;
};
