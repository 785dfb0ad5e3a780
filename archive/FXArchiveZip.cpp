#include "archive/FXArchiveZip.h"

#include "archive/ZipFormat.h"
#include "support/Log.h"

#include <fox-1.6/FXCP437Codec.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

using namespace FX;
using namespace zipformat;

namespace {

const FXint maxCommentSearch = maxComment + 1;
const FXuint fileMode = FXIO::File | FXIO::OwnerReadWrite;

bool fail(const FXString& text) {
  logMessage(text);
  return false;
}

// Hosts of "version made by" whose names without the UTF-8 flag are in code page 437.
bool dosHost(FXushort versionMadeBy) {
  FXuint host = versionMadeBy >> 8;
  return host == 0 || host == 11 || host == 14;
}

// Little-endian value of 2 or 4 bytes.
FXuint le(const void* at, FXint bytes) {
  const FXuchar* p = static_cast<const FXuchar*>(at);
  FXuint value = 0;
  for (FXint i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// The name an Info-ZIP Unicode Path field gives, when the field was written for
// this header name (its CRC-32 matches); false without such a field.
bool unicodePath(const FXString& extra, const FXString& raw, FXString& name) {
  const FXchar* p = extra.text();
  const FXuint rawCrc = static_cast<FXuint>(crc32(0L, reinterpret_cast<const Bytef*>(raw.text()), raw.length()));
  for (FXint at = 0; at + extraHeaderSize <= extra.length();) {
    FXuint tag = le(p + at, 2);
    FXint length = static_cast<FXint>(le(p + at + 2, 2));
    FXint data = at + extraHeaderSize;
    if (data + length > extra.length()) return false;
    if (tag == unicodePathTag && length >= unicodePathFixedSize &&
        static_cast<FXuchar>(p[data]) == unicodePathVersion &&
        le(p + data + 1, 4) == rawCrc) {
      name.assign(p + data + unicodePathFixedSize, length - unicodePathFixedSize);
      return true;
    }
    at = data + length;
  }
  return false;
}

// The 64-bit values of the ZIP64 field for the fields of a central directory
// header that hold all ones, in the field's order: uncompressed size,
// compressed size, local header offset. False when one is missing, or when a
// value does not fit a file position.
bool zip64Values(const FXString& extra, FXulong& uncompressed, FXulong& compressed, FXulong& offset) {
  FXulong* wanted[3] = {&uncompressed, &compressed, &offset};
  FXint needed = 0;
  for (FXulong* value : wanted) {
    if (*value == saturated32) ++needed;
  }
  if (needed == 0) return true;
  const FXchar* p = extra.text();
  for (FXint at = 0; at + extraHeaderSize <= extra.length();) {
    FXuint tag = le(p + at, 2);
    FXint length = static_cast<FXint>(le(p + at + 2, 2));
    FXint data = at + extraHeaderSize;
    if (data + length > extra.length()) return false;
    if (tag == zip64Tag) {
      if (length < 8 * needed) return false;
      for (FXulong* value : wanted) {
        if (*value != saturated32) continue;
        *value = static_cast<FXulong>(le(p + data + 4, 4)) << 32 | le(p + data, 4);
        if (*value > static_cast<FXulong>(std::numeric_limits<FXlong>::max())) return false;
        data += 8;
      }
      return true;
    }
    at = data + length;
  }
  return false;
}

}  // namespace

FXArchiveZip::FXArchiveZip() {}

FXArchiveZip::~FXArchiveZip() {
  if (stream) close();
}

FXArchiveItem* FXArchiveZip::newItem(const FXString& name) {
  return new FXArchiveZipItem(stream, name);
}

// The end record lies in the last 22 + 279 bytes: read them once and search backwards.
FXlong FXArchiveZip::findEndRecord() {
  if (!stream->position(0, FXFromEnd)) return -1;
  FXlong length = stream->position();
  const FXint most = endRecordSize + maxComment;
  FXint tail = static_cast<FXint>(length < most ? length : most);
  FXuchar bytes[endRecordSize + maxComment];
  stream->position(length - tail);
  stream->load(bytes, tail);
  if (stream->status() != FXStreamOK) return -1;
  for (FXint k = 0; k < maxCommentSearch && tail - endRecordSize - k >= 0; ++k) {
    if (le(bytes + tail - endRecordSize - k, 4) == endSignature) return length - endRecordSize - k;
  }
  return -1;
}

bool FXArchiveZip::centralAt(FXlong at) {
  if (at < 0 || !stream->position(at)) {
    stream->setError(FXStreamOK);
    return false;
  }
  FXuint signature = 0;
  *stream >> signature;
  bool found = stream->status() == FXStreamOK && signature == centralSignature;
  stream->setError(FXStreamOK);
  return found;
}

// The ZIP64 end record, found through its locator right before the end record:
// Absent without a locator, Broken when the locator points at nothing.
FXArchiveZip::Zip64 FXArchiveZip::zip64End(FXlong endRecord, Directory& directory) {
  if (endRecord < zip64LocatorSize + zip64EndSize) return Absent;
  FXlong locator = endRecord - zip64LocatorSize;
  FXuint signature = 0, disk = 0, disks = 0;
  FXulong stated = 0;
  stream->position(locator);
  *stream >> signature >> disk >> stated >> disks;
  if (stream->status() != FXStreamOK || signature != zip64LocatorSignature) {
    stream->setError(FXStreamOK);
    return Absent;
  }
  // Right before the locator, unless the record carries extensible data; the
  // stated offset is short by the size of a stub put in front.
  FXlong record = -1;
  for (FXlong at : {locator - static_cast<FXlong>(zip64EndSize), static_cast<FXlong>(stated)}) {
    if (at < 0 || at > locator - zip64EndSize || !stream->position(at)) continue;
    *stream >> signature;
    if (stream->status() == FXStreamOK && signature == zip64EndSignature) {
      record = at;
      break;
    }
    stream->setError(FXStreamOK);
  }
  if (record < 0) return Broken;
  FXulong rest = 0, onDisk = 0;
  FXushort madeBy = 0, needed = 0;
  FXuint startDisk = 0;
  *stream >> rest >> madeBy >> needed >> disk >> startDisk >> onDisk >> directory.count >> directory.size >>
      directory.start;
  if (stream->status() != FXStreamOK || rest < zip64EndRest) {
    stream->setError(FXStreamOK);
    return Broken;
  }
  directory.end = record;
  return Found;
}

bool FXArchiveZip::open(FXStream* s) {
  FXArchive::open(s);
  if (!stream) return fail("FXArchiveZIP::open : open failed\n");
  if (stream->direction() != FXStreamLoad) {
    return stream->status() == FXStreamOK ? true : fail("FXArchiveZIP::open : open failed\n");
  }
  if (stream->status() != FXStreamOK) return fail("FXArchiveZIP::open : format incorrect\n");
  FXlong endRecord = findEndRecord();
  if (endRecord < 0) return fail("FXArchiveZIP::open : format incorrect\n");

  stream->position(endRecord + 4);
  FXushort disk = 0, startDisk = 0, onDisk = 0, count = 0;
  FXuint directorySize = 0, statedStart = 0;
  *stream >> disk >> startDisk >> onDisk >> count >> directorySize >> statedStart;
  if (stream->status() != FXStreamOK) return fail("FXArchiveZIP::open : format incorrect\n");
  Directory directory{count, directorySize, statedStart, endRecord};
  // A field at its highest value hands over to the ZIP64 record, which must then be there.
  const bool saturated = count == saturated16 || directorySize == saturated32 || statedStart == saturated32;
  Zip64 zip64 = zip64End(endRecord, directory);
  if (zip64 == Broken && saturated) return fail("FXArchiveZIP::open : format incorrect\n");
  if (zip64 != Found) directory = Directory{count, directorySize, statedStart, endRecord};

  // The directory ends where the end records start. When it does not begin at
  // its stated offset, bytes were put in front of the archive (a self-extracting
  // stub) and every stored offset is short by the same amount; archives whose
  // offsets were adjusted (zip -A) have the directory where they say.
  const FXlong maxOffset = std::numeric_limits<FXlong>::max();
  if (directory.size > static_cast<FXulong>(directory.end) || directory.start > static_cast<FXulong>(maxOffset)) {
    return fail("FXArchiveZIP::open : format incorrect\n");
  }
  FXlong start = directory.end - static_cast<FXlong>(directory.size);
  FXlong shift = 0;
  if (centralAt(start)) {
    shift = start - static_cast<FXlong>(directory.start);
  } else if (centralAt(static_cast<FXlong>(directory.start))) {
    start = static_cast<FXlong>(directory.start);
  } else {
    // Nothing that starts a directory: right only for an archive without entries.
    return directory.count == 0 ? true : fail("FXArchiveZIP::open : format incorrect\n");
  }

  stream->position(start);
  FXuint signature = 0;
  *stream >> signature;
  std::vector<FXArchiveZipItem*> entries;
  FXulong records = 0;
  bool ok = true;
  while (signature == centralSignature) {
    if (!parseEntry(entries, shift)) {
      ok = false;
      break;
    }
    ++records;
    *stream >> signature;
    if (stream->status() != FXStreamOK) {
      ok = fail("FXArchiveZIP::open : open failed\n");
      break;
    }
  }
  if (ok && stream->status() != FXStreamOK) ok = fail("FXArchiveZIP::open : open failed\n");
  // Never fewer entries (or more) than the end record announces.
  if (ok && records != directory.count) ok = fail("FXArchiveZIP::open : format incorrect\n");
  // The entries read before a failure stay usable.
  stream->setError(FXStreamOK);
  return locateData(entries) && ok;
}

// Each entry's data follows its local header, wherever the directory says that
// header lies; visiting them in file order keeps the reads moving forward.
bool FXArchiveZip::locateData(std::vector<FXArchiveZipItem*>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const FXArchiveZipItem* a, const FXArchiveZipItem* b) {
    return a->getPosition() < b->getPosition();
  });
  bool located = true;
  for (FXArchiveZipItem* entry : entries) {
    FXlong offset = entry->getPosition();
    FXuint local = 0;
    FXushort skip16, namelength = 0, extralength = 0;
    FXuint skip32;
    // An offset moved below 0 by the stub correction points before the file.
    if (offset >= 0 && stream->position(offset)) {
      *stream >> local >> skip16 >> skip16 >> skip16 >> skip16 >> skip16 >> skip32 >> skip32 >> skip32 >> namelength
              >> extralength;
    }
    if (stream->status() != FXStreamOK || local != localSignature) {
      stream->setError(FXStreamOK);
      entry->setPosition(FXArchiveZipItem::noData);
      located = false;
      continue;
    }
    entry->setPosition(offset + localHeaderSize + namelength + extralength);
  }
  return located ? true : fail("FXArchiveZIP : local header not found\n");
}

