/*
 * Checks which language table a device language leads to, and that the game scene then shows its
 * texts in that language and a matching font. LoadIn sets the language and loads the scene through
 * FlowFixture, after which labels are looked up by object name. The localization state is global,
 * so it is reset before each load and after each test.
 */
#include "FlowFixture.h"

#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/scene/LocaleSetup.h"
#include "game/services/LocalizationTW.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
// The game scene in the device language `device`, reset afterwards for the other tests.
class ChineseSceneTest : public FlowFixture {
 protected:
  void TearDown() override {
    Localization::Reset();
    FlowFixture::TearDown();
  }
  void LoadIn(const std::string& device) {
    Localization::Reset();
    // Comes before the load, so that the labels are built in this language.
    Localization::SetDeviceLanguage(device);
    Load();
    Frames(2);
  }
  static std::string TextOf(const std::string& name) {
    for (Text* t : FindObjectsOfType<Text>(true))
      if (t->gameObject()->name() == name) return t->text;
    // A text no label would hold, so a missing object fails the comparison with its name in the
    // message.
    return "<no label " + name + ">";
  }
  static Text* Label(const std::string& name) {
    for (Text* t : FindObjectsOfType<Text>(true))
      if (t->gameObject()->name() == name) return t;
    return nullptr;
  }
};
}  // namespace

TEST_F(ChineseSceneTest, DeviceLanguagePicksTheTable) {
  // Both "-" and "_" separate the region. Taiwan, Hong Kong and Macau get the traditional table,
  // the others here the simplified one.
  struct Case {
    const char* device;
    const char* locale;
  } cases[] = {{"zh", "zh"},       {"zh-CN", "zh"},    {"zh_SG", "zh"},         {"zh-Hans", "zh"},
               {"zh-TW", "zh-TW"}, {"zh-HK", "zh-TW"}, {"zh-Hant-TW", "zh-TW"}, {"zh-MO", "zh-TW"}};
  for (const Case& c : cases) EXPECT_EQ(LocaleSetup::LocaleForDevice(c.device), c.locale) << c.device;
}

TEST_F(ChineseSceneTest, SimplifiedAndTraditionalLabelsWithTheChineseFont) {
  struct Case {
    const char* device;
    const char* tapToPlay;
    const char* completed;
    const char* pull;
  } cases[] = {{"zh-CN", "点击开始", "过关啦！", "拉！"},
               {"zh-TW", "點擊開始", "過關啦！", "拉！"},
               {"en", "TAP TO PLAY", "LEVEL COMPLETED!", "PULL!"}};
  for (const Case& c : cases) {
    LoadIn(c.device);
    EXPECT_EQ(TextOf("startButtonText"), c.tapToPlay) << c.device;
    EXPECT_EQ(TextOf("successTitle"), c.completed) << c.device;
    ASSERT_TRUE(UIManager::Instance);
    EXPECT_EQ(UIManager::Instance->pullString, c.pull) << c.device;
    // Made a std::string because comparing two char pointers would compare addresses.
    const bool chinese = std::string(c.device) != "en";
    EXPECT_EQ(LocalizationTW::ChineseApplies(), chinese) << c.device;
    Text* title = Label("successTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fontFamily, chinese ? "Chinese" : "Default") << c.device;
    Text* level = Label("levelCounterText");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->fontFamily, chinese ? "Chinese" : "Default") << c.device;
    // Clears this language's scene, so the next round cannot find an old label under the same
    // name.
    Engine::Reset();
    SceneManager::ResetPending();
  }
}
