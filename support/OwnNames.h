#ifndef SELVAR_OWNNAMES_H
#define SELVAR_OWNNAMES_H

#include <fox-1.6/fx.h>

/*
 * The names the installer writes into an installation folder, in one
 * place: the files and folders it keeps at the folder's top, the two
 * markers it leaves for the installed program, and the names of the
 * package it downloads.
 *
 * A package may not bring a file or folder under a name the installer
 * keeps at the top (isOwnName): it would take the place of the journal,
 * the lock or a work folder. Every folder of the installer's starts with
 * reservedPrefix, so that the next one needs no change here; the markers
 * are the installed program's to read, not the installer's to keep.
 */
class OwnNames {
public:
  /// Journal of a transaction under way (FXInstallJournal)
  static constexpr const FX::FXchar journal[] = "installer_journal";

  /// The lock a run holds on the folder, where the system needs a file for it
  static constexpr const FX::FXchar lock[] = "installer_lock";

  /// The version installed, as the last run recorded it
  static constexpr const FX::FXchar version[] = "installer_version";

  /// Start of every folder name of the installer's own
  static constexpr const FX::FXchar reservedPrefix[] = ".selvar-";

  /// Work folder of a transaction: staging, backup, list of moves
  static constexpr const FX::FXchar work[] = ".selvar-update";

  /// Folder the package and its signature are downloaded into
  static constexpr const FX::FXchar download[] = ".selvar-download";

  /// Start of the names a folder others may write is set aside under, a number following
  static constexpr const FX::FXchar asidePrefix[] = ".selvar-ecarte-";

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

  /// True when name, at the top of the installation folder, is one the
  /// installer keeps there (in any case, as Windows sees names)
  static bool isOwnName(const FX::FXString& name);
};

#endif
