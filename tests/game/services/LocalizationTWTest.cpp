/*
 * Checks which font and which texts the labels get for Chinese and other languages. MakeLoc builds
 * a LocalizationTW over fresh labels; after that either the running frames react to the selected
 * locale, or SetLanguage is called directly and works from the device language. The locale state
 * is shared by the whole process, so it is reset around each test.
 */
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LocalizationTW.h"
#include "game/services/TextFontChanger.h"
#include "ServicesFixture.h"

using namespace engine;

namespace {
class LocalizationTWTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Locale state does not belong to the fixture's services, so a language chosen by an earlier
    // test would otherwise still count here.
    Localization::Reset();
  }
  void TearDown() override {
    ServicesFixture::TearDown();
    Localization::Reset();
  }
  Text* Label(const std::string& name, const std::string& text) {
    auto* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* t = go->AddComponent<Text>();
    t->text = text;
    return t;
  }
  // Labels carry their index in the text, "en0" for plain ones and "EN0" for rich ones, so a later
  // check can tell an untouched label from a translated one. The object stays inactive until both
  // lists are filled, so that the component never wakes with half of its labels.
  LocalizationTW* MakeLoc(int plain, int rich) {
    auto* go = GameObject::Create("LocalizationTW");
    go->SetActive(false);
    auto* loc = go->AddComponent<LocalizationTW>();
    for (int i = 0; i < plain; ++i)
      loc->allTextsInGame.push_back(Label("plain" + std::to_string(i), "en" + std::to_string(i)));
    for (int i = 0; i < rich; ++i)
      loc->allRichTextsInGame.push_back(Label("rich" + std::to_string(i), "EN" + std::to_string(i)));
    go->SetActive(true);
    return loc;
  }
  std::vector<std::string> Fonts(const LocalizationTW* loc) {
    std::vector<std::string> out;
    for (auto& t : loc->allRichTextsInGame) out.push_back(t->fontFamily);
    return out;
  }
};
}  // namespace

TEST(LocalizationTWLocales, ChineseLocaleTable) {
  // Case does not matter and an underscore works like a hyphen, but the whole code has to match. A
  // prefix test would wrongly accept "zhx" and "zh-Hans-CN", and a region test would accept
  // "en-CN".
  struct Case {
    const char* code;
    bool chinese;
  } cases[] = {{"zh", true},    {"zh-CN", true}, {"zh-Hans", true}, {"zh-SG", true}, {"zh-Hant", true},
               {"zh-HK", true}, {"zh-TW", true}, {"zh-MO", true},   {"zh_TW", true}, {"ZH-hant", true},
               {"en", false},   {"ja", false},   {"tr", false},     {"", false},     {"zh-Hans-CN", false},
               {"zhx", false},  {"en-CN", false}};
  for (auto c : cases) EXPECT_EQ(LocalizationTW::IsChineseLocale(c.code), c.chinese) << c.code;
}

TEST_F(LocalizationTWTest, RichLabelsSwitchOnceTheEngineSelectsAChineseLocale) {
  auto* loc = MakeLoc(0, 2);
  Frames(5);
  EXPECT_EQ(Fonts(loc), (std::vector<std::string>{"Default", "Default"}));  // still waiting for a locale
  Localization::SelectLocale("zh-TW");
  Frames(1);
  EXPECT_EQ(Fonts(loc), (std::vector<std::string>{"Chinese", "Chinese"}));
  EXPECT_EQ(loc->allRichTextsInGame[0]->text, "EN0");  // the tables translate; this path only swaps fonts

  // Both resets are needed: the first removes the old component and its labels, the second forgets
  // zh-TW, which would otherwise turn the new label Chinese. The old loc pointer must not be used
  // after this.
  Engine::Reset();
  Localization::Reset();
  loc = MakeLoc(0, 1);
  Localization::SelectLocale("en");
  Frames(2);
  EXPECT_EQ(Fonts(loc), std::vector<std::string>{"Default"});

  Engine::Reset();
  loc = MakeLoc(0, 1);
  // No Chinese locale is selected at this point, so the font can only come from this flag.
  loc->isChinese = true;
  Frames(2);
  EXPECT_EQ(Fonts(loc), std::vector<std::string>{"Chinese"});
}

