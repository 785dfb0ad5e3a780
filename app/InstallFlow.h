#ifndef SELVAR_INSTALLFLOW_H
#define SELVAR_INSTALLFLOW_H

#include <fox-1.6/fx.h>

#include "app/DeltaAttempt.h"
#include "app/StepWatcher.h"
#include "net/FXFTP2.h"
#include "net/PackageFetch.h"
#include "net/PackageLocation.h"
#include "net/TransferFile.h"

/*
 * The installer's steps without any widget, so that the wizard and the
 * unattended run drive the same code: the checks on the shop and the
 * folder, the update-server queries, the download with its signature
 * check, the extraction, the marker file and the shortcut.
 *
 * A front end sets the mode (setInstall or setUpdate) and the shop, then
 * calls the steps in order: prepare (checkFolder, lock, recover: what
 * every run does before it asks anything), checkShop, chooseMajor when the
 * major update is wanted, locatePackage, createFolder, download, extract.
 * The front ends differ on purpose between them: the unattended run checks
 * that the folder of an update is there and never asks about a downgrade;
 * the wizard asks for the licence before createFolder. Each
 * step returns a Result: Done, or the kind of failure with the French text
 * the user is shown. The long steps poll their worker every 50 ms and
 * report to a StepWatcher meanwhile. Everything runs on the caller's
 * thread.
 *
 * The installation folder is spelt once, when it is given
 * (installFolderPath): every step appends names to it as it is.
 *
 * The package is downloaded into the folder OwnNames::download that the
 * flow makes, owner-only, in the installer's state folder inside the
 * installation folder (InstallJournal::makeState), and stored there
 * under a name of the flow's choosing (packagePath): the name the server
 * gives is used on the FTP side only, so it can never take the place of an
 * installed file.
 *
 * The download account goes only to a server the installer trusts
 * (PackageLocation::accountAllowed); any other ends the run as a network
 * failure naming the ftpHosts setting. A failed transfer keeps its kind: a
 * refused account or certificate is a network failure naming the settings
 * to check, a missing file says so, a file that cannot be written in the
 * download folder is a folder failure. A package in a format that cannot
 * check its own bytes (not a ZIP) is never resumed unless the vendor's key
 * will check it; a resumed ZIP that fails its checks at extraction is
 * downloaded once more, whole, and unpacked again.
 *
 * An update of a folder that records its installed version first tries
 * the delta package from that version (DeltaAttempt): download takes it
 * instead of the package, and extract applies it. Whatever fails before
 * the commit, the package itself is downloaded and unpacked in the same
 * run, as without a delta; every successful run records the version.
 *
 * With the vendor's key set, the package's (or delta's) trusted comment
 * must name this product, the file asked for and the version asked for
 * (TrustedComment); the version recorded is the one it vouches for. A
 * delta container is never unpacked as a package, with or without key.
 * An update never goes below the recorded version unless asked to
 * (checkDowngrade).
 *
 * One run at a time per folder: lock (or createFolder, for a folder it
 * makes) takes the folder's exclusive lock, held until the flow is
 * destroyed; a second run of the same folder stops at once with Busy.
 */
class InstallFlow {
public:
  /// Kinds of outcome of a step
  enum Outcome {
    Done,         ///< The step succeeded
    NameMissing,  ///< No shop name was given
    UnknownShop,  ///< The server knows no such shop, or no usable package for its version
    Network,      ///< The update server did not answer, or the package could not be downloaded
    Package,      ///< The package could not be read or unpacked; the folder is as it was
    Folder,       ///< The folder exists already, cannot be made, or an interrupted run could not be undone
    Signature,    ///< The package's signature was refused; the package is deleted
    Stopped,      ///< The watcher gave the step up before its end
    Busy,         ///< Another run works in the folder; nothing was touched
    BadFolder,    ///< The folder is blank, a file system's root or the home folder
    Downgrade     ///< The update would install a version below the recorded one, which was not asked for
  };

  /// Outcome of a step with the text for the user (empty when there is nothing to say)
  struct Result {
    Outcome outcome;        ///< What happened
    FX::FXString message;   ///< French text for the user
    /// True when the step succeeded
    bool done() const { return outcome == Done; }
  };
private:
  FX::FXString shop;              // Shop name as the server knows it
  FX::FXString folder;            // Installation folder, ending in "/"
  FX::FXString shortcutName;      // Name of the desktop shortcut
  FX::FXString mainExeName;       // Executable of the installed program
  FX::FXString newInstallerName;  // New installer shipped in the package
  FX::FXString systemName;        // Target system sent to the server
  bool updateMode;                // An update of an installed folder
  bool majorAllowed;              // The major update may be chosen
  FX::FXint versionMax;           // Latest version offered to the shop
  FX::FXint version;              // Version to install
  FX::FXint productFlags;         // Edition flags of the shop
  PackageLocation location;       // Where the server says the package lies
  FX::FXival lockHandle;          // The folder's lock while held
  bool locked;                    // The folder's lock is held
  bool downloadMade;              // This flow made the download folder
  FX::FXInputHandle packageHandle;  // The downloaded package, open from its check to the end
  bool packageResumed;            // The package's download joined bytes of more than one try or run
  FX::FXString vouched;           // Version the package's signature vouches for; empty without a key
  DeltaAttempt delta;             // The delta package an update tries first
private:
  InstallFlow(const InstallFlow&) = delete;
  InstallFlow& operator=(const InstallFlow&) = delete;
  Result takeLock();
  static Result setAside(const FX::FXString& path, const FX::FXString& aside);
  bool waitForTransfer(FXFTP2& ftp, StepWatcher& watcher, PackageFetch::Phase phase, StepWatcher::Step step);
  Result transferFailure(FXFTP2::Failure kind, const FX::FXString& name) const;
  Result unpack(StepWatcher& watcher, bool& notApplied);
  FX::FXString signatureRefusal(PackageSignature::Status status) const;
  Result trustHost() const;
  bool zipPackage() const;
  FX::FXString bindingRefusal(const FX::FXString& comment);
  FX::FXint installedVersion() const;
public:
  /// A fresh installation into the default folder, nothing asked yet
  InstallFlow();

