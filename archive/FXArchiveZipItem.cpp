#include "archive/FXArchiveZipItem.h"

#include "archive/DosTime.h"
#include "support/Log.h"

#include <zlib.h>

#include <climits>

using namespace FX;

namespace {

const FXuint localSignature = 0x04034b50;
const FXuint descriptorSignature = 0x08074b50;
const FXushort versionNeeded = 20;
const FXushort writtenFlags = 0x0808;  // data descriptor, UTF-8 name
const FXuint storedBelow = 40;
const FXuint maxUncompressed = 0xC0000000u;
// Deflate cannot expand data more than about 1032 times.
const FXulong maxDeflateRatio = 1032;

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

}  // namespace

FXArchiveZipItem::FXArchiveZipItem(FXStream* s, const FXString& n)
    : FXArchiveItem(s, n), uncompressed(0), method(0), crc(0) {}

bool FXArchiveZipItem::plausibleSizes() {
  bool ok = method == 0 ? static_cast<FXulong>(size) == uncompressed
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

bool FXArchiveZipItem::read(FXArchiveBuffer& buffer, FXuint flags) {
  buffer.release();
  if (uncompressed == 0) return true;
  // The buffer's length is a signed 32-bit count, with room for a zero byte.
  if (uncompressed > maxUncompressed || uncompressed >= static_cast<FXuint>(INT_MAX)) {
    logMessage("FXArchiveZIPItem : débordement taille de fichier\n");
    return false;
  }
  if (!plausibleSizes()) return false;
  stream->setError(FXStreamOK);
  Block packed(static_cast<FXulong>(size) + 1);
  if (!packed.bytes) return false;
  stream->position(position);
  loadBlock(packed.bytes, size);
  if (stream->status() != FXStreamOK) {
    logMessage("FXArchiveCustomItem::read : stream error " + FXStringVal(static_cast<FXint>(stream->status())) + "\n");
    return false;
  }
  FXuchar* data;
  if (method == 8) {
    Block out(static_cast<FXulong>(uncompressed) + 1);
    if (!out.bytes) return false;
    Inflater inflater;
    if (inflater.init != Z_OK) {
      logMessage("FXArchiveZIPItem : error in inflate init\n");
      return false;
    }
    inflater.z.next_in = packed.bytes;
    inflater.z.avail_in = static_cast<uInt>(size);
    inflater.z.next_out = out.bytes;
    inflater.z.avail_out = uncompressed;
    int code = inflate(&inflater.z, Z_NO_FLUSH);
    if (code != Z_STREAM_END) {
      logMessage("FXArchiveZIPItem : erreur de décompression (" + FXStringVal(code) + ")\n");
      return false;
    }
    if (!checkData(inflater.z.total_out, crcAdd(crcStart(), out.bytes, inflater.z.total_out))) return false;
    data = out.take();
  } else {
    if (!checkData(static_cast<FXulong>(size), crcAdd(crcStart(), packed.bytes, static_cast<FXuval>(size)))) return false;
    data = packed.take();
  }
  buffer.adopt(data, static_cast<FXint>(uncompressed), static_cast<FXint>(uncompressed) + 1);
  if (flags & 1) {
    FXuchar zero = 0;
    buffer.append(&zero, 1);
  }
  return true;
}

bool FXArchiveZipItem::extract(FXFile& file, FXuchar* work, FXint worksize) {
  if (!plausibleSizes()) return false;
  stream->setError(FXStreamOK);
  stream->position(position);
  const FXint half = worksize / 2;
  FXuchar* in = work;
  FXuchar* out = work + half;
  FXlong left = size;
  FXulong produced = 0;
  FXuint sum = crcStart();
  auto load = [&](FXint n) {
    loadBlock(in, n);
    left -= n;
    if (stream->status() == FXStreamOK) return true;
    logMessage("FXArchiveCustomItem::read : stream error " + FXStringVal(static_cast<FXint>(stream->status())) + "\n");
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
    if (file.writeBlock(bytes, n) == n) return true;
    logMessage("FXArchiveZIPItem : write error '" + path() + "'\n");
    return false;
  };
  if (method == 0) {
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
    if (z.avail_in == 0) {
      if (left == 0) {
        logMessage("FXArchiveZIPItem : erreur de décompression (" + FXStringVal(Z_BUF_ERROR) + ")\n");
        return false;
      }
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
    if (code != Z_OK && code != Z_BUF_ERROR) {
      logMessage("FXArchiveZIPItem : erreur de décompression (" + FXStringVal(code) + ")\n");
      return false;
    }
  }
  return checkData(produced, sum);
}

void FXArchiveZipItem::writeLocalHeader() {
  FXushort date, time;
  localDosDateTime(date, time);
  FXString stored = path();
  FXuint signature = localSignature;
  FXushort version = versionNeeded, flags = writtenFlags, namelength = static_cast<FXushort>(stored.length()),
           extralength = 0;
  FXuint zero = 0;
  *stream << signature << version << flags << method << time << date << zero << zero << zero << namelength
          << extralength;
  stream->save(stored.text(), stored.length());
  position = stream->position();
}

bool FXArchiveZipItem::writeDescriptor() {
  FXuint signature = descriptorSignature;
  FXuint compressed = static_cast<FXuint>(size);
  *stream << signature << crc << compressed << uncompressed;
  if (stream->status() == FXStreamOK) return true;
  logMessage("FXArchiveCustomItem::write : stream error " + FXStringVal(static_cast<FXint>(stream->status())) + "\n");
  return false;
}

bool FXArchiveZipItem::write(FXArchiveBuffer& buffer) {
  if (path().length() > 0xFFFF) {
    logMessage("FXArchiveZIPItem : name too long '" + name + "'\n");
    return false;
  }
  uncompressed = static_cast<FXuint>(buffer.length());
  method = uncompressed < storedBelow ? 0 : 8;
  writeLocalHeader();
  if (method == 8) {
    Deflater deflater;
    if (deflater.init != Z_OK) {
      logMessage("FXArchiveZIPItem : error in deflate init\n");
      return false;
    }
    // Room for the worst case, so incompressible data is stored whole as well.
    uLong room = deflateBound(&deflater.z, uncompressed);
    Block out(room);
    if (!out.bytes) return false;
    deflater.z.next_in = const_cast<FXuchar*>(buffer.bytes());
    deflater.z.avail_in = uncompressed;
    deflater.z.next_out = out.bytes;
    deflater.z.avail_out = static_cast<uInt>(room);
    if (deflate(&deflater.z, Z_FINISH) != Z_STREAM_END) {
      logMessage("FXArchiveZIPItem : error in deflate\n");
      return false;
    }
    size = deflater.z.total_out;
    stream->save(out.bytes, size);
  } else {
    if (uncompressed) stream->save(buffer.bytes(), uncompressed);
    size = uncompressed;
  }
  crc = crcAdd(crcStart(), buffer.bytes(), uncompressed);
  return writeDescriptor();
}

bool FXArchiveZipItem::writeFrom(FXFile& file, FXlong length, FXuchar* work, FXint worksize) {
  if (length < 0 || length > static_cast<FXlong>(0xFFFFFFFFu)) {
    logMessage("FXArchiveZIPItem : entry too large '" + name + "'\n");
    return false;
  }
  if (path().length() > 0xFFFF) {
    logMessage("FXArchiveZIPItem : name too long '" + name + "'\n");
    return false;
  }
  const FXint half = worksize / 2;
  FXuchar* in = work;
  FXuchar* out = work + half;
  method = length < storedBelow ? 0 : 8;
  writeLocalHeader();
  FXulong total = 0;
  FXuint sum = crcStart();
  auto next = [&](FXint& n) {
    FXlong want = length - static_cast<FXlong>(total);
    n = want < half ? static_cast<FXint>(want) : half;
    if (n == 0) return true;
    FXival got = file.readBlock(in, n);
    if (got < 0) {
      logMessage("FXArchiveZIPItem : read error '" + name + "'\n");
      return false;
    }
    n = static_cast<FXint>(got);  // a file that shrank ends early; the descriptor tells the truth
    sum = crcAdd(sum, in, n);
    total += n;
    return true;
  };
  if (method == 0) {
    FXint n;
    if (!next(n)) return false;
    if (n) stream->save(in, n);
    size = n;
  } else {
    Deflater deflater;
    if (deflater.init != Z_OK) {
      logMessage("FXArchiveZIPItem : error in deflate init\n");
      return false;
    }
    z_stream& z = deflater.z;
    int flush = Z_NO_FLUSH;
    do {
      FXint n;
      if (!next(n)) return false;
      if (n == 0) flush = Z_FINISH;
      z.next_in = in;
      z.avail_in = n;
      do {
        z.next_out = out;
        z.avail_out = half;
        deflate(&z, flush);
        FXint produced = half - static_cast<FXint>(z.avail_out);
        if (produced) stream->save(out, produced);
      } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    size = z.total_out;
  }
  uncompressed = static_cast<FXuint>(total);
  crc = sum;
  return writeDescriptor();
}
