#include "game/scene/UpgradePanelBuilder.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/economy/CoinBalanceText.h"
#include "game/economy/UpgradeSystem.h"
#include "game/economy/UpgradeWidgets.h"

using namespace engine;

namespace {

GameObject* Make(const std::string& name, GameObject* parent, const Vector3& position = {}, bool active = true) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  go->transform()->SetLocalPosition(position);
  if (!active) go->SetActive(false);
  return go;
}

std::string Indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

UiText* Label(GameObject* go, const std::string& text, float size, Color color = Color::white()) {
  auto* t = go->AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  return t;
}

UiImage* Picture(GameObject* go, const std::string& sprite, Color color = Color::white()) {
  auto* img = go->AddComponent<UiImage>();
  img->sprite = sprite;
  img->color = color;
  return img;
}

// The rising sparkle over an upgraded part.
const Template& ParticleTemplate() {
  static const Template t{UpgradePanelBuilder::kParticleTemplate, [](Transform* parent) {
                            GameObject* go = GameObject::Create("upgradeParticle", parent);
                            Picture(go, "upgradeParticle", Color{1.f, 0.9f, 0.3f, 1.f});
                            go->SetActive(false);
                            return go;
                          }};
  return t;
}

struct Face {
  const char* title;
  const char* icon;
};
constexpr Face kFaces[UpgradeSystem::kUpgradeCount] = {
    {"STRENGTH", "upgradeStrengthIcon"}, {"CHAIN", "upgradeChainIcon"}, {"EARNING", "upgradeEarningIcon"}};

// Canvas units of the 540 x 960 portrait screen: the three buttons side by side near the bottom.
constexpr float kButtonSpacing = 170.f;
constexpr float kButtonRowY = -330.f;

}  // namespace

void UpgradePanelBuilder::Build(UpgradeSystem* upgrades, GameObject* panel, GameObject* moneyPanel) {
  if (!upgrades || !panel) return;
  UpgradeSystem& u = *upgrades;
  u.blueBindSprite = "upgradeBindBlue";
  u.blueButtonSprite = "upgradeButtonBlue";
  u.grayBindSprite = "upgradeBindGray";
  u.grayButtonSprite = "upgradeButtonGray";
  u._strengthButtonAnimationSpeed = 1.5f;
  u._strengthButtonScaleAfterStartGame = {1.f, 1.f};
  u.upgradeParticleObj = ParticleTemplate();
  Templates::Register(ParticleTemplate());

  for (int i = 0; i < UpgradeSystem::kUpgradeCount; ++i) {
    const float x = (static_cast<float>(i) - 1.f) * kButtonSpacing;
    GameObject* button = Make(Indexed("upgradeButtons", i), panel, {x, kButtonRowY, 0.f});
    auto* b = button->AddComponent<UiButton>();
    Ref<UpgradeSystem> target = upgrades;
    b->onClick.Add([target, i] {
      if (target) target->UpgradeCar(i);
    });
    u.upgradeButtons.emplace_back(b);

    u.allBG.emplace_back(Picture(Make(Indexed("allBG", i), button), "upgradeBindGreen"));
    u.buttonBgImages.emplace_back(Picture(Make(Indexed("buttonBgImages", i), button), "upgradeButtonGreen"));

    GameObject* title = Make("title", button, {0.f, 70.f, 0.f});
    UiText* titleText = Label(title, kFaces[i].title, 26.f);
    GameObject* icon = Make("icon", button, {0.f, 20.f, 0.f});
    Picture(icon, kFaces[i].icon);
    if (i == UpgradeSystem::kEarning) {
      icon->SetName("_earnUpgradeDefaultImage");
      u._earnUpgradeDefaultImage = icon;
      GameObject* battery = Make("_earnUpgradeToBatteryImage", button, {0.f, 20.f, 0.f}, false);
      Picture(battery, "upgradeBatteryIcon");
      u._earnUpgradeToBatteryImage = battery;
      title->SetName("_earnUpgradeText");
      u._earnUpgradeText = titleText;
    }

    GameObject* level = Make(Indexed("lvlText", i), button, {0.f, -25.f, 0.f});
    u.lvlText.emplace_back(Label(level, "1", 28.f));

    GameObject* coinFace = Make(Indexed("upgradeMoneyButtons", i), button, {0.f, -65.f, 0.f});
    Picture(Make("coinIcon", coinFace, {-45.f, 0.f, 0.f}), "coin", Color{1.f, 0.8f, 0.1f, 1.f});
    GameObject* price = Make(Indexed("moneyText", i), coinFace, {10.f, 0.f, 0.f});
    price->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});  // the resting scale of the price punch
    u.moneyText.emplace_back(Label(price, "100", 64.f));
    u.upgradeMoneyButtons.emplace_back(coinFace);

    GameObject* videoFace = Make(Indexed("upgradeVideoButtons", i), button, {0.f, -65.f, 0.f}, false);
    Picture(Make("videoIcon", videoFace, {-40.f, 0.f, 0.f}), "rewardedVideo");
    Label(Make("freeText", videoFace, {15.f, 0.f, 0.f}), "FREE", 30.f);
    u.upgradeVideoButtons.emplace_back(videoFace);

    GameObject* grey = Make(Indexed("grayFilterObjects", i), button, {}, false);
    Picture(grey, "upgradeGrayFilter", Color{0.3f, 0.3f, 0.3f, 0.6f});
    u.grayFilterObjects.emplace_back(grey);

    if (i == UpgradeSystem::kStrength) {
      GameObject* mask = Make("_maskOnStrengthButton", button, {}, false);
      Picture(mask, "upgradeHighlight", Color{1.f, 1.f, 1.f, 0.35f});
      u._maskOnStrengthButton = mask;
    }
  }

  // Where the strength button goes once the level has started, and the particle anchors.
  u._strengthButtonParent = Make("_strengthButtonParent", panel->transform()->parent()
                                                              ? panel->transform()->parent()->gameObject()
                                                              : panel,
                                 {0.f, kButtonRowY, 0.f});
  u.upgradeParticlePosTorque = Make("upgradeParticlePosTorque", panel, {-kButtonSpacing, kButtonRowY + 120.f, 0.f});
  u.upgradeParticlePosChain = Make("upgradeParticlePosChain", panel, {0.f, kButtonRowY + 120.f, 0.f});
  u.upgradeParticlePosChainBoss = Make("upgradeParticlePosChainBoss", panel, {0.f, kButtonRowY + 160.f, 0.f});

  if (moneyPanel) {
    Picture(Make("coinBalanceIcon", moneyPanel, {-60.f, 0.f, 0.f}), "coin", Color{1.f, 0.8f, 0.1f, 1.f});
    GameObject* balance = Make("coinBalanceText", moneyPanel, {20.f, 0.f, 0.f});
    Label(balance, "0", 40.f);
    balance->AddComponent<CoinBalanceText>();
  }
}
