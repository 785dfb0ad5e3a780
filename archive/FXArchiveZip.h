#ifndef SELVAR_FXARCHIVEZIP_H
#define SELVAR_FXARCHIVEZIP_H

#include "archive/FXArchive.h"
#include "archive/FXArchiveZipItem.h"

#include <vector>

/*
 * ZIP archives: single disk, entries stored or raw-deflated, without
 * encryption. Reading goes through the central
 * directory, each entry's data located through its local header offset,
 * so archives from other tools open whatever their layout; bytes in front
 * of the archive (a self-extracting stub) shift every offset alike. A
 * directory holding another number of entries than its end record
 * announces fails the open. Writing puts a local header with zero sizes,
 * the data and a data descriptor for each entry, and the central directory
 * with its end record at close().
 *
 * The 64-bit extensions (ZIP64) are read wherever a field holds all ones:
 * the ZIP64 end record through its locator, and the ZIP64 extra field of a
 * central directory header. They are written only where a value does not
 * fit its field (65535 entries or more, sizes and offsets of 4 GiB or
 * more), so every smaller archive keeps the classic layout byte for byte.
 */
class FXArchiveZip : public FXArchive {
private:
  // Where the central directory lies, as the end records state it.
  struct Directory {
    FX::FXulong count;  // Entries
    FX::FXulong size;   // Bytes of the central directory headers
    FX::FXulong start;  // Stated offset of the first header
    FX::FXlong  end;    // Where the headers end: the first end record
  };
  enum Zip64 { Absent, Found, Broken };
private:
  FX::FXlong findEndRecord();
  Zip64 zip64End(FX::FXlong endRecord, Directory& directory);
  bool centralAt(FX::FXlong at);
  bool parseEntry(std::vector<FXArchiveZipItem*>& entries, FX::FXlong shift);
  bool locateData(std::vector<FXArchiveZipItem*>& entries);
public:
  /// Empty archive
  FXArchiveZip();

  /// Read the central directory of a stream being loaded; nothing is written to one being saved
  virtual bool open(FX::FXStream* stream);

  /// On a stream being saved, append the central directory and its end record (once); always true
  virtual bool close();

  /// New item of this format bound to the stream
  virtual FXArchiveItem* newItem(const FX::FXString& name);

  /// Finish the archive being saved
  virtual ~FXArchiveZip();
};

#endif
