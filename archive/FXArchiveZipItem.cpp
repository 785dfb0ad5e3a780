#include "archive/FXArchiveZipItem.h"

#include "archive/DosTime.h"
#include "archive/ZipFormat.h"
#include "support/Log.h"
#include "support/Platform.h"
#include "thread/InOrder.h"
#include "thread/WorkerPool.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace FX;
using namespace zipformat;

namespace {

const FXushort writtenFlags = flagDescriptor | flagUtf8;
const FXuint storedBelow = 40;
const FXuint maxUncompressed = 0xC0000000u;
// Deflate cannot expand data more than about 1032 times.
const FXulong maxDeflateRatio = 1032;
// Work area of the in-memory read and write, split in an input and an output half.
const FXint memoryWorkSize = 64 * 1024;
// Entries whose data and result both fit in this inflate in one call, about
// twice as fast as zlib's stream; larger ones stream, so memory stays bounded.
const FXulong wholeLimit = 4 * 1024 * 1024;

// Files up to this deflate in one piece through libdeflate, about twice as
// fast as zlib at the same level and as small; larger ones deflate in
// pieces on the packing threads. The choice follows the length alone, so the bytes do not depend on
// the path that packs the file.
const FXlong wholePackLimit = 8 * 1024 * 1024;
const int wholePackLevel = 6;
// zlib's level 5 is a tenth faster than its default 6 and within a percent
// of its size; libdeflate's 6 above more than makes up for it.
const int pieceLevel = 5;

struct WholeDeflater {
  libdeflate_compressor* c = libdeflate_alloc_compressor(wholePackLevel);
  ~WholeDeflater() { if (c) libdeflate_free_compressor(c); }
};

// Releases a libdeflate decompressor whatever path leaves the function.
struct WholeInflater {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~WholeInflater() { if (d) libdeflate_free_decompressor(d); }
};

// Releases a zlib stream whatever path leaves the function.
struct Inflater {
  z_stream z{};
  int init = Z_STREAM_ERROR;
  Inflater() { init = inflateInit2(&z, -MAX_WBITS); }
  ~Inflater() { if (init == Z_OK) inflateEnd(&z); }
};

struct Deflater {
  z_stream z{};
  int init = Z_STREAM_ERROR;
  Deflater() { init = deflateInit2(&z, pieceLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY); }
  ~Deflater() { if (init == Z_OK) deflateEnd(&z); }
};

struct Block {
  FXuchar* bytes = nullptr;
  explicit Block(FXulong n) { fxmalloc(reinterpret_cast<void**>(&bytes), static_cast<unsigned long>(n)); }
  ~Block() { fxfree(reinterpret_cast<void**>(&bytes)); }
  FXuchar* take() { FXuchar* b = bytes; bytes = nullptr; return b; }
};

FXuint crcStart() {
  return 0;
}

// libdeflate's CRC-32 is zlib's, computed several times faster.
FXuint crcAdd(FXuint sum, const FXuchar* bytes, FXuval n) {
  return libdeflate_crc32(sum, bytes, static_cast<size_t>(n));
}

// Little-endian bytes of a 16- or 32-bit value, appended to text.
void appendLE(FXString& text, FXuint value, FXint bytes) {
  for (FXint i = 0; i < bytes; ++i) text.append(static_cast<FXchar>((value >> (8 * i)) & 0xFF));
}

// Info-ZIP Unicode Path field for a name that is not plain ASCII, empty for one
// that is: unzip reads names of MS-DOS entries as code page 437, flag or not.
FXString unicodePathField(const FXString& stored) {
  FXString field;
  FXint i = 0;
  while (i < stored.length() && static_cast<FXuchar>(stored[i]) < 0x80) ++i;
  if (i == stored.length()) return field;
  FXuint nameCrc = static_cast<FXuint>(crc32(0L, reinterpret_cast<const Bytef*>(stored.text()), stored.length()));
  appendLE(field, unicodePathTag, 2);
  appendLE(field, unicodePathFixedSize + stored.length(), 2);
  field.append(static_cast<FXchar>(unicodePathVersion));
  appendLE(field, nameCrc, 4);
  field.append(stored);
  return field;
}

// The input side of one compression pass: pieces of the entry's bytes read
// into the input half of the work area, counted and summed on the way.
struct Feed {
  const FXArchiveZipItem::Source& get;
  FXlong length;
  FXuchar* in;
  FXint half;
  const FXString& name;
  FXulong total = 0;
  FXuint sum = crcStart();

