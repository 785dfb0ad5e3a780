#ifndef SELVAR_ZSTDPATCH_H
#define SELVAR_ZSTDPATCH_H

#include <fox-1.6/fx.h>

#include <functional>
#include <vector>

/*
 * A file's new bytes as one Zstandard frame, made either against its old
 * bytes ("patch-from": the old file is the frame's reference prefix, found
 * again through long-distance matching) or alone (no base). Decoding
 * streams the result to a sink and stops as soon as it would pass the size
 * the caller expects, so a frame can never expand without bound; the
 * window it may use is bounded by the sizes too.
 */
class ZstdPatch {
public:
  /// Outcome of apply()
  enum Outcome {
    Done,        ///< Exactly size bytes came out and went to the sink
    Refused,     ///< The frame is corrupt, needs another base, or gives another size
    SinkFailed   ///< The sink refused bytes
  };

  /// Receives the decoded bytes in order; false stops the decoding
  using Sink = std::function<bool(const FX::FXuchar* data, FX::FXival n)>;

  /// Compression level of the frames made
  static const FX::FXint level = 19;

  /// Window (log2 of bytes) a frame for a base of baseSize and a result of size uses
  static FX::FXint windowLog(FX::FXlong baseSize, FX::FXlong size);

  /// Largest frame that encoding size bytes can give
  static FX::FXlong frameBound(FX::FXlong size);

  /// Encode data (size bytes) against base (baseSize bytes; null and 0 for
  /// none) into frame; false when the encoder fails
  static bool make(const FX::FXuchar* base, FX::FXival baseSize, const FX::FXuchar* data, FX::FXival size,
                   std::vector<FX::FXuchar>& frame);

  /// Decode frame against base (null and 0 for none), expecting exactly size bytes
  static Outcome apply(const FX::FXuchar* base, FX::FXival baseSize, const FX::FXuchar* frame, FX::FXival frameSize,
                       FX::FXlong size, const Sink& sink);
};

#endif