TEST_F(LocalizationTWTest, OlderPathCopiesChineseTextsAsFarAsBothListsGo) {
  std::vector<std::string> winners = {"Great!", "Awesome!", "Perfect!"};
  std::vector<std::string> losers = {"Oops"};
  // The links hand out pointers to the local vectors, so SetLanguage edits these lists in place.
  // They refer to locals and must not be called once the test body has ended.
  ServiceLinks::winnerSentences = [&] { return &winners; };
  ServiceLinks::loserSentences = [&] { return &losers; };
  Localization::SetDeviceLanguage("zh-CN");

  auto* loc = MakeLoc(3, 2);
  loc->allTextTranslation_CH = {"中0", "中1"};             // one short
  loc->allRichTextTranslation_CH = {"富0", "富1", "富2"};  // one extra
  loc->winnerSentencesCH = {"太棒了", "真厉害"};
  loc->loserSentencesCH = {"哎呀", "再来"};
  int warnings = 0;
  // The listener also writes to a local, which is why it is removed as soon as SetLanguage
  // returns.
  int id = Debug::AddListener([&](LogLevel l, const std::string&) { warnings += l == LogLevel::Warning; });
  loc->SetLanguage();
  Debug::RemoveListener(id);

  EXPECT_EQ(loc->allTextsInGame[0]->text, "中0");
  EXPECT_EQ(loc->allTextsInGame[1]->text, "中1");
  EXPECT_EQ(loc->allTextsInGame[2]->text, "en2");  // no Chinese text for it: left as it was
  EXPECT_EQ(loc->allRichTextsInGame[1]->text, "富1");
  // Only the shared length is overwritten: two of three winner sentences change, and the single
  // loser sentence changes without the list growing to two.
  EXPECT_EQ(winners, (std::vector<std::string>{"太棒了", "真厉害", "Perfect!"}));
  EXPECT_EQ(losers, std::vector<std::string>{"哎呀"});
  EXPECT_EQ(Fonts(loc), (std::vector<std::string>{"Chinese", "Chinese"}));
  // The pairs are 3 labels to 2 texts, 2 to 3, 3 sentences to 2, and 1 to 2, so a longer list on
  // either side counts.
  EXPECT_EQ(warnings, 4);  // every mismatched pair of lists is reported

  // Not Chinese: Latin font, texts untouched.
  Localization::SetDeviceLanguage("en-US");
  // The label still holds the Chinese text from the first call. It is put back by hand, because
  // SetLanguage does not restore the English one.
  loc->allRichTextsInGame[0]->text = "EN0";
  loc->SetLanguage();
  EXPECT_EQ(loc->allRichTextsInGame[0]->text, "EN0");
  EXPECT_EQ(Fonts(loc), (std::vector<std::string>{"Default", "Default"}));
}

TEST_F(LocalizationTWTest, TextFontChangerPicksFontAndLook) {
  auto* loc = MakeLoc(0, 0);
  // The two looks differ in one flag each, so the flags on a label show which look was copied to
  // it. The env changer keeps its default font type.
  loc->progressionLevelMat.outline = true;
  loc->envNameMat.shadow = true;
  auto* env = GameObject::Create("envName")->AddComponent<TextFontChanger>();
  env->text = Label("envLabel", "Forest");
  auto* prog = GameObject::Create("progression")->AddComponent<TextFontChanger>();
  prog->text = Label("progLabel", "Level 3");
  prog->fontType = TextFontChanger::FontType::ProgressionLevel;

  env->FontChanger();
  prog->FontChanger();
  EXPECT_EQ(env->text->fontFamily, "Default");
  EXPECT_TRUE(env->text->shadow);
  EXPECT_FALSE(env->text->outline);
  EXPECT_TRUE(prog->text->outline);
  EXPECT_FALSE(prog->text->shadow);

  Localization::SelectLocale("zh-Hant");
  env->FontChanger();
  EXPECT_EQ(env->text->fontFamily, "Chinese");
  // With English selected again, the Chinese font below has to come from isChinese alone.
  Localization::SelectLocale("en");
  loc->isChinese = true;
  prog->FontChanger();
  EXPECT_EQ(prog->text->fontFamily, "Chinese");
}
