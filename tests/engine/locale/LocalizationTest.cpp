/*
 * Loads string tables from JSON text, single entries and files, then checks which text, locale and
 * font a request ends up with. A lookup goes from the locale's own table to its parent languages,
 * then to the default locale, and at last returns the label itself. Tables, selection and fonts
 * are static state shared by the whole process, so the fixture clears them around each test. Fonts
 * follow the same chain of locale codes through FontRegistry.
 */
#include "engine/locale/Localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/locale/FontRegistry.h"
#include "engine/locale/LocaleCode.h"

namespace fs = std::filesystem;
using engine::FontRegistry;
using engine::FontStyle;
using engine::LocaleCode;
using engine::Localization;

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler holds this fixture's address, so TearDown must detach it before the fixture goes
    // away. Messages are collected for the test that counts them.
    Localization::SetLogHandler([this](const std::string& m) { log_.push_back(m); });
    Localization::Reset();
    FontRegistry::Clear();
  }
  void TearDown() override {
    Localization::Reset();
    Localization::SetLogHandler(nullptr);
    FontRegistry::Clear();
  }
  // The gaps are deliberate: zh has no "next", zh-TW lacks "only_zh", and tr knows only "next", so
  // each fallback step has a label that needs it.
  void LoadTables() {
    // A failed ASSERT leaves only this helper; the calling test would carry on with missing
    // tables.
    ASSERT_TRUE(Localization::LoadJson(R"({"locales":[
      {"locale":"en","name":"English","entries":{"pull":"PULL!","next":"NEXT","only_en":"Only English"}},
      {"locale":"zh","entries":{"pull":"拉!","only_zh":"只有中文"}},
      {"locale":"zh-TW","name":"繁體中文","entries":{"pull":"拉！","next":"下一關"}},
      {"locale":"tr","entries":{"next":"SONRAKİ"}}
    ]})"));
  }
  std::vector<std::string> log_;
};

TEST_F(LocalizationTest, LookupFallsBackToParentThenDefaultThenLabel) {
  LoadTables();
  struct Case {
    const char* locale;
    const char* label;
    const char* want;
  } cases[] = {
      {"zh-TW", "pull", "拉！"},             // own table
      {"zh-TW", "only_zh", "只有中文"},      // parent language
      {"zh-TW", "only_en", "Only English"},  // default locale
      {"zh-TW", "missing", "missing"},       // the label itself
      {"zh_tw", "next", "下一關"},           // codes ignore case and "_"
      {"zh-HK", "pull", "拉!"},              // no zh-HK table: parent zh
      {"zh-Hant-TW", "pull", "拉!"},         // parent chain zh-Hant -> zh
      {"tr", "pull", "PULL!"},
      {"fr", "next", "NEXT"},  // unknown locale: default
      {"en", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " / " + c.label);
    EXPECT_EQ(Localization::GetIn(c.locale, c.label), c.want);
  }
  // With tr as default, "only_en" is in none of zh-TW, zh or tr, so the label comes back, and the
  // unknown fr now reads Turkish.
  Localization::SetDefaultLocale("tr");
  EXPECT_EQ(Localization::GetIn("zh-TW", "only_en"), "only_en");
  EXPECT_EQ(Localization::GetIn("fr", "next"), "SONRAKİ");
}

TEST_F(LocalizationTest, SelectionStartsUnsetAndLookupsUseTheDefaultMeanwhile) {
  LoadTables();
  EXPECT_FALSE(Localization::IsLocaleSelected());
  EXPECT_FALSE(Localization::SelectedLocale().has_value());
  EXPECT_EQ(Localization::Get("pull"), "PULL!");
  // Preset so the next check can show that a miss returns false and leaves the output alone.
  std::string out = "untouched";
  EXPECT_FALSE(Localization::TryGet("missing", out));
  EXPECT_EQ(out, "untouched");

  // Selected in lower case, but reported back in canonical form.
  Localization::SelectLocale("zh-tw");
  ASSERT_TRUE(Localization::SelectedLocale().has_value());
  EXPECT_EQ(*Localization::SelectedLocale(), "zh-TW");
  EXPECT_EQ(Localization::Get("pull"), "拉！");
  // TryGet uses the fallbacks too: zh-TW and zh lack this label, and finding it in the default
  // locale counts as success.
  EXPECT_TRUE(Localization::TryGet("only_en", out));
  EXPECT_EQ(out, "Only English");

  Localization::ClearSelectedLocale();
  EXPECT_FALSE(Localization::IsLocaleSelected());
  EXPECT_EQ(Localization::Get("pull"), "PULL!");
}

