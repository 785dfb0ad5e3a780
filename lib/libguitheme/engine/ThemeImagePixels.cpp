#include "lib/libguitheme/engine/ThemeImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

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

void stretchColumns(const FXColor* src, FXint srcW, FXint rows, const Band* bands, std::size_t count, FXColor* dst,
                    FXint dstW) {
  // The source column of each resampled destination column, worked out once.
  std::vector<FXint> map(dstW);
  for (std::size_t b = 0; b < count; ++b) {
    if (bands[b].srcLen != bands[b].dstLen) resampleMap(bands[b].srcLen, bands[b].dstLen, &map[bands[b].dst]);
  }
  for (FXint row = 0; row < rows; ++row) {
    const FXColor* in = src + static_cast<std::size_t>(row) * srcW;
    FXColor* to = dst + static_cast<std::size_t>(row) * dstW;
    for (std::size_t b = 0; b < count; ++b) {
      const Band& band = bands[b];
      if (band.srcLen == band.dstLen) {
        std::memcpy(to + band.dst, in + band.src, sizeof(FXColor) * band.dstLen);
      } else if (band.srcLen == 0) {
        std::memset(to + band.dst, 0, sizeof(FXColor) * band.dstLen);
      } else {
        const FXColor* from = in + band.src;
        const FXint* m = &map[band.dst];
        for (FXint j = 0; j < band.dstLen; ++j) to[band.dst + j] = from[m[j]];
      }
    }
  }
}

