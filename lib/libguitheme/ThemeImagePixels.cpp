#include "ThemeImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace FX;

namespace ThemeImagePixels {

namespace {

const FXint linearTop = 196965;

// Gamma 2.2 in both directions. The byte of a linear value is truncated;
// each byte's linear value is the first linear value that reads back as
// that byte, so a plain colour comes through the filter unchanged.
struct GammaTables {
  FXint   linear[256];
  FXuchar byte[linearTop + 1];
  GammaTables() {
    for (FXint x = 0; x <= linearTop; ++x) {
      double v = 255.0 * std::pow(static_cast<double>(x) / linearTop, 1.0 / 2.2);
      byte[x] = static_cast<FXuchar>(std::min(255.0, std::floor(v)));
    }
    for (FXint v = 0; v < 256; ++v) {
      FXint x = static_cast<FXint>(std::lround(linearTop * std::pow(v / 255.0, 2.2)));
      x = std::max(0, std::min(x, linearTop));
      while (x > 0 && byte[x - 1] >= v) --x;
      while (x < linearTop && byte[x] < v) ++x;
      linear[v] = x;
    }
  }
};

const GammaTables& gamma() {
  static const GammaTables* tables = new GammaTables;
  return *tables;
}

// Walks a box filter of S source cells into D destination cells: each source
// cell carries weight D, each destination cell collects weight S. add(i, w)
// gives weight w of source cell i to the current destination cell; emit(j)
// closes destination cell j.
template <class Add, class Emit>
void boxWalk(FXint S, FXint D, Add add, Emit emit) {
  FXlong need = S;
  FXlong left = D;
  FXint i = 0;
  for (FXint j = 0; j < D;) {
    FXlong take = need < left ? need : left;
    add(i, take);
    need -= take;
    left -= take;
    if (left == 0) {
      ++i;
      left = D;
    }
    if (need == 0) {
      emit(j++);
      need = S;
    }
  }
}

// Pixel p over colour c by p's alpha a, each byte c + ((p - c) * a >> 8)
// rounded down, which is (c * (256 - a) + p * a) >> 8. Two bytes 16 bits
// apart share one multiplication without overflowing 32 bits, whatever the
// byte order; the alpha byte comes out blended too and is not used.
inline FXColor blendOver(FXColor c, FXColor p) {
  const FXuint a = FXALPHAVAL(p), keep = 256 - a, lanes = 0x00FF00FF;
  const FXuint low = (((c & lanes) * keep + (p & lanes) * a) >> 8) & lanes;
  const FXuint high = (((c >> 8) & lanes) * keep + ((p >> 8) & lanes) * a) & ~lanes;
  return low | high;
}

// Adds weight w of pixel p to a box filter's four sums.
inline void accumulate(FXlong* sums, FXColor p, FXlong w, const GammaTables& g) {
  sums[0] += w * g.linear[FXREDVAL(p)];
  sums[1] += w * g.linear[FXGREENVAL(p)];
  sums[2] += w * g.linear[FXBLUEVAL(p)];
  sums[3] += w * FXALPHAVAL(p);
}

// The pixel of four sums of total weight n; the sums start again from 0.
inline FXColor average(FXlong* sums, FXlong n, const GammaTables& g) {
  const FXColor p = FXRGBA(g.byte[sums[0] / n], g.byte[sums[1] / n], g.byte[sums[2] / n], sums[3] / n);
  sums[0] = sums[1] = sums[2] = sums[3] = 0;
  return p;
}

inline FXint channel(FXColor c, FXint shift) {
  return static_cast<FXint>((c >> shift) & 0xFF);
}

}  // namespace

FXint toLinear(FXuchar v) {
  return gamma().linear[v];
}

FXuchar fromLinear(FXint x) {
  return gamma().byte[x < 0 ? 0 : x > linearTop ? linearTop : x];
}

void resampleMap(FXint srcLen, FXint dstLen, FXint* map) {
  if (dstLen <= 0 || srcLen <= 0) return;
  const FXlong step = (static_cast<FXlong>(srcLen) << 16) / dstLen;
  for (FXint j = 0; j < dstLen; ++j) map[j] = static_cast<FXint>((j * step + step / 2) >> 16);
}

void resample(const FXColor* src, FXint srcLen, FXColor* dst, FXint dstLen) {
  if (dstLen <= 0) return;
  if (srcLen <= 0) {
    std::memset(dst, 0, sizeof(FXColor) * dstLen);
    return;
  }
  const FXlong step = (static_cast<FXlong>(srcLen) << 16) / dstLen;
  FXlong pos = step / 2;
  for (FXint j = 0; j < dstLen; ++j, pos += step) dst[j] = src[pos >> 16];
}

// Alpha is averaged as it is; the colour channels in linear light.
void boxLine(const FXColor* src, FXint srcLen, FXColor* dst, FXint dstLen) {
  const GammaTables& g = gamma();
  FXlong acc[4] = {0, 0, 0, 0};
  boxWalk(srcLen, dstLen, [&](FXint i, FXlong w) { accumulate(acc, src[i], w, g); },
          [&](FXint j) { dst[j] = average(acc, srcLen, g); });
}

// Whole rows at a time, so that both passes of a scale read memory in order.
void boxRows(const FXColor* src, FXint w, FXint srcRows, FXColor* dst, FXint dstRows) {
  const GammaTables& g = gamma();
  std::vector<FXlong> acc(static_cast<size_t>(w) * 4, 0);
  boxWalk(srcRows, dstRows,
          [&](FXint i, FXlong weight) {
            const FXColor* row = src + static_cast<size_t>(i) * w;
            FXlong* a = acc.data();
            for (FXint c = 0; c < w; ++c, a += 4) accumulate(a, row[c], weight, g);
          },
          [&](FXint j) {
            FXColor* row = dst + static_cast<size_t>(j) * w;
            FXlong* a = acc.data();
            for (FXint c = 0; c < w; ++c, a += 4) row[c] = average(a, srcRows, g);
          });
}

void composite(const Level* levels, FXint count, FXint w, FXint h, FXColor back, FXColor* out) {
  const FXColor opaque = FXRGBA(0, 0, 0, 255);
  std::vector<const FXColor*> rows(count);
  for (FXint j = 0; j < h; ++j, out += w) {
    for (FXint k = 0; k < count; ++k) rows[k] = levels[k].pixels + static_cast<std::ptrdiff_t>(j) * levels[k].stride;
    // A row of the image's own opaque pixels shows nothing else.
    FXColor all = opaque;
    for (FXint i = 0; i < w; ++i) all &= rows[0][i];
    if (all == opaque) {
      std::memcpy(out, rows[0], sizeof(FXColor) * w);
      continue;
    }
    for (FXint i = 0; i < w; ++i) {
      FXint k = 0;
      while (k < count && FXALPHAVAL(rows[k][i]) != 255) ++k;
      FXColor c = k < count ? rows[k][i] : back;
      while (k-- > 0) c = blendOver(c, rows[k][i]);
      out[i] = c | opaque;
    }
  }
}

FXColor rampAt(FXColor a, FXColor b, FXint i, FXint n) {
  FXColor out = 0;
  for (FXint shift = 0; shift < 32; shift += 8) {
    FXlong start = static_cast<FXlong>(channel(a, shift)) * 65536 + 32768;
    FXlong step = static_cast<FXlong>(channel(b, shift) - channel(a, shift)) * 65536 / (n - 1);
    out |= static_cast<FXColor>(((start + i * step) >> 16) & 0xFF) << shift;
  }
  return out;
}

void ramp(FXColor* dst, FXint n, std::ptrdiff_t step, FXColor a, FXColor b) {
  for (FXint i = 0; i < n; ++i) dst[i * step] = rampAt(a, b, i, n);
}

void shearLine(const FXColor* src, std::ptrdiff_t srcStep, FXint n, FXColor* dst, std::ptrdiff_t dstStep,
               FXint m, FXint u, FXColor color) {
  FXint whole = u >> 8;
  FXint f = u & 255;
  FXint d = 0;
  for (; d < whole && d < m; ++d) dst[d * dstStep] = color;
  for (FXint i = 0; i < n && d < m; ++i, ++d) {
    FXColor s = src[i * srcStep];
    FXColor out = 0;
    for (FXint shift = 0; shift < 32; shift += 8) {
      FXint sc = channel(s, shift);
      FXint v;
      if (i == 0) {
        FXint cc = channel(color, shift);
        v = sc + (((cc - sc) * f + 127) >> 8);
      } else {
        FXint pc = channel(src[(i - 1) * srcStep], shift);
        v = sc - (((sc - pc) * f + 128) >> 8);
      }
      out |= static_cast<FXColor>(v & 0xFF) << shift;
    }
    dst[d * dstStep] = out;
  }
  if (d < m && n > 0) {
    FXColor s = src[(n - 1) * srcStep];
    FXColor out = 0;
    for (FXint shift = 0; shift < 32; shift += 8) {
      FXint cc = channel(color, shift);
      FXint v = cc - (((cc - channel(s, shift)) * f + 128) >> 8);
      out |= static_cast<FXColor>(v & 0xFF) << shift;
    }
    dst[d++ * dstStep] = out;
  }
  for (; d < m; ++d) dst[d * dstStep] = color;
}

}  // namespace ThemeImagePixels
