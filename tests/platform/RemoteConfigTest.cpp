/*
 * Tests a key-value configuration read from JSON and the strict parser for its typed values.
 * Values are held as text, whatever their JSON type, and are converted when a typed getter asks; a
 * conversion that fails gives the caller's default. The tests cover that path from file to getter,
 * then damaged files, then the parser alone. Warnings are gathered in a list so that a test can
 * tell a quiet fallback from a reported one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/publisher/LocalRemoteConfig.h"
#include "platform/publisher/RemoteValueParser.h"
#include "tests/platform/TempDir.h"

using namespace platform;

namespace {

// Stores warnings for later checks. The sink points back to this object, so the collector has to
// be declared before the config that uses it and stay in place. Each message is copied, because a
// view may not outlive the call.
struct WarningCollector {
  std::vector<std::string> messages;
  WarningSink Sink() {
    return [this](std::string_view m) { messages.emplace_back(m); };
  }
};

}  // namespace

TEST(RemoteConfig, TypedGettersFromFileValues) {
  TempDir dir;
  // Mixes text that looks like numbers with real JSON numbers, booleans and null, since the
  // getters have to treat both kinds alike.
  TempDir::Write(dir / "remote.json", R"({
    "text": "a*b-c", "int": "42", "neg": "-7", "float": "0.25", "bool": "True",
    "jsonInt": 7, "jsonFloat": 1.5, "jsonBool": false, "nothing": null,
    "badInt": "12abc", "floatForInt": "3.5", "empty": "", "padded": " 3 "
  })");
  WarningCollector warnings;
  LocalRemoteConfig config(warnings.Sink());
  ASSERT_TRUE(config.LoadFile(dir / "remote.json"));
  EXPECT_TRUE(warnings.messages.empty());

  EXPECT_EQ(config.Get("text", "x"), "a*b-c");
  EXPECT_EQ(config.GetInt("int", 0), 42);
  EXPECT_EQ(config.GetInt("neg", 0), -7);
  EXPECT_FLOAT_EQ(config.GetFloat("float", 0.0f), 0.25f);
  EXPECT_TRUE(config.GetBool("bool", false));
  // Numbers and booleans in the file are the text the service would return.
  EXPECT_EQ(config.Get("jsonInt", ""), "7");
  EXPECT_EQ(config.GetInt("jsonInt", 0), 7);
  EXPECT_FLOAT_EQ(config.GetFloat("jsonFloat", 0.0f), 1.5f);
  // The stored text "7" reads as an integer and as a float; the type is settled by the getter, not
  // by the file.
  EXPECT_FLOAT_EQ(config.GetFloat("jsonInt", 0.0f), 7.0f);
  EXPECT_EQ(config.Get("jsonBool", ""), "false");
  EXPECT_FALSE(config.GetBool("jsonBool", true));
  EXPECT_EQ(config.GetInt("padded", 0), 3);

  // Malformed values keep the caller's default and report no value.
  EXPECT_EQ(config.GetInt("badInt", 99), 99);
  // Without a default the getter returns an optional, which tells a malformed value from a real 0.
  EXPECT_FALSE(config.GetInt("badInt").has_value());
  EXPECT_EQ(config.GetInt("floatForInt", 99), 99);
  // An empty text counts as present, as Has shows below, yet it is no number, so the default
  // applies.
  EXPECT_EQ(config.GetInt("empty", 5), 5);
  EXPECT_TRUE(config.GetBool("text", true));
  // An empty text is a value; null is none.
  EXPECT_TRUE(config.Has("empty"));
  EXPECT_FALSE(config.Has("nothing"));
  EXPECT_EQ(config.Get("nothing", "fallback"), "fallback");
}

TEST(RemoteConfig, AbsentKeyHasNoValue) {
  LocalRemoteConfig config;
  EXPECT_FALSE(config.Get("Test_Mode_On").has_value());
  EXPECT_FALSE(config.Has("Test_Mode_On"));
  EXPECT_EQ(config.Get("Test_Mode_On", "scene"), "scene");
  EXPECT_EQ(config.GetInt("Test_Mode_On", -3), -3);
  EXPECT_FLOAT_EQ(config.GetFloat("Test_Mode_On", 2.5f), 2.5f);
  EXPECT_TRUE(config.GetBool("Test_Mode_On", true));
}

TEST(RemoteConfig, BadFilesGiveEmptyConfig) {
  struct Case {
    const char* name;
    const char* text;  // nullptr = no file at all
    bool warns;
  };
  // A missing file is a normal state and stays quiet; a file that exists but cannot be used must
  // warn.
  const Case cases[] = {
      {"missing file", nullptr, false},
      {"truncated JSON", R"({"a": "1", )", true},
      {"not an object", R"(["a", "1"])", true},
      {"binary junk", "\x01\x02\xff", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.text) TempDir::Write(dir / "remote.json", c.text);
    WarningCollector warnings;
    LocalRemoteConfig config(warnings.Sink());
    // Puts in a value first, so that Size() being 0 proves the load cleared the config even though
    // it failed.
    config.Set("stale", "1");  // a reload must not keep old values
    config.LoadFile(dir / "remote.json");
    EXPECT_EQ(config.Size(), 0u);
    EXPECT_EQ(!warnings.messages.empty(), c.warns);
  }
}

TEST(RemoteConfig, NestedValuesAreSkippedWithWarning) {
  WarningCollector warnings;
  LocalRemoteConfig config(warnings.Sink());
  // Loading still succeeds: only the nested entry is dropped, at the cost of one warning.
  EXPECT_TRUE(config.LoadJson(R"({"list": [1, 2], "ok": "1"})"));
  EXPECT_FALSE(config.Has("list"));
  EXPECT_EQ(config.GetInt("ok", 0), 1);
  EXPECT_EQ(warnings.messages.size(), 1u);
}

TEST(RemoteValueParser, StrictParsing) {
  struct IntCase {
    const char* text;
    std::optional<int> want;
  };
  // 2147483647 is the largest 32-bit int, and one more is refused instead of wrapping. The whole
  // text must be a number: "1e3" does not become 1, nor "0x10" 0. Only surrounding white space is
  // forgiven.
  const IntCase ints[] = {{"0", 0},
                          {"+5", 5},
                          {"-12", -12},
                          {" 8\n", 8},
                          {"2147483647", 2147483647},
                          {"2147483648", std::nullopt},
                          {"1e3", std::nullopt},
                          {"0x10", std::nullopt},
                          {"", std::nullopt},
                          {"4 4", std::nullopt},
                          {"--1", std::nullopt}};
  for (const auto& c : ints) EXPECT_EQ(RemoteValueParser::ParseInt(c.text), c.want) << c.text;

  struct FloatCase {
    const char* text;
    std::optional<float> want;
  };
  // Exact comparison works because each expected value, such as 0.25, is exact in binary. 1e99 is
  // beyond a float's range of about 3.4e38 and is refused, not turned into infinity.
  const FloatCase floats[] = {{"0.5", 0.5f},         {"-2", -2.0f},          {"1e2", 100.0f},
                              {".25", 0.25f},        {"1,5", std::nullopt},  {"nan", std::nullopt},
                              {"inf", std::nullopt}, {"1e99", std::nullopt}, {"0.5f", std::nullopt},
                              {"", std::nullopt}};
  for (const auto& c : floats) EXPECT_EQ(RemoteValueParser::ParseFloat(c.text), c.want) << c.text;

  struct BoolCase {
    const char* text;
    std::optional<bool> want;
  };
  // Letter case is ignored, but the only words are true and false, besides 1 and 0.
  const BoolCase bools[] = {{"true", true}, {"FALSE", false},      {"1", true},
                            {"0", false},   {"yes", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : bools) EXPECT_EQ(RemoteValueParser::ParseBool(c.text), c.want) << c.text;
}