TEST_F(LocalizationTest, ListenersHearOnlyRealChangesAndMayUnsubscribeWhileCalled) {
  std::vector<std::string> heard;
  int selfRemoving = 0;
  const int a = Localization::AddLocaleChangedListener([&](const std::string& code) { heard.push_back(code); });
  // The id is known only after AddLocaleChangedListener returns, so the callback captures the
  // variable by reference and reads it when called.
  selfRemoving = Localization::AddLocaleChangedListener([&](const std::string& code) {
    heard.push_back("once:" + code);
    Localization::RemoveLocaleChangedListener(selfRemoving);
  });
  const auto rev = Localization::Revision();
  // No tables are loaded in this test: selecting a locale and telling listeners works without one.
  Localization::SelectLocale("zh-TW");
  Localization::SelectLocale("ZH_tw");  // same locale: no event
  Localization::SelectLocale("en");
  Localization::ClearSelectedLocale();
  Localization::ClearSelectedLocale();
  Localization::RemoveLocaleChangedListener(a);
  Localization::SelectLocale("tr");
  // Clearing is reported once, as an empty code; the second clear changes nothing. "tr" is missing
  // because by then both listeners are gone.
  EXPECT_EQ(heard, (std::vector<std::string>{"zh-TW", "once:zh-TW", "en", ""}));
  EXPECT_GT(Localization::Revision(), rev);
}

TEST_F(LocalizationTest, DeviceLanguageResolvesToTheBestTable) {
  LoadTables();
  struct Case {
    const char* device;
    const char* selected;
  } cases[] = {
      {"zh-TW", "zh-TW"}, {"zh-HK", "zh"}, {"tr-TR", "tr"}, {"fr-FR", "en"}, {"", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Localization::SetDeviceLanguage(c.device);
    EXPECT_EQ(Localization::DeviceLanguage(), LocaleCode::Canonical(c.device));
    Localization::SelectDeviceLocale();
    EXPECT_EQ(Localization::SelectedLocale().value_or("unset"), c.selected);
  }
  // Another region of the same language when neither the code nor its parent has a table.
  Localization::Reset();
  // Adding a single entry is enough to create the table, so pt-BR becomes a candidate without any
  // JSON.
  Localization::SetEntry("pt-BR", "next", "PRÓXIMO");
  EXPECT_EQ(Localization::ResolveLocale("pt-PT"), "pt-BR");
}

TEST_F(LocalizationTest, BadTablesAreReportedAndGoodEntriesKept) {
  EXPECT_FALSE(Localization::LoadJson("{not json", "broken.json"));
  EXPECT_FALSE(Localization::LoadJson(R"({"entries":{"a":"b"}})", "nocode.json"));
  EXPECT_FALSE(Localization::LoadJson(R"({"locale":"en","entries":["a"]})", "list.json"));
  // An ordinary string, because a raw one would keep the escape as text. The byte 0xFF never
  // occurs in valid UTF-8, so the whole table is refused.
  EXPECT_FALSE(Localization::LoadJson(std::string("{\"locale\":\"en\",\"entries\":{\"a\":\"\xff\"}}"), "utf8.json"));
  // A value that is not a string costs only its own entry; the load still succeeds and "ok" is
  // kept.
  EXPECT_TRUE(Localization::LoadJson(R"({"locale":"en","entries":{"ok":"fine","num":5,"nil":null}})", "mixed.json"));
  // Fits one message for each of the four refused loads, plus one each for "num" and "nil".
  EXPECT_EQ(log_.size(), 6u);
  EXPECT_EQ(Localization::GetIn("en", "ok"), "fine");
  EXPECT_EQ(Localization::GetIn("en", "num"), "num");
  EXPECT_FALSE(Localization::LoadFile("/nonexistent/locale.json"));
}

TEST_F(LocalizationTest, DirectoryFilesLoadInNameOrderAndMerge) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char tmpl[] = "/tmp/ct_locale_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  // Each stream is a temporary, closed at the end of its statement, so the contents are on disk
  // before the directory is read.
  std::ofstream(dir / "a_en.json") << R"({"locale":"en","entries":{"pull":"PULL","next":"NEXT"}})";
  // Sorts after a_en.json, so its "pull" replaces the earlier one, while "next" survives because
  // tables of one locale merge.
  std::ofstream(dir / "b_en_patch.json") << R"({"locale":"en","entries":{"pull":"PULL!"}})";
  // Even with no entries the locale becomes available, and the font named here goes to
  // FontRegistry.
  std::ofstream(dir / "c_zh.json") << R"({"locale":"zh-TW","name":"繁體中文","fonts":{"regular":"CH"},"entries":{}})";
  std::ofstream(dir / "notes.txt") << "not a table";
  // The text file is passed over and does not count.
  EXPECT_EQ(Localization::LoadDirectory(dir), 3);
  EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"en", "zh-TW"}));
  EXPECT_EQ(Localization::GetIn("en", "pull"), "PULL!");
  EXPECT_EQ(Localization::GetIn("en", "next"), "NEXT");
  ASSERT_NE(Localization::Table("zh-tw"), nullptr);
  EXPECT_EQ(Localization::Table("zh-tw")->displayName(), "繁體中文");
  EXPECT_EQ(FontRegistry::LocaleFont("zh-TW"), "CH");
  fs::remove_all(dir);
}