  // The next piece into in, n = 0 at the end; false on a read error.
  bool next(FXint& n) {
    FXlong want = length - static_cast<FXlong>(total);
    n = want < half ? static_cast<FXint>(want) : half;
    if (n == 0) return true;
    FXival got = get(in, n);
    if (got < 0) {
      logMessage("FXArchiveZIPItem : read error '" + name + "'\n");
      return false;
    }
    n = static_cast<FXint>(got);
    sum = crcAdd(sum, in, n);
    total += n;
    return true;
  }

  // The whole entry into to, which holds length bytes; false on a read error.
  bool fill(FXuchar* to) {
    for (FXival got = 1; static_cast<FXlong>(total) < length && got > 0; total += got) {
      got = get(to + total, static_cast<FXint>(length - static_cast<FXlong>(total)));
      if (got < 0) {
        logMessage("FXArchiveZIPItem : read error '" + name + "'\n");
        return false;
      }
    }
    sum = crcAdd(sum, to, total);
    return true;
  }
};

// Method 0: the pieces as they are.
bool storeAll(Feed& feed, const FXArchiveZipItem::Sink& put, FXulong& packed) {
  FXint n;
  do {
    if (!feed.next(n)) return false;
    if (n && !put(feed.in, n)) return false;
  } while (n);
  packed = feed.total;
  return true;
}

// Method 8 for an entry that fits in memory: one libdeflate call.
bool deflateWhole(Feed& feed, const FXArchiveZipItem::Sink& put, FXulong& packed) {
  Block data(static_cast<FXulong>(feed.length));
  WholeDeflater deflater;
  if (!data.bytes || !deflater.c) {
    logMessage("FXArchiveZIPItem : error in deflate init\n");
    return false;
  }
  if (!feed.fill(data.bytes)) return false;
  const size_t bound = libdeflate_deflate_compress_bound(deflater.c, feed.total);
  Block out(bound);
  packed = out.bytes ? libdeflate_deflate_compress(deflater.c, data.bytes, feed.total, out.bytes, bound) : 0;
  if (packed == 0) {
    logMessage("FXArchiveZIPItem : error in deflate (0)\n");
    return false;
  }
  return put(out.bytes, static_cast<FXint>(packed));
}

// True when length bytes may take 4 GiB or more in the archive: deflate's
// worst case is computed here, as zlib's own bound is 32 bits on Windows.
bool mayReach4GiB(FXlong length) {
  FXulong n = static_cast<FXulong>(length);
  FXulong bound = length < storedBelow ? n : n + (n >> 12) + (n >> 14) + (n >> 25) + 13;
  return bound >= saturated32;
}

FXString statusText(const FXStream* stream) {
  return FXStringVal(static_cast<FXint>(stream->status()));
}


// Larger files deflate in pieces of pieceSize, each primed with the 32 KiB
// before it and ended on a byte boundary (a sync flush), so that threads
// deflate them side by side and the bytes do not depend on how many there
// are; the priming keeps the size within a few bytes a piece of one stream.
const FXint pieceSize = 1024 * 1024;
const FXint primeSize = 32 * 1024;

struct Piece {
  std::vector<FXuchar> in;   // The priming bytes, then the piece's own
  FXint primed = 0;          // Count of priming bytes
  bool last = false;         // Ends the stream
  std::vector<FXuchar> out;  // Deflated
  int code = Z_OK;           // zlib's code of a failure
};

bool deflatePiece(Piece& p) {
  Deflater deflater;
  z_stream& z = deflater.z;
  p.code = deflater.init;
  if (p.code != Z_OK) return false;
  if (p.primed && (p.code = deflateSetDictionary(&z, p.in.data(), static_cast<uInt>(p.primed))) != Z_OK) return false;
  const uInt n = static_cast<uInt>(p.in.size() - p.primed);
  p.out.resize(deflateBound(&z, n) + 64);
  z.next_in = p.in.data() + p.primed;
  z.avail_in = n;
  z.next_out = p.out.data();
  z.avail_out = static_cast<uInt>(p.out.size());
  const int flush = p.last ? Z_FINISH : Z_SYNC_FLUSH;
  for (;;) {
    p.code = deflate(&z, flush);
    if (p.code == Z_STREAM_END) break;
    // Z_BUF_ERROR only says that this call could make no progress.
    if (p.code != Z_OK && p.code != Z_BUF_ERROR) return false;
    // A flush is complete once it leaves room in the output.
    if (!p.last && z.avail_in == 0 && z.avail_out > 0) break;
    if (z.avail_out == 0) {
      const size_t used = p.out.size();
      p.out.resize(used * 2);
      z.next_out = p.out.data() + used;
      z.avail_out = static_cast<uInt>(used);
    }
  }
  p.out.resize(p.out.size() - z.avail_out);
  p.code = Z_OK;
  return true;
}

// How a piece's deflation ended, as InOrder keeps it.
const FXuchar pieceDeflated = 1, pieceFailed = 2;

}  // namespace

