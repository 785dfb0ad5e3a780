#ifndef SELVAR_FXARCHIVEZIP_H
#define SELVAR_FXARCHIVEZIP_H

#include "archive/FXArchive.h"
#include "archive/FXArchiveZipItem.h"

#include <vector>

/*
 * ZIP archives: single disk, entries stored or raw-deflated, without
 * encryption or 64-bit extensions. Reading goes through the central
 * directory, each entry's data located through its local header offset,
 * so archives from other tools open whatever their layout; bytes in front
 * of the archive (a self-extracting stub) shift every offset alike. A
 * directory holding another number of entries than its end record
 * announces fails the open. Writing puts a local header with zero sizes,
 * the data and a data descriptor for each entry, and the central directory
 * with its end record at close().
 */
class FXArchiveZip : public FXArchive {
private:
  FXArchiveZipItem::Totals totals;  // Of the entries written since open()
private:
  FX::FXlong findEndRecord();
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

  /// Print the end-of-directory record at the stream's position (diagnostic)
  void printEndRecord();

  /// Print the central directory header at the stream's position (diagnostic)
  void printDirectoryHeader();

  /// Finish the archive being saved
  virtual ~FXArchiveZip();
};

#endif
