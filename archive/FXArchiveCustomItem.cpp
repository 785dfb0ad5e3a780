/*
 * Moves one entry of the custom format between the archive stream and memory or a file.
 * writeHeader emits the record and sets position and size, which read and extract later use to
 * seek to the data; write and writeFrom put the data after the header in one piece or in worksize
 * pieces. Reads reset the stream error first, and streamFailed logs and turns any status other
 * than OK into failure.
 */
#include "archive/FXArchiveCustomItem.h"

#include "archive/FXArchiveCustom.h"
#include "support/Log.h"

#include <climits>
#include <cstring>

using namespace FX;

namespace {

// The path length is stored in a 16-bit field, so 65535 is the largest that fits.
const FXint maxPathLength = 0xFFFF;
// The entry is read back whole into a buffer of signed 32-bit length, with room for a zero byte.
const FXlong maxDataLength = INT_MAX - 1;

}  // namespace

FXArchiveCustomItem::FXArchiveCustomItem(FXStream* s, const FXString& n) : FXArchiveItem(s, n) {}

bool FXArchiveCustomItem::streamFailed(const FXString& context) {
  if (stream->status() == FXStreamOK) return false;
  logMessage("FXArchiveCustomItem::" + context + FXStringVal(static_cast<FXint>(stream->status())) + "\n");
  return true;
}

bool FXArchiveCustomItem::read(FXArchiveBuffer& buffer, FXuint flags) {
  buffer.release();
  if (size == 0) return true;
  if (size > maxDataLength) {
    logMessage("FXArchiveCustomItem::read : stream '" + name + "' too large\n");
    return false;
  }
  // A failed read of another entry must not spoil this one.
  stream->setError(FXStreamOK);
  stream->position(position);
  FXuchar* block = nullptr;
  // One extra byte is allocated so the zero byte asked for by flag bit 0 fits in the spare room
  // without reallocating.
  if (!fxmalloc(reinterpret_cast<void**>(&block), static_cast<unsigned long>(size) + 1)) return false;
  loadBlock(block, size);
  buffer.adopt(block, static_cast<FXint>(size), static_cast<FXint>(size) + 1);
  if (flags & 1) {
    FXuchar zero = 0;
    buffer.append(&zero, 1);
  }
  // Load errors are checked only here, after the block is adopted, so on failure the buffer still
  // holds size bytes.
  return !streamFailed("read : stream '" + name + "' error ");
}

bool FXArchiveCustomItem::extract(FXFile& file, FXuchar* work, FXint worksize) {
  stream->setError(FXStreamOK);
  stream->position(position);
  for (FXlong left = size; left > 0;) {
    // With size 10000 and worksize 4096 the pieces are 4096, 4096 and 1808.
    FXint n = left < worksize ? static_cast<FXint>(left) : worksize;
    loadBlock(work, n);
    if (streamFailed("read : stream '" + name + "' error ")) return false;
    if (file.writeBlock(work, n) != n) {
      logMessage("FXArchiveCustomItem::read : stream '" + name + "' write error\n");
      return false;
    }
    left -= n;
  }
  return true;
}

bool FXArchiveCustomItem::writeHeader(FXuint length) {
  FXString stored = path();
  if (stored.length() > maxPathLength) {
    logMessage("FXArchiveCustomItem::write : path too long '" + stored + "'\n");
    return false;
  }
  FXuint tag = FXArchiveCustom::entryTag;
  FXushort lowmode = static_cast<FXushort>(mode & 0xFFFF);
  FXushort reserved16 = 0;
  FXuint reserved32 = 0;
  FXushort pathlength = static_cast<FXushort>(stored.length());
  *stream << tag << lowmode << reserved16 << length << length << reserved32 << pathlength;
  stream->save(stored.text(), stored.length());
  // Taken after the path, the position points at the first data byte, the same offset open
  // records.
  position = stream->position();
  size = length;
  return true;
}

bool FXArchiveCustomItem::write(FXArchiveBuffer& buffer) {
  if (buffer.length() > maxDataLength) {
    logMessage("FXArchiveCustomItem::write : entry too large '" + name + "'\n");
    return false;
  }
  if (!writeHeader(static_cast<FXuint>(buffer.length()))) return false;
  if (buffer.length() > 0) stream->save(buffer.bytes(), buffer.length());
  return !streamFailed("write : stream error ");
}

bool FXArchiveCustomItem::writeFrom(FXFile& file, FXlong length, FXuchar* work, FXint worksize) {
  if (length < 0 || length > maxDataLength) {
    logMessage("FXArchiveCustomItem::write : entry too large '" + name + "'\n");
    return false;
  }
  if (!writeHeader(static_cast<FXuint>(length))) return false;
  bool complete = true;
  for (FXlong left = length; left > 0;) {
    FXint n = left < worksize ? static_cast<FXint>(left) : worksize;
    // After the first short read nothing more is read from the file; every later piece is zeros.
    FXival got = complete ? file.readBlock(work, n) : 0;
    if (got != n) {
      // The file shrank while being read: keep the record's length true with zeros.
      complete = false;
      if (got < 0) got = 0;
      memset(work + got, 0, n - got);
    }
    stream->save(work, n);
    left -= n;
  }
  if (streamFailed("write : stream error ")) return false;
  if (!complete) {
    logMessage("FXArchiveCustomItem::write : short read of '" + name + "'\n");
    return false;
  }
  return true;
}
