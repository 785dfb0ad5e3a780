/*
 * Makes and decodes single Zstandard frames, with the old bytes as a reference prefix when a base
 * is given. make sets level, window, long-distance matching and no checksum, then compresses in
 * one call. apply caps the decoder's window with the same windowLog. It streams output in 256 KiB
 * pieces to the sink and refuses output past size, a stall, or trailing input. unique_ptr deleters
 * free both contexts on every return.
 */
#include "archive/ZstdPatch.h"

#include <zstd.h>

#include <memory>

using namespace FX;

namespace {

struct FreeCCtx {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};
struct FreeDCtx {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

const size_t outputPiece = 256 * 1024;

}  // namespace

// Negative sizes count as zero. Starting at the library's smallest window, log grows until 2^log
// covers base plus result, or it reaches the upper bound. Example: a 1 MiB base and a 1 MiB result
// give a span of 2^21, so log stops at 21.
FXint ZstdPatch::windowLog(FXlong baseSize, FXlong size) {
  // The whole base and the result must fit in the window for the frame to reach back into the base.
  FXulong span = static_cast<FXulong>(baseSize > 0 ? baseSize : 0) + static_cast<FXulong>(size > 0 ? size : 0);
  const ZSTD_bounds bounds = ZSTD_cParam_getBounds(ZSTD_c_windowLog);
  FXint log = bounds.lowerBound;
  while (log < bounds.upperBound && (FXulong(1) << log) < span) ++log;
  return log;
}

FXlong ZstdPatch::frameBound(FXlong size) {
  return static_cast<FXlong>(ZSTD_compressBound(static_cast<size_t>(size > 0 ? size : 0)));
}

bool ZstdPatch::make(const FXuchar* base, FXival baseSize, const FXuchar* data, FXival size,
                     std::vector<FXuchar>& frame) {
  std::unique_ptr<ZSTD_CCtx, FreeCCtx> c(ZSTD_createCCtx());
  if (!c) return false;
  // Patching needs both a non-null base and a positive size; otherwise the window depends on size
  // alone and long-distance matching is off.
  const bool patching = base && baseSize > 0;
  if (ZSTD_isError(ZSTD_CCtx_setParameter(c.get(), ZSTD_c_compressionLevel, level)) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(c.get(), ZSTD_c_windowLog, windowLog(patching ? baseSize : 0, size))) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(c.get(), ZSTD_c_enableLongDistanceMatching, patching ? 1 : 0)) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(c.get(), ZSTD_c_checksumFlag, 0))) {
    return false;
  }
  if (patching && ZSTD_isError(ZSTD_CCtx_refPrefix(c.get(), base, static_cast<size_t>(baseSize)))) return false;
  // compressBound is the worst case, so compress2 cannot run out of room; the vector is trimmed to
  // n afterwards.
  frame.resize(ZSTD_compressBound(static_cast<size_t>(size)));
  size_t n = ZSTD_compress2(c.get(), frame.data(), frame.size(), data, static_cast<size_t>(size));
  if (ZSTD_isError(n)) {
    frame.clear();
    return false;
  }
  frame.resize(n);
  return true;
}

ZstdPatch::Outcome ZstdPatch::apply(const FXuchar* base, FXival baseSize, const FXuchar* frame, FXival frameSize,
                                    FXlong size, const Sink& sink) {
  // A negative size or an empty frame is refused before any context is made.
  if (size < 0 || frameSize <= 0) return Refused;
  std::unique_ptr<ZSTD_DCtx, FreeDCtx> d(ZSTD_createDCtx());
  if (!d) return Refused;
  const bool patching = base && baseSize > 0;
  // A frame asking for a larger window than the sizes need is refused rather than given the memory.
  if (ZSTD_isError(ZSTD_DCtx_setParameter(d.get(), ZSTD_d_windowLogMax, windowLog(patching ? baseSize : 0, size)))) {
    return Refused;
  }
  if (patching && ZSTD_isError(ZSTD_DCtx_refPrefix(d.get(), base, static_cast<size_t>(baseSize)))) return Refused;
  std::vector<FXuchar> piece(outputPiece);
  ZSTD_inBuffer in = {frame, static_cast<size_t>(frameSize), 0};
  FXlong produced = 0;
  // Starts nonzero to enter the loop; decompressStream returns 0 only once the frame is fully
  // decoded and flushed.
  size_t pending = 1;
  while (pending != 0) {
    ZSTD_outBuffer out = {piece.data(), piece.size(), 0};
    const size_t before = in.pos;
    pending = ZSTD_decompressStream(d.get(), &out, &in);
    if (ZSTD_isError(pending)) return Refused;
    produced += static_cast<FXlong>(out.pos);
    // This is checked before the sink call, so the sink never receives bytes beyond size.
    if (produced > size) return Refused;
    if (out.pos > 0 && !sink(piece.data(), static_cast<FXival>(out.pos))) return SinkFailed;
    // Input used up without the frame's end: the frame is cut short.
    if (pending != 0 && in.pos == in.size && out.pos < out.size) return Refused;
    // No input consumed and no output made means the decoder cannot progress, so the loop would
    // never end.
    if (pending != 0 && in.pos == before && out.pos == 0) return Refused;
  }
  // One frame, nothing after it, and exactly the size expected.
  return in.pos == in.size && produced == size ? Done : Refused;
}
