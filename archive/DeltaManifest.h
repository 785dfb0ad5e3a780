#ifndef SELVAR_DELTAMANIFEST_H
#define SELVAR_DELTAMANIFEST_H

#include <fox-1.6/fx.h>

#include <vector>

/*
 * What a delta package holds and what it relies on, as the text of its
 * "manifest" entry. The first line is "selvar-delta 2", then three lines
 * naming what the delta is for, so that it cannot be taken for another:
 *
 *   product PRODUCT                               the product (TrustedComment::productText)
 *   from VERSION                                  the version it applies to
 *   to VERSION                                    the version it makes
 *
 * then one line per item, fields separated by one space, the path last:
 *
 *   folder PATH                                   a folder of the new version
 *   same MODE SIZE HASH PATH                      the installed file already holds the new bytes
 *   patch MODE SIZE HASH BASEHASH PATH            new bytes = data entry patched against the installed file
 *   whole MODE SIZE HASH PATH                     new bytes = data entry alone
 *   drop PATH                                     a file the new version no longer has (left in place)
 *
 * MODE is the octal permission bits, SIZE the decimal byte count, HASH and
 * BASEHASH are ContentHash texts. The k-th "patch" or "whole" line takes
 * its bytes from the entry "data/k" (a Zstandard frame, see ZstdPatch).
 * Every PATH is a plain relative path (PathGuard) without control
 * characters, and no path is named twice, whatever its case. A manifest
 * of the first format ("selvar-delta 1") has no naming lines: it is read
 * with empty names, which a caller that needs them refuses.
 */
class DeltaManifest {
public:
  /// Where the bytes of a file of the new version come from
  enum Source {
    Same,   ///< The installed file, unchanged
    Patch,  ///< A patch against the installed file
    Whole   ///< The delta alone
  };
  /// One file of the new version
  struct File {
    Source       source;  ///< Where its bytes come from
    FX::FXuint   mode;    ///< Permission bits
    FX::FXlong   size;    ///< Byte count
    FX::FXString hash;    ///< ContentHash of its bytes
    FX::FXString base;    ///< ContentHash of the installed file a patch applies to; empty otherwise
    FX::FXString path;    ///< Plain relative path
    FX::FXint    data;    ///< Index of its data entry; -1 for Same
  };
  /// Name of the manifest entry in the delta package
  static const FX::FXchar entryName[];
  /// Largest file a delta carries or patches: it is held in memory whole
  static const FX::FXlong maxFileSize = FX::FXlong(1) << 30;
  /// Largest manifest read
  static const FX::FXival maxManifestSize = 64 * 1024 * 1024;
public:
  /// Folders of the new version, parents before children
  std::vector<FX::FXString> folders;
  /// Files of the new version
  std::vector<File> files;
  /// Files of the old version the new one drops
  std::vector<FX::FXString> dropped;
  /// Product the delta is for; empty in a manifest of the first format
  FX::FXString product;
  /// Version the delta applies to; empty in a manifest of the first format
  FX::FXString fromVersion;
  /// Version the delta makes; empty in a manifest of the first format
  FX::FXString toVersion;
private:
  FX::FXint datas = 0;  // Data entries the files use
public:
  /// Name of the data entry at index
  static FX::FXString dataEntry(FX::FXint index);

  /// True for a path a manifest may name: plain, relative, no control character
  static bool acceptablePath(const FX::FXString& path);

  /// Add a file, giving a Patch or Whole one the next data entry
  void addFile(Source source, FX::FXuint mode, FX::FXlong size, const FX::FXString& hash, const FX::FXString& base,
               const FX::FXString& path);

  /// True when the manifest names its product and versions
  bool named() const { return !product.empty(); }

  /// Number of data entries the files use
  FX::FXint dataCount() const { return datas; }

  /// The manifest's text: the second format when named, else the first
  FX::FXString format() const;

  /// Read a manifest's text, replacing what this one holds; false, with
  /// the reason and this one emptied, for anything malformed or unsafe
  bool parse(const FX::FXchar* text, FX::FXival size, FX::FXString& reason);
};

#endif
