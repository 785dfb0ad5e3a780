#ifndef SELVAR_FXARCHIVECUSTOM_H
#define SELVAR_FXARCHIVECUSTOM_H

#include "archive/FXArchive.h"
#include "archive/FXArchiveCustomItem.h"

/*
 * The system's own archive format: a 6-byte header (magic 0x10546200,
 * version), uncompressed entry records one after the other, and an end
 * marker 0x10548100. All integers little-endian, no padding; no
 * compression, no checksum; folders are implied by the entries' paths.
 */
class FXArchiveCustom : public FXArchive {
protected:
  FX::FXushort version;  // Format version of the header read or written
public:
  /// Magic number at offset 0
  static const FX::FXuint magic = 0x10546200;

  /// Tag written in front of every entry record
  static const FX::FXuint entryTag = 0x10545600;

  /// Marker after the last entry
  static const FX::FXuint endMarker = 0x10548100;

  /// Version written in new archives
  static const FX::FXushort currentVersion = 0x1001;

  /// Empty archive
  FXArchiveCustom();

  /// Read the entry records of a stream being loaded, or write the header to one being saved
  virtual bool open(FX::FXStream* stream);

  /// Finish an archive being saved with the end marker (once); always true
  virtual bool close();

  /// New item of this format bound to the stream
  virtual FXArchiveItem* newItem(const FX::FXString& name);

  /// Version read from or written to the header
  FX::FXushort getVersion() const { return version; }

  /// Finish the archive being saved
  virtual ~FXArchiveCustom();
};

#endif
