#ifndef SELVAR_DELTAATTEMPT_H
#define SELVAR_DELTAATTEMPT_H

#include <fox-1.6/fx.h>

#include "app/StepWatcher.h"
#include "archive/DeltaApply.h"
#include "archive/InstallStaging.h"
#include "net/FXFTP2.h"
#include "net/PackageFetch.h"
#include "support/OwnNames.h"

#include <memory>

/*
 * The delta package an update tries before its full package. It is
 * wanted when the folder records the version installed (OwnNames::version)
 * and the update brings another: the delta of the package P from version V
 * is "P.from-V.delta" beside P on the FTP server. Fetched in the
 * package's session the way packages are (PackageFetch): downloaded into
 * the flow's own download folder, kept under a name of the flow's
 * choosing, and checked against its signature when the vendor's key is
 * set.
 * It must be the delta asked for: with the key, its trusted comment names
 * the product, the delta's file name, the installed version (from=) and
 * the version asked for; with or without the key, a manifest that names
 * its product and versions names these ones (with the key, a manifest
 * naming none is refused).
 *
 * A delta the server does not have, or one refused or not applied, is
 * given up for the rest of the run: the reason goes to the log and to the
 * watcher (fellBack) as a short key, and the flow downloads the full
 * package. Any other transfer failure (server unreachable, account or
 * certificate refused, local write) ends the run with its kind: the full
 * package would meet the same.
 */
class DeltaAttempt {
private:
  FX::FXString remote;       // Name of the delta on the server; empty when none is wanted
  FX::FXString product;      // Product the delta must name
  FX::FXString fromVersion;  // Version recorded in the installation
  FX::FXString toVersion;    // Version asked for
  FX::FXString folder;       // Download folder, ending in "/"
  FX::FXInputHandle handle;  // The delta, open from its check to its use
  bool givenUp;              // A failure ended the attempt
private:
  DeltaAttempt(const DeltaAttempt&) = delete;
  DeltaAttempt& operator=(const DeltaAttempt&) = delete;
  bool refuse(const FX::FXString& reason, const FX::FXString& detail, StepWatcher& watcher);
  bool accept(const FX::FXString& delta) const;  // logs the download; true
  FX::FXString bindingRefusal(const FX::FXString& comment) const;
  FX::FXString namesRefusal(bool keySet) const;
public:
  /// No delta wanted yet
  DeltaAttempt();

  /// Want the delta of product when the installation folder records a
  /// version other than version; the package is named package on the
  /// server and the delta goes into downloadFolder (ending in "/")
  void plan(const FX::FXString& installation, const FX::FXString& product, FX::FXint version,
            const FX::FXString& package, const FX::FXString& downloadFolder);

  /// True while the delta is wanted and has not been given up
  bool wanted() const { return !remote.empty() && !givenUp; }

  /// Download the delta (and its signature when key is not empty) and
  /// check it: NoFailure when it is ready (ready()) or was given up, else
  /// the kind of the failure that ends the run. The caller has told the
  /// watcher of the step (Delta)
  FXFTP2::Failure fetch(FXFTP2& ftp, const FX::FXString& key, StepWatcher& watcher, const PackageFetch::Wait& wait);

  /// True once fetched and not given up since
  bool ready() const;

  /// Where the downloaded delta is kept
  FX::FXString path() const { return folder + OwnNames::deltaPackage; }

  /// Name of the delta on the server
  const FX::FXString& remoteName() const { return remote; }

  /// The staging of the downloaded delta once ready(), else null
  std::unique_ptr<InstallStaging> staging() const;

  /// Give the delta up because applying it failed with result
  void fallBack(DeltaApply::Result result, StepWatcher& watcher);

  /// Short key of an application's result, as fellBack() receives it
  static FX::FXString reasonKey(DeltaApply::Result result);

  /// Close the delta, so that its folder can go (Windows deletes no open file)
  void release();

  /// Close the delta
  ~DeltaAttempt();
};

#endif
