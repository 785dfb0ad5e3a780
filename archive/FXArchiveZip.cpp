#include "archive/FXArchiveZip.h"

#include "archive/ZipFormat.h"
#include "support/Log.h"

#include <fox-1.6/FXCP437Codec.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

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

}  // namespace

FXArchiveZip::FXArchiveZip() {}

FXArchiveZip::~FXArchiveZip() {
  if (stream) close();
}

FXArchiveItem* FXArchiveZip::newItem(const FXString& name) {
  return new FXArchiveZipItem(stream, name, &totals);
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

bool FXArchiveZip::open(FXStream* s) {
  FXArchive::open(s);
  totals = FXArchiveZipItem::Totals();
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

  // The directory ends where the end record starts. When it does not begin at
  // its stated offset, bytes were put in front of the archive (a self-extracting
  // stub) and every stored offset is short by the same amount; archives whose
  // offsets were adjusted (zip -A) have the directory where they say.
  FXlong start = endRecord - static_cast<FXlong>(directorySize);
  FXlong shift = 0;
  if (centralAt(start)) {
    shift = start - static_cast<FXlong>(statedStart);
  } else if (centralAt(statedStart)) {
    start = statedStart;
  } else {
    // Nothing that starts a directory: right only for an archive without entries.
    return count == 0 ? true : fail("FXArchiveZIP::open : format incorrect\n");
  }

  stream->position(start);
  FXuint signature = 0;
  *stream >> signature;
  std::vector<FXArchiveZipItem*> entries;
  FXuint records = 0;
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
  if (ok && records != count) ok = fail("FXArchiveZIP::open : format incorrect\n");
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

  // A folder entry may hold an empty deflate stream; one that inflates to bytes would lose them.
  if (isFolderPath(name) && uncompressed != 0) {
    return fail("FXArchiveZIP::open : folder entry with data '" + name + "'\n");
  }
  FXArchiveItem* item = addPath(name, fileMode);
  if (item) {
    FXArchiveZipItem* entry = static_cast<FXArchiveZipItem*>(item);
    entry->setMethod(method);
    entry->setPosition(localOffset + shift);  // the data start once its local header is read
    entry->setSize(compressed);
    entry->setUncompressedSize(uncompressed);
    entry->setCRC(checksum);
    entries.push_back(entry);
  }
  return true;
}

bool FXArchiveZip::close() {
  if (!stream || stream->direction() != FXStreamSave) return true;
  FXlong start = stream->position();
  FXushort count = 0;
  for (FXTreeItem2* item = root->getFirst(); item; item = item->nextInOrder()) {
    FXArchiveZipItem* entry = static_cast<FXArchiveZipItem*>(item);
    // An entry refused or cut short by a failure has no complete data to point at.
    if (!entry->isFile() || !entry->isWritten()) continue;
    entry->writeDirectoryHeader();
    ++count;
  }
  FXlong end = stream->position();
  FXuint signature = endSignature, dirsize = static_cast<FXuint>(end - start), dirstart = static_cast<FXuint>(start);
  FXushort zero16 = 0;
  *stream << signature << zero16 << zero16 << count << count << dirsize << dirstart << zero16;
  // Finished once: a later close, such as the destructor's, adds nothing.
  stream = nullptr;
  return true;
}

void FXArchiveZip::printEndRecord() {
  FXuint signature, size, offset;
  FXushort disk, start, ondisk, entries, comment;
  *stream >> signature >> disk >> start >> ondisk >> entries >> size >> offset >> comment;
  printf("End of Directory \n");
  printf("  Signature %x\n", signature);
  printf("  Number of disk %d\n", disk);
  printf("  Start of directory %d\n", start);
  printf("  Number of entries on disk %d\n", ondisk);
  printf("  Number of entries %d\n", entries);
  printf("  Size of Directory %d\n", static_cast<FXint>(size));
  printf("  Offset of Directory %d\n", static_cast<FXint>(offset));
  printf("  Comment length %d\n", comment);
}

void FXArchiveZip::printDirectoryHeader() {
  FXuint signature, checksum, compressed, uncompressed, external, offset;
  FXushort made, needed, flags, method, time, date, namelength, extralength, commentlength, disk, internal;
  *stream >> signature >> made >> needed >> flags >> method >> time >> date >> checksum >> compressed >> uncompressed
          >> namelength >> extralength >> commentlength >> disk >> internal >> external >> offset;
  FXString name;
  name.length(namelength);
  if (namelength) stream->load(&name[0], namelength);
  stream->position(extralength + commentlength, FXFromCurrent);
  printf("Directory file header \n");
  printf("  Signature %x\n", signature);
  printf("  Version made %d\n", made);
  printf("  Version needed %d\n", needed);
  printf("  Flag %x\n", flags);
  printf("  Compression method %d\n", method);
  printf("  Time %x\n", time);
  printf("  Date %x\n", date);
  printf("  CRC32 %x\n", checksum);
  printf("  Size compress %d\n", static_cast<FXint>(compressed));
  printf("  Size uncompress %d\n", static_cast<FXint>(uncompressed));
  printf("  Name length %d\n", namelength);
  printf("  Extra length %d\n", extralength);
  printf("  Comment length %d\n", commentlength);
  printf("  Disk number %d\n", disk);
  printf("  Internal file attribute %x\n", internal);
  printf("  External file attribute %x\n", external);
  printf("  Offset local header %d\n", static_cast<FXint>(offset));
  printf("  Nom %s\n", name.text());
}