bool FXArchiveZip::parseEntry(std::vector<FXArchiveZipItem*>& entries, FXlong shift) {
  FXushort madeBy, needed, flags, method, namelength, extralength, commentlength;
  FXuint compressed, uncompressed, checksum, skipped, localOffset;
  FXushort time, date;
  *stream >> madeBy >> needed >> flags >> method >> time >> date >> checksum >> compressed >> uncompressed
          >> namelength >> extralength >> commentlength >> skipped >> skipped >> localOffset;
  if (method != methodStored && method != methodDeflated) return fail("FXArchiveZIP : compress method not supported\n");
  if (flags & flagEncrypted) return fail("FXArchiveZIP : encrypted file not supported\n");
  FXString raw, extra;
  raw.length(namelength);
  if (namelength) stream->load(&raw[0], namelength);
  extra.length(extralength);
  if (extralength) stream->load(&extra[0], extralength);
  if (stream->status() != FXStreamOK) return fail("FXArchiveZIP::open : open failed\n");
  FXString name = raw;
  if (!(flags & flagUtf8) && !unicodePath(extra, raw, name) && dosHost(madeBy)) {
    FXCP437Codec codec;
    name = codec.mb2utf(raw.text(), raw.length());
  }
  stream->position(commentlength, FXFromCurrent);
  FXulong csize = compressed, usize = uncompressed, offset = localOffset;
  if (!zip64Values(extra, usize, csize, offset)) {
    return fail("FXArchiveZIP::open : bad ZIP64 field '" + name + "'\n");
  }

  // A folder entry may hold an empty deflate stream; one that inflates to bytes would lose them.
  if (isFolderPath(name) && usize != 0) {
    return fail("FXArchiveZIP::open : folder entry with data '" + name + "'\n");
  }
  if (!admitName(name)) return false;
  FXArchiveItem* item = addPath(name, fileMode);
  if (item) {
    FXArchiveZipItem* entry = static_cast<FXArchiveZipItem*>(item);
    entry->setMethod(method);
    entry->setPosition(static_cast<FXlong>(offset) + shift);  // the data start once its local header is read
    entry->setSize(static_cast<FXlong>(csize));
    entry->setUncompressedSize(usize);
    entry->setCRC(checksum);
    entries.push_back(entry);
  }
  return true;
}

