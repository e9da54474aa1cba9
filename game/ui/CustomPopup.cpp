/*
 * Shows one CustomPopupData asset at a time in a fixed set of scene elements. LoadPopup keeps the
 * asset, copies its look into the elements through LoadPopupSettings and starts the opening
 * animation in SetPanelVisible. The action button later works from the kept asset, and both
 * buttons close through SetPanelVisible. WriteData goes the other way and reads the elements back
 * into an asset. References to scene elements are checked before use, so a popup without some of
 * them still works.
 */
#include "game/ui/CustomPopup.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/services/GameServices.h"

using namespace engine;

namespace {
// Position and size need a RectTransform; rotation, scale and colour are applied even without one.
void Place(Graphic* g, const CustomPopupData::Element& e, bool colour = true) {
  if (!g) return;
  Transform* t = g->gameObject()->transform();
  if (auto* rt = g->gameObject()->GetComponent<RectTransform>()) {
    rt->SetAnchoredPosition(e.anchoredPosition);
    rt->SetSizeDelta(e.size);
  }
  t->SetLocalRotation(e.rotation);
  t->SetLocalScale(e.scale);
  if (colour) g->color = e.color;
}
void Read(const Graphic* g, CustomPopupData::Element& e) {
  if (!g) return;
  const Transform* t = g->gameObject()->transform();
  if (auto* rt = g->gameObject()->GetComponent<RectTransform>()) {
    e.anchoredPosition = rt->anchoredPosition();
    e.size = rt->sizeDelta();
  }
  e.rotation = t->localRotation();
  e.scale = t->localScale();
  e.color = g->color;
}
void PlaceText(Text* t, const CustomPopupData::TextElement& e) {
  if (!t) return;
  Place(t, e);
  t->outline = true;
  t->outlineColor = e.outlineColor;
  // Text has a single outline width, so the y distance is not used: {3, 5} is shown with width 3,
  // and ReadText later returns {3, 3}.
  t->outlineWidth = e.outlineDistance.x;
  t->shadow = true;
  t->shadowColor = e.shadowColor;
  t->shadowOffset = e.shadowDistance;
  t->fontSize = static_cast<float>(e.fontSize);
}
void ReadText(const Text* t, CustomPopupData::TextElement& e) {
  if (!t) return;
  Read(t, e);
  e.outlineColor = t->outlineColor;
  e.outlineDistance = {t->outlineWidth, t->outlineWidth};
  e.shadowColor = t->shadowColor;
  e.shadowDistance = t->shadowOffset;
  // The cast cuts off fractions: a size of 47.6 is stored as 47.
  e.fontSize = static_cast<int>(t->fontSize);
}
void PlaceMask(Image* img, const CustomPopupData::MaskElement& e) {
  if (!img) return;
  Transform* t = img->gameObject()->transform();
  if (auto* rt = img->gameObject()->GetComponent<RectTransform>()) {
    rt->SetAnchoredPosition(e.anchoredPosition);
    rt->SetSizeDelta(e.size);
  }
  // The asset keeps a two-part scale for masks, so z is set to 0 here and left out again by
  // ReadMask.
  t->SetLocalScale({e.scale.x, e.scale.y, 0.f});
  t->SetLocalRotation(e.rotation);
}
void ReadMask(const Image* img, CustomPopupData::MaskElement& e) {
  if (!img) return;
  const Transform* t = img->gameObject()->transform();
  if (auto* rt = img->gameObject()->GetComponent<RectTransform>()) {
    e.anchoredPosition = rt->anchoredPosition();
    e.size = rt->sizeDelta();
  }
  e.scale = {t->localScale().x, t->localScale().y};
  e.rotation = t->localRotation();
}
void SetSprite(Image* img, const std::string& sprite) {
  // An empty name means no change: the image keeps the sprite it had.
  if (!img || sprite.empty()) return;
  img->shape = ImageShape::Sprite;
  img->sprite = sprite;
}
}  // namespace

void CustomPopup::Awake() { Instance = this; }

void CustomPopup::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void CustomPopup::Start() {
  // The buttons' listeners hold a Ref to the popup, so a click after it is destroyed does nothing.
  Ref<CustomPopup> self = this;
  if (_executeButton)
    _executeButton->onClick.Add([self] {
      if (self) self->ExecuteButtonFunction();
    });
  if (_exitButton)
    _exitButton->onClick.Add([self] {
      if (self) self->ExitButtonFunction();
    });
}

void CustomPopup::LoadPopup(std::shared_ptr<CustomPopupData> _targetData) {
  // Kept for ExecuteButtonFunction. With a null asset the popup still opens, showing its present
  // content, and its action button only closes it.
  _popupData = std::move(_targetData);
  if (_popupData) LoadPopupSettings(*_popupData);
  // The dimmer must be active before the fade starts, since SetPanelVisible sets its active state
  // only at the end.
  if (_popupBackground) _popupBackground->gameObject()->SetActive(true);
  SetPanelVisible(1);
}

// Call this after LoadPopup, which would replace the picture if its asset names a content sprite.
void CustomPopup::OverrideContentImage(const std::string& _targetSprite) {
  SetSprite(_contentImage.get(), _targetSprite);
}

