// Colour maps for slice values: viridis (perceptual, dark blue to yellow),
// grey, and a diverging blue-white-red map, with the conversion of a slice
// to pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/viewer/slice_set.h"
#include "core/viewer/stretch.h"

namespace karvel {

enum class ColourMap { kViridis, kGrey, kDiverging };

inline constexpr ColourMap kColourMaps[] = {ColourMap::kViridis, ColourMap::kGrey, ColourMap::kDiverging};

using Rgb = std::array<uint8_t, 3>;

const char* ColourMapName(ColourMap map);

// Colour of t in [0, 1]; values outside, and NaN, are clamped.
Rgb MapColour(ColourMap map, double t);

// The share of `value` between low and high, for MapColour; 0 when the
// range is empty.
double RangeShare(double value, double low, double high);

// The slice as pixels 0xRRGGBB, one per cell, rows from the top: with
// `risingUp` the row of the highest coordinate first (north up, for
// horizontal slices), otherwise the lowest (time downwards).
std::vector<uint32_t> SlicePixels(const SliceGrid& slice, ColourMap map, double low, double high, bool risingUp);

// As SlicePixels on `stretch`, as 0xAARRGGBB: filled cells opaque, empty
// cells 0 (transparent), so NoData stays apart from every colour of the map.
std::vector<uint32_t> StretchedPixels(const SliceGrid& slice, ColourMap map, const Stretch& stretch, bool risingUp);

// Every cell's colour, MapColour of its share of [low, high], as the four
// bytes red, green, blue, alpha in memory order; empty cells clear (all 0).
// Rows from the top as in SlicePixels. Pictures larger than the slice are
// drawn from this table, a colour per cell instead of per pixel.
std::vector<uint32_t> CellColours(const SliceGrid& slice, ColourMap map, double low, double high, bool risingUp);

}  // namespace karvel
