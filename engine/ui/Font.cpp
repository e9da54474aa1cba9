/*
 * Loads TrueType faces, caches them by family, and answers metric and glyph image queries through
 * stb_truetype; it also converts between UTF-8 and code points. Get loads a face the first time it
 * is asked for and hands out a raw pointer, while the family table keeps the owning reference.
 * Metrics are stored in font units and scaled on each query.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Debug.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

// The stb font info points into data instead of copying it, so the bytes must stay unchanged for
// as long as info is used.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitsPerPxHeight = 1.f;  // scale for 1 px
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
int g_nextId = 1;
struct Family {
  std::string regular, bold;
  std::shared_ptr<Font> r, b;
  // Set on the first load attempt, whether or not it worked, so an unreadable file is opened and
  // warned about once rather than on every Get.
  bool triedR = false, triedB = false;
};
std::map<std::string, Family>& Families() {
  static std::map<std::string, Family> f = {
      {"Default",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
      {"Chinese", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}},
  };
  return f;
}
}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int index) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (impl->data.empty()) return nullptr;
  // A collection file holds several faces, and index picks one; a negative offset means there is
  // no such face.
  int off = stbtt_GetFontOffsetForIndex(impl->data.data(), index);
  if (off < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), off)) return nullptr;
  impl->unitsPerPxHeight = stbtt_ScaleForPixelHeight(&impl->info, 1.f);
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<Font> f(new Font());
  f->impl_ = std::move(impl);
  f->path_ = path;
  // Ids are taken after a successful load and start at 1, which leaves 0 for a Font that was never
  // loaded.
  f->id_ = g_nextId++;
  return f;
}

void Font::RegisterFamily(const std::string& family, const std::string& regularPath, const std::string& boldPath) {
  // Replacing the entry also clears its cached faces and tried flags, so the next Get reads the
  // new paths. The table's references to the old faces are released here.
  Families()[family] = Family{regularPath, boldPath.empty() ? regularPath : boldPath};
}

Font* Font::Get(const std::string& family, bool bold) {
  auto& fams = Families();
  auto it = fams.find(family);
  // An unknown family name is served by the default one.
  if (it == fams.end()) it = fams.find("Default");
  if (it == fams.end()) return nullptr;
  Family& f = it->second;
  auto& slot = bold ? f.b : f.r;
  bool& tried = bold ? f.triedB : f.triedR;
  if (!tried) {
    tried = true;
    slot = Load(bold ? f.bold : f.regular);
    if (!slot) Debug::LogWarning("font not readable: " + (bold ? f.bold : f.regular));
  }
  // A missing bold face falls back to the regular one. The recursion ends there because it passes
  // false.
  if (!slot && bold) return Get(family, false);
  return slot.get();
}

Font* Font::Fallback() { return Get("Chinese", false); }

// Glyph index 0 is the TrueType slot for a missing character.
bool Font::HasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

float Font::Advance(uint32_t cp, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  // Font units times the scale for 1 px times the size: an advance of 1024 in a face 2048 units
  // high gives 16 px at size 32.
  return adv * impl_->unitsPerPxHeight * size;
}
float Font::Kerning(uint32_t a, uint32_t b, float size) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
         impl_->unitsPerPxHeight * size;
}
float Font::Ascent(float size) const { return impl_->ascent * impl_->unitsPerPxHeight * size; }
float Font::Descent(float size) const { return impl_->descent * impl_->unitsPerPxHeight * size; }
float Font::LineGap(float size) const { return impl_->lineGap * impl_->unitsPerPxHeight * size; }

bool Font::RasterizeSdf(uint32_t cp, float refSize, int padding, SdfGlyph& out) const {
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, refSize);
  int w = 0, h = 0, xo = 0, yo = 0;
  // The edge value is 128 and the falloff 128 / padding, so with padding 8 each pixel outwards
  // loses 16 and the value reaches 0 at the border of the padding. A padding of 0 would divide by
  // zero.
  unsigned char* bmp = stbtt_GetCodepointSDF(&impl_->info, scale, static_cast<int>(cp), padding, 128,
                                             128.f / static_cast<float>(padding), &w, &h, &xo, &yo);
  // Reset before the null check, so a blank glyph leaves an empty image and not the caller's old
  // one.
  out = SdfGlyph{};
  if (!bmp) return false;  // blank glyph (space)
  out.width = w;
  out.height = h;
  out.xoff = static_cast<float>(xo);
  out.yoff = static_cast<float>(yo);
  out.pixels.assign(bmp, bmp + static_cast<size_t>(w) * h);
  stbtt_FreeSDF(bmp, nullptr);
  return true;
}

// The lead byte gives the number n of continuation bytes and the top bits, then each continuation
// byte adds six more. E2 82 AC starts with 2, becomes 0x82, and ends as U+20AC.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 0;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1f;
      n = 1;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0f;
      n = 2;
    } else if ((c >> 3) == 30) {
      cp = c & 0x07;
      n = 3;
    } else {
      // A stray continuation byte or an unsupported lead byte is replaced on its own.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    int k = 1;
    for (; k <= n; ++k) {
      if (i + k >= s.size()) {
        ok = false;
        break;
      }
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    // A broken sequence (lead byte and the continuation bytes that did come) is one replacement.
    if (!ok) {
      out.push_back(0xFFFD);
      // k stops at the byte that did not fit, so that byte is decoded afresh: E2 41 gives U+FFFD
      // and then A. It is at least 1, so the loop moves on.
      i += static_cast<size_t>(k);
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

// The size of the code point picks one to four bytes, with the top bits in the lead byte and six
// bits in each that follows: U+00E9 becomes C3 A9.
std::string EncodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  return out;
}

}  // namespace engine
