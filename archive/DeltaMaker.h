#ifndef SELVAR_DELTAMAKER_H
#define SELVAR_DELTAMAKER_H

#include "archive/ArchiveKind.h"

#include <fox-1.6/fx.h>

/*
 * Makes the delta package that turns an installation of one full package
 * into what the next full package installs (see DeltaManifest). Both
 * packages are read through the archive classes, ZIP or the custom format
 * by their names. An unchanged file is named only by its hash; a changed
 * one is carried as a patch against the old file when that is smaller than
 * the file alone; an added one is carried alone. The delta is a ZIP
 * archive: the "manifest" entry and the "data/k" entries.
 *
 * The manifest names the product and the two versions, which the
 * installer compares with what it asked for.
 *
 * Packages a delta cannot reproduce are refused: two entries landing on
 * the same path, a path a manifest may not name, a file above
 * DeltaManifest::maxFileSize.
 */
class DeltaMaker {
public:
  /// What a delta carries, for the vendor's report
  struct Counts {
    FX::FXint  same = 0;       ///< Files named by their hash alone
    FX::FXint  patched = 0;    ///< Files carried as patches
    FX::FXint  whole = 0;      ///< Files carried alone
    FX::FXint  dropped = 0;    ///< Files the new version drops
    FX::FXlong carried = 0;    ///< Bytes of the changed and added files, unpacked
  };
public:
  /// What a delta is for: its product, the version it applies to and the one it makes
  struct Names {
    FX::FXString product;  ///< Product (TrustedComment::productText)
    FX::FXString from;     ///< Version of oldPackage
    FX::FXString to;       ///< Version of newPackage
  };
public:
  /// Write the delta from the package oldPackage to newPackage into delta;
  /// false, with the reason in the diagnostic log, when it cannot be made
  static bool make(const FX::FXString& oldPackage, const FX::FXString& newPackage, const FX::FXString& delta,
                   ZipSuffix rule, const Names& names, Counts* counts = nullptr);
};

#endif
