/*
 * Decodes UTF-8 labels into code points and measures or blends their glyphs, using one font file
 * opened at construction. Width and Draw set the size through Face::Size and add up glyph advances
 * in 1/64 pixel, so a label can be laid out before it is drawn. Without a loaded face, measures
 * are 0 and drawing leaves the image alone. The const methods still change what Face holds.
 */
#include "core/viewer/figure_text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace karvel {
namespace {

// The code points of a UTF-8 text; a broken sequence reads as '?'.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence's length; 0 marks a stray continuation byte or
    // an invalid lead. That, or a sequence cut off by the text's end, costs one byte and one '?'.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      points.push_back(U'?');
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: for C3 A9, C3 & 1F is 3, and 3 << 6 | 29 gives E9,
    // é.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    bool broken = false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      broken = broken || (next >> 6) != 2;
      point = point << 6 | (next & 0x3F);
    }
    points.push_back(broken ? U'?' : point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

}  // namespace

std::string FigureText::SansFontFile() {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (pattern != nullptr) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
      // The string belongs to `match`, so it is copied before the pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

struct FigureText::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Setting a size runs the font's hinting program, about as costly as a
  // label's glyphs: the size set last is kept, and so is each glyph's
  // advance at each size, which a figure's layout asks for many times.
  int pixels = 0;
  std::map<std::pair<int, char32_t>, long> advances;
  // The face goes first, since closing the library also frees the faces opened from it.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
  bool Size(int size) {
    if (face == nullptr) return false;
    if (size == pixels) return true;
    // Forgotten before the call, so that after a failure the next request sets the size again
    // instead of relying on the old record.
    pixels = 0;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    pixels = size;
    return true;
  }
};

FigureText::FigureText(const std::string& file) : face_(std::make_unique<Face>()) {
  if (file.empty() || FT_Init_FreeType(&face_->library) != 0) return;
  // A null face is what Ready and Size test for; the library stays open until ~Face.
  if (FT_New_Face(face_->library, file.c_str(), 0, &face_->face) != 0) face_->face = nullptr;
}

FigureText::~FigureText() = default;

bool FigureText::Ready() const { return face_->face != nullptr; }

int FigureText::Width(const std::string& text, int pixels) const {
  if (!face_->Size(pixels)) return 0;
  long advance = 0;
  for (const char32_t point : CodePoints(text)) {
    const auto [known, added] = face_->advances.try_emplace({pixels, point}, 0);
    // A glyph that fails to load keeps the 0 just inserted and isn't tried again at this size.
    if (added && FT_Load_Char(face_->face, point, FT_LOAD_DEFAULT) == 0) known->second = face_->face->glyph->advance.x;
    advance += known->second;
  }
  return static_cast<int>(advance >> 6);
}

int FigureText::Ascent(int pixels) const {
  if (!face_->Size(pixels)) return 0;
  return static_cast<int>(face_->face->size->metrics.ascender >> 6);
}

void FigureText::Draw(RgbImage& image, int x, int baseline, const std::string& text, int pixels,
                      std::array<uint8_t, 3> colour) const {
  if (!face_->Size(pixels)) return;
  // The pen stays in 1/64 pixel (x = 10 starts at 640), so fractions of advances add up instead of
  // being lost at each glyph.
  long penX = static_cast<long>(x) << 6;
  for (const char32_t point : CodePoints(text)) {
    if (FT_Load_Char(face_->face, point, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = face_->face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int left = static_cast<int>(penX >> 6) + glyph->bitmap_left, top = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int px = left + static_cast<int>(column), py = top + static_cast<int>(row);
        // Text may overhang the image; the parts outside are cut off here.
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
        // Rows lie `pitch` bytes apart, which can differ from the bitmap's width.
        const unsigned cover = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
        if (cover == 0) continue;
        uint8_t* pixel = image.rgb.data() + (static_cast<std::size_t>(py) * image.width + px) * 3;
        for (int band = 0; band < 3; ++band) {
          // Blends by coverage, with 127 added to round to nearest: black at cover 128 over white
          // 255 gives (255 * 127 + 127) / 255 = 127, and cover 255 gives the text colour exactly.
          pixel[band] = static_cast<uint8_t>((pixel[band] * (255 - cover) + colour[band] * cover + 127) / 255);
        }
      }
    }
    penX += glyph->advance.x;
  }
}

}  // namespace karvel
