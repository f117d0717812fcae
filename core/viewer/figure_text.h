// Text on report pictures: labels drawn with FreeType in the system's sans
// font (found through fontconfig), blended into an RgbImage. A FreeType face
// serves one thread: each thread drawing texts holds its own FigureText.
#pragma once

#include <memory>
#include <string>

#include "core/viewer/rgb_image.h"

namespace karvel {

class FigureText {
 public:
  // The file of the font fontconfig gives for "sans-serif"; empty without one.
  static std::string SansFontFile();

  // Loads the font of `fontFile`; without one, Ready() is false and the
  // figures are drawn without their texts. One thread uses a FigureText at
  // a time: it keeps the size it set last and the glyphs' advances.
  explicit FigureText(const std::string& fontFile = SansFontFile());
  ~FigureText();
  FigureText(const FigureText&) = delete;
  FigureText& operator=(const FigureText&) = delete;

  bool Ready() const;
  // Width and height above the baseline of `text` (UTF-8) at `pixels` em size.
  int Width(const std::string& text, int pixels) const;
  int Ascent(int pixels) const;
  // Draws `text` with its baseline's left end at (x, baseline).
  void Draw(RgbImage& image, int x, int baseline, const std::string& text, int pixels,
            std::array<uint8_t, 3> colour = {0, 0, 0}) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

}  // namespace karvel