// length bytes from get deflated piece by piece on threads helpers (none
// below two: the calling thread deflates), handed to put in order.
bool FXArchiveZipItem::deflatePieces(const Source& get, FXlong length, const Sink& put, FXint threads,
                                     FXulong& total, FXuint& sum, FXulong& packed) {
  // Pieces are read and written in order by the calling thread, deflated by
  // the helpers; piece k lives in slot k modulo the slot count, and a helper
  // waits for its piece to be read.
  std::vector<Piece> slots(threads > 1 ? 2 * static_cast<size_t>(threads) : 1);
  InOrder results(slots.size(), 0);
  WorkerPool pool(SIZE_MAX, [&](size_t i, FXint) {
    if (!results.admit(i)) return false;
    results.finish(i, deflatePiece(slots[i % slots.size()]) ? pieceDeflated : pieceFailed);
    return true;
  });
  FXint running = pool.start(threads > 1 ? threads : 0);
  std::vector<FXuchar> prime;
  bool ended = false, ok = true;
  size_t filled = 0, written = 0;
  while (ok && (!ended || written < filled)) {
    if (!ended && filled - written < slots.size()) {
      // The slot's earlier piece is written: it is the reader's alone.
      Piece& p = slots[filled % slots.size()];
      p.in.assign(prime.begin(), prime.end());
      p.primed = static_cast<FXint>(prime.size());
      FXlong want = length - static_cast<FXlong>(total);
      p.in.resize(p.primed + static_cast<size_t>(want < pieceSize ? want : pieceSize));
      size_t at = p.primed;
      for (FXival got = 1; at < p.in.size() && got > 0; at += got) {
        got = get(p.in.data() + at, static_cast<FXint>(p.in.size() - at));
        if (got < 0) {
          logMessage("FXArchiveZIPItem : read error '" + name + "'\n");
          ok = false;
          break;
        }
      }
      if (!ok) break;
      // A source that ends early ends the entry.
      p.last = at < p.in.size() || static_cast<FXlong>(total + (at - p.primed)) == length;
      p.in.resize(at);
      sum = crcAdd(sum, p.in.data() + p.primed, at - p.primed);
      total += at - p.primed;
      ended = p.last;
      size_t keep = at < static_cast<size_t>(primeSize) ? at : primeSize;
      prime.assign(p.in.end() - keep, p.in.end());
      if (running == 0) results.finish(filled, deflatePiece(p) ? pieceDeflated : pieceFailed);
      ++filled;
      if (running > 0) results.release(filled);
      continue;
    }
    Piece& p = slots[written % slots.size()];
    if (results.take(written) != pieceDeflated) {
      logMessage("FXArchiveZIPItem : error in deflate (" + FXStringVal(p.code) + ")\n");
      ok = false;
      break;
    }
    if (!p.out.empty() && !put(p.out.data(), static_cast<FXint>(p.out.size()))) ok = false;
    packed += p.out.size();
    ++written;
  }
  results.stop();
  pool.join();
  return ok;
}