bool FXArchiveZip::close() {
  if (!stream || stream->direction() != FXStreamSave) return true;
  FXlong start = stream->position();
  FXulong count = 0;
  for (FXTreeItem2* item = root->getFirst(); item; item = item->nextInOrder()) {
    FXArchiveZipItem* entry = static_cast<FXArchiveZipItem*>(item);
    // An entry refused or cut short by a failure has no complete data to point at.
    if (!entry->isFile() || !entry->isWritten()) continue;
    entry->writeDirectoryHeader();
    ++count;
  }
  FXlong end = stream->position();
  FXulong dirsize = static_cast<FXulong>(end - start), dirstart = static_cast<FXulong>(start);
  const bool manyEntries = count >= saturated16, bigSize = dirsize >= saturated32, farStart = dirstart >= saturated32;
  if (manyEntries || bigSize || farStart) {
    FXuint zero32 = 0, disks = 1;
    FXushort version = versionZip64;
    *stream << zip64EndSignature << zip64EndRest << version << version << zero32 << zero32 << count << count
            << dirsize << dirstart;
    *stream << zip64LocatorSignature << zero32 << static_cast<FXulong>(end) << disks;
  }
  FXushort count16 = manyEntries ? saturated16 : static_cast<FXushort>(count), zero16 = 0;
  FXuint size32 = bigSize ? saturated32 : static_cast<FXuint>(dirsize);
  FXuint start32 = farStart ? saturated32 : static_cast<FXuint>(dirstart);
  *stream << endSignature << zero16 << zero16 << count16 << count16 << size32 << start32 << zero16;
  // Finished once: a later close, such as the destructor's, adds nothing.
  stream = nullptr;
  return true;
}
