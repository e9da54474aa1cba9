#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/console/Console.h"
#include "app/chaintug/Options.h"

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
  void Shutdown();
  static std::filesystem::path FindDataDir();

  Options opt_;
  std::unique_ptr<platform::Services> services_;
  std::shared_ptr<engine::RecordingAudioBackend> recording_;  // headless runs
  bool inited_ = false;
  bool shutDown_ = false;
};
