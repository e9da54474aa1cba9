/*
 * These tests cover the path from a string to placed glyphs: decoding UTF-8, splitting markup into
 * coloured or bold runs, and laying the text out in a rectangle.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

TEST(RichTextTest, ColourAndBoldTagsSplitRunsAndUnknownTagsStayText) {
  auto runs = RichText::Parse("Get <color=#FF8000>+150</color> <b>coins</b> <x>", Color::white(), false);
  // The runs are "Get ", "+150", the single space between the tags, "coins", and " <x>" with its
  // unknown tag kept.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(EncodeUtf8(runs[1].text), "+150");
  EXPECT_NEAR(runs[1].color.g, 128 / 255.f, 1e-4f);
  EXPECT_EQ(runs[2].color, Color::white());
  EXPECT_TRUE(runs[3].bold);
  EXPECT_EQ(EncodeUtf8(runs[4].text), " <x>");
  // A closing tag that has no matching opening tag is dropped and does not show up as text.
  EXPECT_EQ(RichText::Strip("<color=red>A</color><b>B</b></color>"), "AB");
  Color c;
  // Five hex digits are refused, while the three-digit short form is accepted.
  EXPECT_FALSE(RichText::ParseColor("#12345", c));
  EXPECT_TRUE(RichText::ParseColor("#0F0", c));
  EXPECT_EQ(c, Color(0, 1, 0, 1));
}

TEST(TextLayoutTest, WrapsAlignsAndBestFitsInsideTheRectangle) {
  Text t;
  t.text = "TAP AND HOLD TO PULL";
  t.fontSize = 60;
  t.alignment = TextAnchor::MiddleCenter;
  Rect r(-150, -100, 300, 200);
  TextLayoutResult lay = TextLayout::Layout(t, r);
  EXPECT_GT(lay.lines, 1);
  EXPECT_LE(lay.extent.x, 300.5f);
  for (auto& g : lay.glyphs) {
    EXPECT_GE(g.x, r.x - 0.5f);
    EXPECT_LE(g.x, r.xMax());
  }
  // With wrapping off, the text can only fit by shrinking, so best fit has to choose a size below
  // 60.
  t.wrap = false;
  t.bestFit = true;
  t.minSize = 10;
  t.maxSize = 60;
  lay = TextLayout::Layout(t, r);
  EXPECT_EQ(lay.lines, 1);
  EXPECT_LT(lay.fontSize, 60);
  EXPECT_LE(lay.extent.x, 300.5f);
  EXPECT_TRUE(lay.fits);
  // Markup takes no room and the glyph colours follow it.
  t.text = "<color=#FF0000>A</color>B";
  t.bestFit = false;
  lay = TextLayout::Layout(t, r);
  ASSERT_EQ(lay.glyphs.size(), 2u);
  EXPECT_EQ(lay.glyphs[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(lay.glyphs[1].color, Color::white());
  // Chinese text falls back to the CJK face and wraps between characters.
  if (Font::Fallback()) {
    t.text = "点击并按住以拉动汽车";
    t.wrap = true;
    t.fontSize = 60;
    lay = TextLayout::Layout(t, Rect(0, 0, 250, 400));
    EXPECT_GT(lay.lines, 1);
    EXPECT_TRUE(lay.glyphs[0].font && lay.glyphs[0].font->HasGlyph(0x70B9));
  }
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
  // Six bytes become four code points: the letter a, é from two bytes, a replacement for the
  // invalid FF, and a single replacement for the three-byte sequence that is cut short.
  std::u32string u = DecodeUtf8(std::string("a\xC3\xA9\xFF\xE4\xB8", 6));
  ASSERT_EQ(u.size(), 4u);
  EXPECT_EQ(u[1], 0xE9u);
  EXPECT_EQ(u[2], 0xFFFDu);
  EXPECT_EQ(u[3], 0xFFFDu);
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("çğü汽车")), "çğü汽车");
}