FXArchiveZipItem::FXArchiveZipItem(FXStream* s, const FXString& n)
    : FXArchiveItem(s, n), uncompressed(0), method(0), crc(0), header(0), zip64(false), written(false),
      packThreads(1) {}

bool FXArchiveZipItem::plausibleSizes() {
  bool ok = method == methodStored ? static_cast<FXulong>(size) == uncompressed
                                   : uncompressed <= static_cast<FXulong>(size) * maxDeflateRatio + 64;
  if (!ok) logMessage("FXArchiveZIPItem : size error '" + path() + "'\n");
  return ok;
}

bool FXArchiveZipItem::checkData(FXulong produced, FXuint sum) {
  if (produced != uncompressed) {
    logMessage("FXArchiveZIPItem : size error '" + path() + "'\n");
    return false;
  }
  if (sum != crc) {
    logMessage("FXArchiveZIPItem : CRC error '" + path() + "'\n");
    return false;
  }
  return true;
}

// The one inflate loop: the entry's data, read from the stream or through
// readAt, copied or inflated, goes to put in pieces of at most half the work
// area; the result must match the directory.
bool FXArchiveZipItem::unpack(const Sink& put, const ReadAt* readAt, FXuchar* work, FXint worksize) {
  if (position < 0) {
    logMessage("FXArchiveZIPItem::read : no data for '" + path() + "'\n");
    return false;
  }
  if (!plausibleSizes()) return false;
  if (method != methodStored && uncompressed <= wholeLimit && static_cast<FXulong>(size) <= wholeLimit) {
    Whole whole = unpackWhole(put, readAt, work, worksize);
    if (whole != Streaming) return whole == Unpacked;
  }
  if (!readAt) {
    stream->setError(FXStreamOK);
    stream->position(position);
  }
  const FXint half = worksize / 2;
  FXuchar* in = work;
  FXuchar* out = work + half;
  FXlong left = size;
  FXulong produced = 0;
  FXuint sum = crcStart();
  auto load = [&](FXint n) {
    if (readAt) {
      FXival got = (*readAt)(position + (size - left), in, n);
      left -= n;
      if (got == n) return true;
      // The stream's codes: a short read is the end of the file.
      logMessage("FXArchiveZIPItem::read : stream error " + FXStringVal(static_cast<FXint>(got < 0 ? FXStreamFailure : FXStreamEnd)) +
                 "\n");
      return false;
    }
    loadBlock(in, n);
    left -= n;
    if (stream->status() == FXStreamOK) return true;
    logMessage("FXArchiveZIPItem::read : stream error " + statusText(stream) + "\n");
    return false;
  };
  auto store = [&](const FXuchar* bytes, FXint n) {
    // Stop a stream that lies about its size before it fills the disk.
    if (produced + n > uncompressed) {
      logMessage("FXArchiveZIPItem : size error '" + path() + "'\n");
      return false;
    }
    sum = crcAdd(sum, bytes, n);
    produced += n;
    return put(bytes, n);
  };
  if (method == methodStored) {
    while (left > 0) {
      FXint n = left < half ? static_cast<FXint>(left) : half;
      if (!load(n) || !store(in, n)) return false;
    }
    return checkData(produced, sum);
  }
  Inflater inflater;
  if (inflater.init != Z_OK) {
    logMessage("FXArchiveZIPItem : error in inflate init\n");
    return false;
  }
  z_stream& z = inflater.z;
  for (;;) {
    if (z.avail_in == 0 && left > 0) {
      FXint n = left < half ? static_cast<FXint>(left) : half;
      if (!load(n)) return false;
      z.next_in = in;
      z.avail_in = n;
    }
    z.next_out = out;
    z.avail_out = half;
    int code = inflate(&z, Z_NO_FLUSH);
    FXint got = half - static_cast<FXint>(z.avail_out);
    if (got > 0 && !store(out, got)) return false;
    if (code == Z_STREAM_END) break;
    // With all input taken, inflate may still hold output: only a call that
    // makes nothing then means the data ends before its stream does.
    const bool starved = code == Z_BUF_ERROR && got == 0 && z.avail_in == 0 && left == 0;
    if ((code != Z_OK && code != Z_BUF_ERROR) || starved) {
      logMessage("FXArchiveZIPItem : erreur de décompression (" + FXStringVal(code) + ")\n");
      return false;
    }
  }
  return checkData(produced, sum);
}

