#include "archive/FXArchiveZipItem.h"

#include "archive/DosTime.h"
#include "archive/ZipFormat.h"
#include "support/Log.h"

#include <zlib.h>

#include <climits>
#include <cstring>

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
  Deflater() { init = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY); }
  ~Deflater() { if (init == Z_OK) deflateEnd(&z); }
};

struct Block {
  FXuchar* bytes = nullptr;
  explicit Block(FXulong n) { fxmalloc(reinterpret_cast<void**>(&bytes), static_cast<unsigned long>(n)); }
  ~Block() { fxfree(reinterpret_cast<void**>(&bytes)); }
  FXuchar* take() { FXuchar* b = bytes; bytes = nullptr; return b; }
};

FXuint crcStart() {
  return static_cast<FXuint>(crc32(0L, Z_NULL, 0));
}

FXuint crcAdd(FXuint sum, const FXuchar* bytes, FXuval n) {
  return static_cast<FXuint>(crc32(sum, bytes, static_cast<uInt>(n)));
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

  // True when the piece just read is the last one.
  bool last(FXint n) const { return n == 0 || static_cast<FXlong>(total) == length; }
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

// Method 8: raw deflate, each piece's output drained through out (half bytes).
bool deflateAll(Feed& feed, const FXArchiveZipItem::Sink& put, FXuchar* out, FXulong& packed) {
  Deflater deflater;
  if (deflater.init != Z_OK) {
    logMessage("FXArchiveZIPItem : error in deflate init\n");
    return false;
  }
  z_stream& z = deflater.z;
  // zlib's own count is an unsigned long: 32 bits on Windows.
  packed = 0;
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    FXint n;
    if (!feed.next(n)) return false;
    int flush = feed.last(n) ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = feed.in;
    z.avail_in = n;
    do {
      z.next_out = out;
      z.avail_out = feed.half;
      code = deflate(&z, flush);
      // Z_BUF_ERROR only says that this call could make no progress.
      if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
        logMessage("FXArchiveZIPItem : error in deflate (" + FXStringVal(code) + ")\n");
        return false;
      }
      FXint produced = feed.half - static_cast<FXint>(z.avail_out);
      if (produced && !put(out, produced)) return false;
      packed += produced;
    } while (z.avail_out == 0 && code != Z_STREAM_END);
    if (flush == Z_FINISH && code != Z_STREAM_END) {
      logMessage("FXArchiveZIPItem : error in deflate (" + FXStringVal(code) + ")\n");
      return false;
    }
  }
  return true;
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

}  // namespace

FXArchiveZipItem::FXArchiveZipItem(FXStream* s, const FXString& n)
    : FXArchiveItem(s, n), uncompressed(0), method(0), crc(0), header(0), zip64(false), written(false) {}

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

// The one compression pass: length bytes taken from get in pieces of at most
// half the work area, stored or deflated, handed to put. A source that ends
// early ends the entry.
bool FXArchiveZipItem::compress(const Source& get, FXlong length, const Sink& put, FXuchar* work, FXint worksize) {
  const FXint half = worksize / 2;
  Feed feed{get, length, work, half, name};
  FXulong packed = 0;
  bool ok = method == methodStored ? storeAll(feed, put, packed) : deflateAll(feed, put, work + half, packed);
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