void CustomPopup::LoadPopupSettings(const CustomPopupData& d) {
  SetSprite(_contentBackgroundImage.get(), d.contentBackgroundSprite);
  SetSprite(_contentImage.get(), d.contentSprite);
  SetSprite(_executeButtonImage.get(), d.executeButtonSprite);
  // Texts are copied even when empty, unlike sprites, so an old caption does not remain.
  if (_executeButtonText) _executeButtonText->text = d.executeButtonText;
  if (_titleText) _titleText->text = d.titleText;
  if (_subtitleText) _subtitleText->text = d.subtitleText;
  if (_descriptionText) _descriptionText->text = d.descriptionText;
  Place(_contentBackgroundImage.get(), d.contentBackground);
  Place(_contentImage.get(), d.content);
  Place(_executeButtonImage.get(), d.executeButton);
  PlaceText(_executeButtonText.get(), d.executeButtonLabel);
  PlaceText(_titleText.get(), d.title);
  PlaceText(_subtitleText.get(), d.subtitle);
  PlaceText(_descriptionText.get(), d.description);
  PlaceMask(_maskImage.get(), d.mask);
  PlaceMask(_borderImage.get(), d.maskBorder);
}

// Fills in layout, colours and texts; sprites, callbacks and event names in the asset stay as they
// were. A part whose element is absent keeps its old values too.
void CustomPopup::WriteData(CustomPopupData& d) const {
  Read(_contentBackgroundImage.get(), d.contentBackground);
  Read(_contentImage.get(), d.content);
  Read(_executeButtonImage.get(), d.executeButton);
  ReadText(_executeButtonText.get(), d.executeButtonLabel);
  ReadText(_titleText.get(), d.title);
  ReadText(_subtitleText.get(), d.subtitle);
  ReadText(_descriptionText.get(), d.description);
  ReadMask(_maskImage.get(), d.mask);
  ReadMask(_borderImage.get(), d.maskBorder);
  if (_executeButtonText) d.executeButtonText = _executeButtonText->text;
  if (_titleText) d.titleText = _titleText->text;
  if (_subtitleText) d.subtitleText = _subtitleText->text;
  if (_descriptionText) d.descriptionText = _descriptionText->text;
}

// Only 1 opens; other values close.
void CustomPopup::SetPanelVisible(int _flag) {
  const bool open = _flag == 1;
  if (_panel) {
    // Ends a scale tween still under way, so a quick close and reopen does not leave two tweens
    // writing the same scale.
    Tween::Kill(_panel->transform());
    Tween::Scale(_panel->transform(), open ? 1.f : 0.f, kAnimSeconds).SetEase(Ease::OutBack);
  }
  Ref<CustomPopup> self = this;
  // Runs when the animation ends: the action button then follows the new state, and on closing the
  // dimmer stays active until it has faded.
  auto done = [self, open] {
    if (!self) return;
    if (self->_executeButton) self->_executeButton->interactable = open;
    if (self->_popupBackground) self->_popupBackground->gameObject()->SetActive(open);
  };
  if (!_popupBackground) {
    // With no dimmer there is no fade to complete, so the same step is timed by hand.
    Invoke(done, kAnimSeconds);
    return;
  }
  Ref<Image> bg = _popupBackground;
  Tween::Kill(bg.get());
  Tween::Color(
      bg.get(), [bg] { return bg ? bg->color : Color(); },
      [bg](Color c) {
        if (bg) bg->color = c;
      },
      open ? _defaultBackgroundColor : _targetBackgroundColor, kAnimSeconds)
      .SetEase(Ease::OutBack)
      .OnComplete(done);
}

void CustomPopup::ExecuteButtonFunction() {
  // The panel takes a second to close; disabling the button first stops a second click from
  // running the callbacks again.
  if (_executeButton) _executeButton->interactable = false;
  // Copy first: an action may load another asset into the popup.
  std::shared_ptr<CustomPopupData> data = _popupData;
  if (data)
    for (const auto& fn : data->executionButtonEvent)
      if (fn) fn();
  SetPanelVisible(0);
  if (data && !data->popupSeenEvent.empty()) {
    platform::Services& s = GameServices::Get();
    // Levels are reported from 1: activeLevel 4 is sent as 5, and without a game manager the level
    // is 1.
    const int level = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 1;
    if (s.analytics) s.analytics->Event(data->popupSeenEvent, level);
  }
}

void CustomPopup::ExitButtonFunction() { SetPanelVisible(0); }

// Jumps straight to the open look without a tween and loads no asset. The z scale of 0 does not
// matter to isOpen, which reads x.
void CustomPopup::OpenPopup() {
  if (_popupBackground) {
    _popupBackground->color = _defaultBackgroundColor;
    _popupBackground->gameObject()->SetActive(true);
  }
  if (_panel) _panel->transform()->SetLocalScale({1.f, 1.f, 0.f});
}

void CustomPopup::ClosePopup() {
  if (_popupBackground) {
    _popupBackground->color = _targetBackgroundColor;
    _popupBackground->gameObject()->SetActive(false);
  }
  // A scale of zero also makes isOpen return false.
  if (_panel) _panel->transform()->SetLocalScale(Vector3::zero());
}