TEST_F(LocalizationTest, FontsFollowTheLocaleChain) {
  FontRegistry::RegisterDefaultFonts();
  struct Case {
    const char* locale;
    FontStyle style;
    const char* font;
  } cases[] = {
      {"en", FontStyle::Regular, FontRegistry::kLatin},     {"en", FontStyle::Bold, FontRegistry::kLatinBold},
      {"tr-TR", FontStyle::Bold, FontRegistry::kLatinBold}, {"zh-TW", FontStyle::Regular, FontRegistry::kChinese},
      {"zh-Hant", FontStyle::Bold, FontRegistry::kChinese}, {"ZH_cn", FontStyle::Regular, FontRegistry::kChinese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(FontRegistry::LocaleFont(c.locale, c.style), c.font);
  }
  // zh-MO is not among the cases above; it gets the Chinese file by way of its parent.
  EXPECT_EQ(FontRegistry::LocaleFontFile("zh-MO").value_or(""), FontRegistry::kChineseFile);
  EXPECT_EQ(FontRegistry::FontFile(FontRegistry::kLatin).value_or(""), FontRegistry::kLatinFile);

  // A locale with only a regular font keeps it for bold text rather than a Latin bold font.
  FontRegistry::RegisterFont("JP", "/fonts/jp.ttf");
  FontRegistry::SetLocaleFont("ja", FontStyle::Regular, "JP");
  // Two fallbacks at once: ja-JP goes to its parent ja, and the missing bold style to the regular
  // font.
  EXPECT_EQ(FontRegistry::LocaleFont("ja-JP", FontStyle::Bold), "JP");

  // No locale is selected yet, and the Latin font answers.
  EXPECT_EQ(Localization::CurrentFont(), FontRegistry::kLatin);
  Localization::SelectLocale("zh-TW");
  EXPECT_EQ(Localization::CurrentFontFile(FontStyle::Bold).value_or(""), FontRegistry::kChineseFile);
  FontRegistry::Clear();
  // With nothing registered, the name comes back empty and the file has no value, so callers must
  // be ready for both.
  EXPECT_EQ(Localization::CurrentFont(), "");
  EXPECT_FALSE(Localization::CurrentFontFile().has_value());
}

TEST(LocaleCodeTest, CanonicalFormsAndParents) {
  struct Case {
    const char* in;
    const char* canonical;
    const char* parent;
    const char* language;
  } cases[] = {
      {"zh_tw", "zh-TW", "zh", "zh"},
      {"ZH-HANT-hk", "zh-Hant-HK", "zh-Hant", "zh"},
      {"en", "en", "", "en"},
      {"es-419", "es-419", "es", "es"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(LocaleCode::Canonical(c.in), c.canonical);
    // Takes off the last part of the canonical form, so zh-Hant-HK leads to zh-Hant and then zh. A
    // bare language has an empty parent, which ends the chain.
    EXPECT_EQ(LocaleCode::Parent(c.in), c.parent);
    EXPECT_EQ(LocaleCode::Language(c.in), c.language);
  }
}

}  // namespace