  /// A fresh installation into the folder
  void setInstall(const FX::FXString& folder);

  /// An update of the folder for the shop; major allows the major update
  void setUpdate(const FX::FXString& folder, const FX::FXString& shop, bool major);

  /// Change the shop name (the wizard's field)
  void setShop(const FX::FXString& name) { shop = name; }

  /// Change the installation folder (the wizard's field)
  void setFolder(const FX::FXString& target);

  /// Change the shortcut's name (the wizard translates it)
  void setShortcutName(const FX::FXString& name) { shortcutName = name; }

  /// Refuse a folder no installation may go to: blank, the root of a file
  /// system or the home folder (BadFolder)
  Result checkFolder() const;

  /// Take the folder's exclusive lock when the folder exists: Busy when
  /// another run holds it, Folder when it cannot be taken
  Result lock();

  /// Finish or undo a run of the folder that was killed: Done with a notice
  /// when one was undone (empty when none was found), Folder when it stays
  Result recover();

  /// What every run does first, in this order: checkFolder, lock, recover;
  /// the first failure, or recover's result
  Result prepare();

  /// For an update, check that the folder is there: without it the
  /// download would fail as if the network had (the wizard does not ask)
  Result checkUpdateFolder() const;

  /// Check the name and the folder, then ask the server for the shop's
  /// versions and edition: Done when the shop is known
  Result checkShop();

  /// Install the latest version instead of the shop's current one
  void chooseMajor() { version = versionMax; }

  /// True when the update would install a version below the one the
  /// folder records (OwnNames::version)
  bool isDowngrade() const;

  /// The wizard's question before an update to a version below the recorded one
  FX::FXString downgradeQuestion() const;

  /// Refuse an update to a version below the recorded one unless allowed:
  /// Downgrade with the text saying so, Done otherwise
  Result checkDowngrade(bool allowed) const;

  /// Ask the server where the package of the version lies: Done when the
  /// answer names a usable host and file, else what the download would meet
  Result locatePackage();

  /// True when the licence is to be accepted before the download
  bool licenceShown() const { return !updateMode || majorAllowed; }

  /// Make the folder of a fresh installation and lock it (nothing to do for an update)
  Result createFolder();

  /// Download the package (and its signature when the vendor's key is set,
  /// then check it); Done when the package is there to be unpacked
  Result download(StepWatcher& watcher);

  /// Unpack the package, then leave the marker and, after a fresh
  /// installation, the shortcut: Done with the success text
  Result extract(StepWatcher& watcher);

  /// Delete the download folder this flow made, with the package in it
  void removePackage();

  /// Folder the package is downloaded into, ending in "/"
  FX::FXString downloadFolder() const;

  /// Where the downloaded package is kept until the end of the run
  FX::FXString packagePath() const;

  /// The shop's edition and current version
  FX::FXString shopText() const;

  /// The version the download will bring
  FX::FXString installText() const;

  /// Text of the minor-update choice
  FX::FXString minorChoice() const;

  /// Text of the major-update choice
  FX::FXString majorChoice() const;

  /// Installation folder, ending in "/"
  const FX::FXString& getFolder() const { return folder; }

  /// Package file name, empty until located
  const FX::FXString& getPackageName() const { return location.file; }

  /// Where the server said the package lies, empty until located
  const PackageLocation& getLocation() const { return location; }

  /// True for an update
  bool isUpdate() const { return updateMode; }

  /// True when the update may install the latest version instead of the current one
  bool isMajorAllowed() const { return majorAllowed; }

  /// Edition flags of the shop, 0 until the server told them
  FX::FXint getProductFlags() const { return productFlags; }

  /// Version to install
  FX::FXint getVersion() const { return version; }

  /// Latest version offered
  FX::FXint getVersionMax() const { return versionMax; }

  /// Product name a signed package's trusted comment must give: "selvar-"
  /// and the system the packages are asked for
  FX::FXString productName() const;

  /// Release the folder's lock
  ~InstallFlow();
};

/// Display name of the edition given by the server's edition flags
FX::FXString editionName(FX::FXint flags);

/// File name of the installed program's executable
FX::FXString mainExecutableName();

#endif