// The entry's data read and inflated in one piece, in the work area when
// both fit there. Any fault hands the entry back to the stream loop, which
// has written nothing yet and tells the fault as it always has.
FXArchiveZipItem::Whole FXArchiveZipItem::unpackWhole(const Sink& put, const ReadAt* readAt, FXuchar* work,
                                                      FXint worksize) {
  const FXulong in = static_cast<FXulong>(size), total = in + uncompressed;
  std::unique_ptr<Block> own;
  FXuchar* bytes = work;
  if (total > static_cast<FXulong>(worksize)) {
    own.reset(new Block(total));
    bytes = own->bytes;
    if (!bytes) return Streaming;
  }
  FXuchar* out = bytes + in;
  if (readAt) {
    if ((*readAt)(position, bytes, static_cast<FXival>(in)) != static_cast<FXival>(in)) return Streaming;
  } else {
    stream->setError(FXStreamOK);
    stream->position(position);
    loadBlock(bytes, static_cast<FXlong>(in));
    if (stream->status() != FXStreamOK) return Streaming;
  }
  WholeInflater inflater;
  size_t made = 0;
  if (!inflater.d || libdeflate_deflate_decompress(inflater.d, bytes, in, out, uncompressed, &made) !=
                         LIBDEFLATE_SUCCESS || made != uncompressed ||
      crcAdd(crcStart(), out, made) != crc) {
    return Streaming;
  }
  // The limit keeps the whole within one FXint.
  if (made > 0 && !put(out, static_cast<FXint>(made))) return PutFailed;
  return Unpacked;
}

bool FXArchiveZipItem::read(FXArchiveBuffer& buffer, FXuint flags) {
  buffer.release();
  if (uncompressed == 0) return true;
  // The buffer's length is a signed 32-bit count, with room for a zero byte.
  if (uncompressed > maxUncompressed || uncompressed >= static_cast<FXuint>(INT_MAX)) {
    logMessage("FXArchiveZIPItem : débordement taille de fichier\n");
    return false;
  }
  // Checked before the allocation, so a few bytes cannot claim gigabytes.
  if (!plausibleSizes()) return false;
  const FXint length = static_cast<FXint>(uncompressed);
  Block data(static_cast<FXulong>(length) + 1);
  Block work(memoryWorkSize);
  if (!data.bytes || !work.bytes) return false;
  FXint filled = 0;
  // The store step never lets more than the uncompressed size through.
  auto put = [&](const FXuchar* bytes, FXint n) {
    memcpy(data.bytes + filled, bytes, n);
    filled += n;
    return true;
  };
  if (!unpack(put, nullptr, work.bytes, memoryWorkSize)) return false;
  buffer.adopt(data.take(), length, length + 1);
  if (flags & 1) {
    FXuchar zero = 0;
    buffer.append(&zero, 1);
  }
  return true;
}

bool FXArchiveZipItem::extract(FXFile& file, FXuchar* work, FXint worksize) {
  return extractAt(file, ReadAt(), work, worksize);
}

