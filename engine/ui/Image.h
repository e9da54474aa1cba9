#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Procedural icons the renderer knows how to draw (drawn in their own colours, multiplied by
// Image::color).
enum class IconId {
  None,
  Coin,
  Key,
  Video,  // rewarded-ad badge: a film screen with a play triangle
  Lock,
  Star,
  Arrow,  // pointing right; rotate the object for other directions
  Check,
  Cross,
  Heart,
  Gift,
  Play,
  Chest,
  Chain,  // three interlocked links, slanting up to the right
  Count
};

enum class ImageShape {
  Rect,         // plain rectangle
  RoundedRect,  // rectangle with cornerRadius
  Circle,       // ellipse filling the rectangle
  Icon,         // the procedural icon `icon`
  Sprite,       // a sprite registered with the renderer under `sprite` (drawn as RoundedRect if unknown)
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A coloured shape, icon or sprite. Filled images show only `fillAmount` of the shape:
// horizontally from the left (fillOrigin 0) or right (1), vertically from the bottom (0) or top (1),
// or radially around the centre starting at the top (fillOrigin 0), clockwise unless told otherwise.
class Image : public Graphic {
 public:
  ImageShape shape = ImageShape::RoundedRect;
  float cornerRadius = 0.f;  // canvas units; clamped to half the shorter side
  IconId icon = IconId::None;
  std::string sprite;

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Look: a soft drop shadow under the shape, an outline, and a vertical light-to-dark gradient
  // (0 = flat; 0.2 gives the usual glossy casual-game button).
  bool shadow = false;
  Vector2 shadowOffset{0, -8};
  float shadowBlur = 14.f;
  Color shadowColor{0, 0, 0, 0.35f};
  float outlineWidth = 0.f;
  Color outlineColor{0, 0, 0, 0.6f};
  float gradient = 0.f;

  void SetIcon(IconId id) {
    shape = ImageShape::Icon;
    icon = id;
  }
  void SetFill(FillMethod m, float amount) {
    type = ImageType::Filled;
    fillMethod = m;
    fillAmount = amount;
  }
};

}  // namespace engine
