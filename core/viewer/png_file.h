// The program's PNG writer: 8-bit RGB or RGBA pictures whose pixels come in
// blocks of one colour (slices drawn a colour per cell), written quickly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/atomic_output.h"

namespace karvel {

// Writes `height` rows of `width` pixels of `channels` bytes (3: RGB, 4:
// RGBA) from `pixels`, rows from the top, as a PNG file at `path` (a native
// path), with its print resolution when `dpi` is above 0. An older file of
// that name stays as it was unless the picture is complete. True on success.
bool WritePngFile(const std::string& path, int width, int height, int channels, const uint8_t* pixels, int dpi = 0);

// Row `y` of a picture (rows from the top), read before the next row is
// asked for: a picture of repeated rows needs only its distinct rows.
using PngRow = std::function<const uint8_t*(int y)>;

// As WritePngFile with the rows from `row`.
bool WritePngRows(const std::string& path, int width, int height, int channels, const PngRow& row, int dpi = 0);

// The same, left finished under its temporary name for the caller to
// Commit() together with the pictures that belong with it; nullptr when it
// failed, with errno saying why.
std::unique_ptr<AtomicOutput> StagePngFile(const std::string& path, int width, int height, int channels,
                                           const uint8_t* pixels, int dpi = 0);
std::unique_ptr<AtomicOutput> StagePngRows(const std::string& path, int width, int height, int channels,
                                           const PngRow& row, int dpi = 0);

}  // namespace karvel