bool FXArchiveZipItem::extractAt(FXFile& file, const ReadAt& readAt, FXuchar* work, FXint worksize) {
  auto put = [&](const FXuchar* bytes, FXint n) {
    if (file.writeBlock(bytes, n) == n) return true;
    logMessage("FXArchiveZIPItem : write error '" + path() + "'\n");
    return false;
  };
  return unpack(put, readAt ? &readAt : nullptr, work, worksize);
}

// Sizes and CRC follow the data; a ZIP64 entry says so with all ones and
// a ZIP64 field of zeros, as streaming writers do.
void FXArchiveZipItem::writeLocalHeader(const FXString& stored, const FXString& extra) {
  FXushort date, time;
  localDosDateTime(date, time);
  FXString fields;
  FXuint sizes = 0;
  if (zip64) {
    appendLE(fields, zip64Tag, 2);
    appendLE(fields, 16, 2);
    fields.append(FXString('\0', 16));
    sizes = saturated32;
  }
  fields.append(extra);
  FXuint signature = localSignature, zero = 0;
  FXushort version = zip64 ? versionZip64 : versionWritten, flags = writtenFlags,
           namelength = static_cast<FXushort>(stored.length()), extralength = static_cast<FXushort>(fields.length());
  header = stream->position();
  *stream << signature << version << flags << method << time << date << zero << sizes << sizes << namelength
          << extralength;
  stream->save(stored.text(), stored.length());
  stream->save(fields.text(), fields.length());
  position = stream->position();
}

bool FXArchiveZipItem::writeDescriptor() {
  FXuint signature = descriptorSignature;
  if (zip64) {
    FXulong compressed = static_cast<FXulong>(size);
    *stream << signature << crc << compressed << uncompressed;
  } else {
    FXuint compressed = static_cast<FXuint>(size), inflated = static_cast<FXuint>(uncompressed);
    *stream << signature << crc << compressed << inflated;
  }
  if (stream->status() == FXStreamOK) return true;
  logMessage("FXArchiveZIPItem::write : stream error " + statusText(stream) + "\n");
  return false;
}

// The stored name and its extra field, false when they do not fit.
bool FXArchiveZipItem::storedName(FXString& stored, FXString& extra) {
  stored = path();
  extra = unicodePathField(stored);
  // Room for the ZIP64 field beside the Unicode Path field.
  if (stored.length() > maxFieldLength || extra.length() > maxFieldLength - 20) {
    logMessage("FXArchiveZIPItem : name too long '" + name + "'\n");
    return false;
  }
  return true;
}

// Method and ZIP64 follow from the announced length alone, decided before the first byte.
bool FXArchiveZipItem::prepare(FXlong length, FXString& stored, FXString& extra) {
  if (length < 0) {
    logMessage("FXArchiveZIPItem : entry too large '" + name + "'\n");
    return false;
  }
  if (!storedName(stored, extra)) return false;
  method = length < storedBelow ? methodStored : methodDeflated;
  zip64 = mayReach4GiB(length);
  return true;
}

// The one compression pass: length bytes taken from get, stored, deflated
// whole or deflated in pieces, handed to put. A source that ends early ends
// the entry.
bool FXArchiveZipItem::compress(const Source& get, FXlong length, const Sink& put, FXuchar* work, FXint worksize) {
  Feed feed{get, length, work, worksize / 2, name};
  FXulong packed = 0;
  bool ok;
  if (method == methodStored) {
    ok = storeAll(feed, put, packed);
  } else if (length <= wholePackLimit) {
    ok = deflateWhole(feed, put, packed);
  } else {
    ok = deflatePieces(get, length, put, packThreads, feed.total, feed.sum, packed);
  }
  if (!ok) return false;
  size = static_cast<FXlong>(packed);
  uncompressed = feed.total;
  crc = feed.sum;
  return true;
}

bool FXArchiveZipItem::finish() {
  if (!writeDescriptor()) return false;
  written = true;
  return true;
}

