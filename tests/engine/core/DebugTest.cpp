#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using engine::Debug;
using engine::LogChannel;
using engine::LogLevel;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game switches its log off when it wakes; warnings about the player's data must still be
// heard, on standard error and in the log file, while the game's chatter is silenced in both.
TEST(DebugTest, DataSafetyWarningsPassTheLogSwitchAndReachTheLogFile) {
  const std::filesystem::path file = ::testing::TempDir() + "/ct_debug_log.txt";
  std::filesystem::remove(file);
  ASSERT_TRUE(Debug::SetLogFile(file));
  int heard = 0;
  const int id = Debug::AddListener(Debug::ChannelListener(
      [&](LogLevel, LogChannel c, const std::string&) { heard += c == LogChannel::DataSafety; }));

  ::testing::internal::CaptureStderr();
  Debug::Log("before the switch");
  Debug::SetEnabled(false);
  Debug::Log("quality_setting_high");
  Debug::LogWarning("a chatty warning");
  Debug::LogDataSafety("saving to prefs.sqlite failed, will retry");
  const std::string err = ::testing::internal::GetCapturedStderr();
  Debug::SetEnabled(true);
  Debug::RemoveListener(id);
  Debug::SetLogFile({});

  const std::string logged = ReadAll(file);
  for (const std::string& out : {err, logged}) {
    EXPECT_NE(out.find("before the switch"), std::string::npos) << out;
    EXPECT_NE(out.find("warning: saving to prefs.sqlite failed, will retry"), std::string::npos) << out;
    EXPECT_EQ(out.find("quality_setting_high"), std::string::npos) << out;
    EXPECT_EQ(out.find("a chatty warning"), std::string::npos) << out;
  }
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(Debug::SetLogFile("/nonexistent-folder/x.log"));
}

}  // namespace
