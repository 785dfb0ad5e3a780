#ifndef SELVAR_THEMEIMAGEPIXELS_H
#define SELVAR_THEMEIMAGEPIXELS_H

#include <fox-1.6/fx.h>

#include <cstddef>

/*
 * Pixel kernels of the theme images, on 32-bit FXColor arrays with integer
 * arithmetic only. A line is n pixels step apart, so one kernel serves rows
 * and columns.
 */
namespace ThemeImagePixels {

/// Nearest-neighbour resampling of srcLen pixels to dstLen, sampling the
/// centre of each destination pixel in 16.16 fixed point; with no source
/// pixels the destination becomes transparent black
void resample(const FX::FXColor* src, FX::FXint srcLen, FX::FXColor* dst, FX::FXint dstLen);

/// Source index of each destination pixel of resample(), for reuse on many lines
void resampleMap(FX::FXint srcLen, FX::FXint dstLen, FX::FXint* map);

/// One band of a stretch: srcLen source columns (or rows) from src become
/// dstLen from dst, copied when the lengths are equal, transparent black
/// without source, resampled to the nearest neighbour otherwise
struct Band {
  FX::FXint src, srcLen;
  FX::FXint dst, dstLen;
};

/// The column pass of a stretch: each of rows rows of srcW pixels becomes a
/// row of dstW pixels, band by band
void stretchColumns(const FX::FXColor* src, FX::FXint srcW, FX::FXint rows, const Band* bands, std::size_t count,
                    FX::FXColor* dst, FX::FXint dstW);

/// The row pass of a stretch: rows of w pixels, band by band
void stretchRows(const FX::FXColor* src, FX::FXint w, const Band* bands, std::size_t count, FX::FXColor* dst);

/// Gamma-correct box filter of a w-pixel-wide picture of srcRows rows to
/// dstRows rows (vertical) or of one row of srcLen pixels to dstLen (horizontal)
void boxRows(const FX::FXColor* src, FX::FXint w, FX::FXint srcRows, FX::FXColor* dst, FX::FXint dstRows);
void boxLine(const FX::FXColor* src, FX::FXint srcLen, FX::FXColor* dst, FX::FXint dstLen);

/// Linear-light value of a colour byte, on the 0..196965 scale of the box filter
FX::FXint toLinear(FX::FXuchar v);

/// Colour byte of a linear-light value in 0..196965
FX::FXuchar fromLinear(FX::FXint x);

/// Fill n pixels step apart with the 16.16 ramp from colour a to colour b
/// (all four channels); n must be at least 2
void ramp(FX::FXColor* dst, FX::FXint n, std::ptrdiff_t step, FX::FXColor a, FX::FXColor b);

/// Colour at position i of the ramp of n pixels from a to b
FX::FXColor rampAt(FX::FXColor a, FX::FXColor b, FX::FXint i, FX::FXint n);

/// One level of a composite: its pixel under the image's pixel (0, 0) and
/// the distance between its rows
struct Level {
  const FX::FXColor* pixels;  ///< Pixel under the image's top left pixel
  FX::FXint stride;           ///< Pixels from one row to the next
};

/// Opaque composite of w x h pixels: at each pixel the lowest level (0 is
/// the image) with alpha 255, or back when none is, with every level below
/// it blended over it by its own alpha, channel + ((pixel - channel) * alpha >> 8)
void composite(const Level* levels, FX::FXint count, FX::FXint w, FX::FXint h, FX::FXColor back, FX::FXColor* out);

/// Shift one line of n source pixels right by u/256 pixels into a line of
/// m pixels (m > n), blending the fraction with the neighbour and filling
/// the rest with color
void shearLine(const FX::FXColor* src, std::ptrdiff_t srcStep, FX::FXint n, FX::FXColor* dst,
               std::ptrdiff_t dstStep, FX::FXint m, FX::FXint u, FX::FXColor color);

}

#endif
