#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The whole look and content of one announcement in the general popup: pictures, texts, the
// layout of every element and the action its button runs. Features author one asset each and hand
// it to CustomPopup::LoadPopup; CustomPopup::WriteData copies a layout on screen back into one.
struct CustomPopupData {
  // Where an element sits and how it looks.
  struct Element {
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 size{100, 100};
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 scale{1, 1, 1};
    engine::Color color = engine::Color::white();
  };
  // A text element: its element look plus outline, shadow and size.
  struct TextElement : Element {
    engine::Color outlineColor{0, 0, 0, 0.85f};
    engine::Vector2 outlineDistance{3, 3};
    engine::Color shadowColor{0, 0, 0, 0.45f};
    engine::Vector2 shadowDistance{0, -4};
    int fontSize = 48;
  };
  // The mask and its border: no colour, a flat scale.
  struct MaskElement {
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 size{100, 100};
    engine::Vector2 scale{1, 1};
    engine::Quaternion rotation = engine::Quaternion::identity();
  };

  // The action button's callbacks; features may replace them at run time.
  std::vector<std::function<void()>> executionButtonEvent;
  // Analytics names; only popupSeenEvent is sent (when the action runs).
  std::string popupSeenEvent, popupClickedEvent, popupClosedEvent;
  std::string contentBackgroundSprite, contentSprite, executeButtonSprite;
  std::string executeButtonText, titleText, subtitleText, descriptionText;

  Element contentBackground, content, executeButton;
  TextElement executeButtonLabel;
  TextElement title, subtitle, description;
  MaskElement mask, maskBorder;
};