// Local header, data and data descriptor, the data streamed to the archive.
bool FXArchiveZipItem::pack(const Source& get, FXlong length, FXuchar* work, FXint worksize) {
  FXString stored, extra;
  if (!prepare(length, stored, extra)) return false;
  writeLocalHeader(stored, extra);
  auto put = [&](const FXuchar* bytes, FXint n) {
    stream->save(bytes, n);
    return true;
  };
  return compress(get, length, put, work, worksize) && finish();
}

bool FXArchiveZipItem::packInto(FXFile& file, FXlong length, std::vector<FXuchar>& packed, FXuchar* work,
                                FXint worksize) {
  FXString stored, extra;
  if (!prepare(length, stored, extra)) return false;
  packed.clear();
  // Deflate's worst case, so the buffer is allocated once.
  packed.reserve(static_cast<size_t>(length + (length >> 12) + (length >> 14) + (length >> 25) + 13));
  auto get = [&](FXuchar* to, FXint n) -> FXival { return file.readBlock(to, n); };
  auto put = [&](const FXuchar* bytes, FXint n) {
    packed.insert(packed.end(), bytes, bytes + n);
    return true;
  };
  return compress(get, length, put, work, worksize);
}

bool FXArchiveZipItem::writePacked(const std::vector<FXuchar>& packed) {
  FXString stored, extra;
  if (!storedName(stored, extra)) return false;
  writeLocalHeader(stored, extra);
  if (!packed.empty()) stream->save(packed.data(), static_cast<FXuval>(packed.size()));
  return finish();
}

bool FXArchiveZipItem::write(FXArchiveBuffer& buffer) {
  Block work(memoryWorkSize);
  if (!work.bytes) return false;
  const FXuchar* bytes = buffer.bytes();
  const FXint length = buffer.length();
  FXint taken = 0;
  auto get = [&](FXuchar* to, FXint n) -> FXival {
    FXint count = length - taken < n ? length - taken : n;
    if (count > 0) memcpy(to, bytes + taken, count);
    taken += count;
    return count;
  };
  return pack(get, length, work.bytes, memoryWorkSize);
}

bool FXArchiveZipItem::writeFrom(FXFile& file, FXlong length, FXuchar* work, FXint worksize) {
  // A file that shrank ends early; the descriptor tells the truth.
  auto get = [&](FXuchar* to, FXint n) -> FXival { return file.readBlock(to, n); };
  return pack(get, length, work, worksize);
}

// The ZIP64 field holds, in this order, what does not fit: the sizes (both
// for an entry written as ZIP64) and the local header's offset.
bool FXArchiveZipItem::writeDirectoryHeader() {
  FXushort date, time;
  localDosDateTime(date, time);
  FXString stored = path();
  FXString extra = unicodePathField(stored);
  FXulong values[3] = {uncompressed, static_cast<FXulong>(size), static_cast<FXulong>(header)};
  FXuint fields[3];
  FXString wide;
  for (FXint i = 0; i < 3; ++i) {
    bool over = values[i] >= saturated32 || (zip64 && i < 2);
    fields[i] = over ? saturated32 : static_cast<FXuint>(values[i]);
    if (!over) continue;
    appendLE(wide, static_cast<FXuint>(values[i]), 4);
    appendLE(wide, static_cast<FXuint>(values[i] >> 32), 4);
  }
  if (!wide.empty()) {
    FXString field;
    appendLE(field, zip64Tag, 2);
    appendLE(field, wide.length(), 2);
    extra.prepend(field + wide);
  }
  FXuint signature = centralSignature;
  FXushort version = wide.empty() ? versionWritten : versionZip64, flags = writtenFlags,
           namelength = static_cast<FXushort>(stored.length()), extralength = static_cast<FXushort>(extra.length()),
           zero16 = 0;
  FXuint zero32 = 0;
  // The fixed fields hold the compressed size first.
  *stream << signature << version << version << flags << method << time << date << crc << fields[1] << fields[0]
          << namelength << extralength << zero16 << zero16 << zero16 << zero32 << fields[2];
  stream->save(stored.text(), stored.length());
  stream->save(extra.text(), extra.length());
  return stream->status() == FXStreamOK;
}
