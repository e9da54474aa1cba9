#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/chaintug/PlayRecording.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace fs = std::filesystem;
using namespace engine;

// A play report is one replayable script: the log and what the player had on top as comments, then
// the play from launch with its closing queries. Two reports in the same second do not overwrite.
TEST(PlayRecordingTest, AReportHoldsTheLogThePlayersStateAndThePlaySoFar) {
  Engine::Reset();
  const fs::path dir = fs::temp_directory_path() / ("chaintug-report-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  PlayRecording rec;
  rec.script().Begin({});
  Debug::LogWarning("the chain has no load\nsecond line");
  rec.BeginFrame(0.02, 540, 960);
  Input::SimulatePress(10, 20);
  Engine::Tick(0.02);
  rec.EndFrame();

  std::string error;
  const fs::path first = rec.SaveReport(dir, "{\"state\":{}}", "{\"prefs\":{}}", error);
  const fs::path second = rec.SaveReport(dir, "{\"state\":{}}", "{\"prefs\":{}}", error);
  ASSERT_FALSE(first.empty()) << error;
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), dir / "reports");
  std::ifstream in(first);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("warning: the chain has no load second line\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#   {\"state\":{}}\n#   {\"prefs\":{}}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ndown 10 20\ndt 0.02\nframes 1\nstate\nprefs\n"), std::string::npos) << text;
  // Every line before the play is a comment, so the script runs as it is.
  const std::string head = text.substr(0, text.find("\nseed "));
  for (size_t at = 0; at < head.size(); at = head.find('\n', at) + 1) {
    EXPECT_EQ(head[at], '#') << head.substr(at, 60);
    if (head.find('\n', at) == std::string::npos) break;
  }

  // A data folder that cannot hold a reports folder gives an error, not a crash.
  std::ofstream(dir / "file") << "x";
  EXPECT_TRUE(rec.SaveReport(dir / "file", "{}", "{}", error).empty());
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
  Engine::Reset();
}
