#ifndef SELVAR_OWNNAMES_H
#define SELVAR_OWNNAMES_H

#include <fox-1.6/fx.h>

/*
 * The names the installer writes into an installation folder, in one
 * place.
 *
 * Everything it keeps lies in one hidden state folder at the folder's top:
 * the journal and work folder of a transaction, the download folder, the
 * version installed. The shop's folder holds only the program's files and
 * the two markers, which are the installed program's to read. The paths
 * below are relative to the installation folder.
 *
 * The one exception is the lock on Windows (lock): a file the system
 * deletes when the run ends, at the top where installers before the state
 * folder take it too, so that an older installer and this one never work
 * in the same folder at once.
 *
 * Installers before the state folder kept their names at the top (the
 * legacy names): the version they recorded is read and replaced, the run
 * they left half-way finished or undone, their download folder removed.
 *
 * A package may not bring a file or folder under a name the installer
 * keeps, or kept, at the top (isOwnName).
 */
class OwnNames {
public:
  /// The state folder, owner-only
  static constexpr const FX::FXchar state[] = ".selvar";

  /// Journal of a transaction under way (InstallJournal)
  static constexpr const FX::FXchar journal[] = ".selvar/journal";

  /// Work folder of a transaction: staging, backup, list of moves
  static constexpr const FX::FXchar work[] = ".selvar/update";

  /// Folder the package and its signature are downloaded into
  static constexpr const FX::FXchar download[] = ".selvar/download";

  /// The version installed, as the last run recorded it
  static constexpr const FX::FXchar version[] = ".selvar/version";

  /// The lock a run holds on the folder, where the system needs a file for it
  static constexpr const FX::FXchar lock[] = "installer_lock";

  /// Start of the names a folder others may write is set aside under, a number following
  static constexpr const FX::FXchar asidePrefix[] = ".selvar-ecarte-";

  /// Journal of an installer before the state folder
  static constexpr const FX::FXchar legacyJournal[] = "installer_journal";

  /// Work folder of an installer before the state folder
  static constexpr const FX::FXchar legacyWork[] = ".selvar-update";

  /// Download folder of an installer before the state folder
  static constexpr const FX::FXchar legacyDownload[] = ".selvar-download";

  /// Version record of an installer before the state folder
  static constexpr const FX::FXchar legacyVersion[] = "installer_version";

  /// Start of every other top name of the installer's own, older ones included
  static constexpr const FX::FXchar reservedPrefix[] = ".selvar-";

  /// Marker left after a fresh installation, for the installed program
  static constexpr const FX::FXchar freshMarker[] = "installer_i";

  /// Marker left after an update, for the installed program
  static constexpr const FX::FXchar updateMarker[] = "installer_u";

  /// The downloaded package in the download folder, when a ZIP
  static constexpr const FX::FXchar zipPackage[] = "paquet.zip";

  /// The downloaded package in the download folder, in the vendor's format
  static constexpr const FX::FXchar ownPackage[] = "paquet.sva";

  /// The downloaded delta in the download folder
  static constexpr const FX::FXchar deltaPackage[] = "paquet.delta";

  /// The name of path (one of the paths in the state folder) inside the state folder
  static const FX::FXchar* inState(const FX::FXchar* path);

  /// True when name, at the top of the installation folder, is one the
  /// installer keeps there or kept there before (in any case, as Windows
  /// sees names)
  static bool isOwnName(const FX::FXString& name);
};

#endif