void stretchRows(const FXColor* src, FXint w, const Band* bands, std::size_t count, FXColor* dst) {
  const std::size_t rowBytes = sizeof(FXColor) * w;
  std::vector<FXint> map;
  for (std::size_t b = 0; b < count; ++b) {
    const Band& band = bands[b];
    FXColor* to = dst + static_cast<std::size_t>(band.dst) * w;
    const FXColor* from = src + static_cast<std::size_t>(band.src) * w;
    if (band.srcLen == band.dstLen) {
      std::memcpy(to, from, rowBytes * band.dstLen);
    } else if (band.srcLen == 0) {
      std::memset(to, 0, rowBytes * band.dstLen);
    } else {
      map.resize(band.dstLen);
      resampleMap(band.srcLen, band.dstLen, map.data());
      for (FXint j = 0; j < band.dstLen; ++j) {
        std::memcpy(to + static_cast<std::size_t>(j) * w, from + static_cast<std::size_t>(map[j]) * w, rowBytes);
      }
    }
  }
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

namespace {

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
// Blends a row of pixels over out, a vector of pixels at a time: each
// channel is c * (256 - a) + p * a, which never exceeds 255 * 256 and so
// fits a 16-bit lane exactly; opaque pixels are copied. The same code serves
// 128-bit (SSE2, every x86-64) and 256-bit vectors (AVX2, chosen at run time).
//
// The loop is written once, as a macro, because each copy must be compiled
// inside a function built for its own vector width: a shared template would
// pass 256-bit values through code built without AVX.
#define SELVAR_BLEND_ROW_OVER(V, Ops)                                                            \
  constexpr FXint step = sizeof(V) / sizeof(FXColor);                                            \
  const V zero = Ops::zero();                                                                    \
  const V full = Ops::set16(256);                                                                \
  const V alphaMask = Ops::set32(static_cast<int>(0xFF000000u));                                 \
  FXint i = 0;                                                                                   \
  for (; i + step <= w; i += step) {                                                             \
    const V p = Ops::load(row + i);                                                              \
    const V c = Ops::load(out + i);                                                              \
    const V opaque = Ops::cmpeq32(Ops::andv(p, alphaMask), alphaMask);                           \
    V halves[2];                                                                                 \
    for (int h = 0; h < 2; ++h) {                                                                \
      const V p16 = h ? Ops::unpackhi8(p, zero) : Ops::unpacklo8(p, zero);                       \
      const V c16 = h ? Ops::unpackhi8(c, zero) : Ops::unpacklo8(c, zero);                       \
      const V a16 = Ops::alphaLanes(p16); /* each pixel's alpha in its four lanes */             \
      const V sum = Ops::add16(Ops::mul16(c16, Ops::sub16(full, a16)), Ops::mul16(p16, a16));    \
      halves[h] = Ops::shr16(sum);                                                               \
    }                                                                                            \
    const V blended = Ops::pack(halves[0], halves[1]);                                           \
    Ops::store(out + i, Ops::orv(Ops::andv(opaque, p), Ops::andnot(opaque, blended)));           \
  }                                                                                              \
  return i

struct Sse2 {
  static __m128i zero() { return _mm_setzero_si128(); }
  static __m128i set16(short v) { return _mm_set1_epi16(v); }
  static __m128i set32(int v) { return _mm_set1_epi32(v); }
  static __m128i load(const FXColor* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(FXColor* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static __m128i cmpeq32(__m128i a, __m128i b) { return _mm_cmpeq_epi32(a, b); }
  static __m128i andv(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
  static __m128i orv(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
  static __m128i andnot(__m128i a, __m128i b) { return _mm_andnot_si128(a, b); }
  static __m128i unpacklo8(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
  static __m128i unpackhi8(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }
  static __m128i alphaLanes(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  static __m128i add16(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
  static __m128i sub16(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
  static __m128i mul16(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
  static __m128i shr16(__m128i a) { return _mm_srli_epi16(a, 8); }
  static __m128i pack(__m128i a, __m128i b) { return _mm_packus_epi16(a, b); }
};

#define SELVAR_AVX2 __attribute__((target("avx2")))
struct Avx2 {
  SELVAR_AVX2 static __m256i zero() { return _mm256_setzero_si256(); }
  SELVAR_AVX2 static __m256i set16(short v) { return _mm256_set1_epi16(v); }
  SELVAR_AVX2 static __m256i set32(int v) { return _mm256_set1_epi32(v); }
  SELVAR_AVX2 static __m256i load(const FXColor* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  SELVAR_AVX2 static void store(FXColor* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  SELVAR_AVX2 static __m256i cmpeq32(__m256i a, __m256i b) { return _mm256_cmpeq_epi32(a, b); }
  SELVAR_AVX2 static __m256i andv(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
  SELVAR_AVX2 static __m256i orv(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
  SELVAR_AVX2 static __m256i andnot(__m256i a, __m256i b) { return _mm256_andnot_si256(a, b); }
  // Unpack and pack work within each 128-bit half, so they undo each other.
  SELVAR_AVX2 static __m256i unpacklo8(__m256i a, __m256i b) { return _mm256_unpacklo_epi8(a, b); }
  SELVAR_AVX2 static __m256i unpackhi8(__m256i a, __m256i b) { return _mm256_unpackhi_epi8(a, b); }
  SELVAR_AVX2 static __m256i alphaLanes(__m256i v) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  SELVAR_AVX2 static __m256i add16(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
  SELVAR_AVX2 static __m256i sub16(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
  SELVAR_AVX2 static __m256i mul16(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
  SELVAR_AVX2 static __m256i shr16(__m256i a) { return _mm256_srli_epi16(a, 8); }
  SELVAR_AVX2 static __m256i pack(__m256i a, __m256i b) { return _mm256_packus_epi16(a, b); }
};

FXint blendRowOverSse2(FXColor* out, const FXColor* row, FXint w) {
  SELVAR_BLEND_ROW_OVER(__m128i, Sse2);
}

SELVAR_AVX2 FXint blendRowOverAvx2(FXColor* out, const FXColor* row, FXint w) {
  SELVAR_BLEND_ROW_OVER(__m256i, Avx2);
}

// Returns how many leading pixels it did; the caller does the rest.
FXint blendRowOver(FXColor* out, const FXColor* row, FXint w) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? blendRowOverAvx2(out, row, w) : blendRowOverSse2(out, row, w);
}
#else
FXint blendRowOver(FXColor*, const FXColor*, FXint) {
  return 0;
}
#endif

}  // namespace

// Level by level from the root down, each a straight pass over one row:
// an opaque pixel replaces what lies above it, a translucent one blends
// over it. The result is the same as starting from the lowest opaque level
// and blending the levels below it, and the passes stream through memory.
void composite(const Level* levels, FXint count, FXint w, FXint h, FXColor back, FXColor* out) {
  const FXColor opaque = FXRGBA(0, 0, 0, 255);
  for (FXint j = 0; j < h; ++j, out += w) {
    const FXColor* own = levels[0].pixels + static_cast<std::ptrdiff_t>(j) * levels[0].stride;
    // A row of the image's own opaque pixels shows nothing else.
    FXColor all = opaque;
    for (FXint i = 0; i < w; ++i) all &= own[i];
    if (all == opaque) {
      std::memcpy(out, own, sizeof(FXColor) * w);
      continue;
    }
    std::fill(out, out + w, back);
    for (FXint k = count - 1; k >= 0; --k) {
      const FXColor* row = levels[k].pixels + static_cast<std::ptrdiff_t>(j) * levels[k].stride;
      for (FXint i = blendRowOver(out, row, w); i < w; ++i) {
        const FXColor p = row[i];
        out[i] = FXALPHAVAL(p) == 255 ? p : blendOver(out[i], p);
      }
    }
    for (FXint i = 0; i < w; ++i) out[i] |= opaque;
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
