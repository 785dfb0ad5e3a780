#include "app/InstallFlow.h"

#include <memory>

#include "archive/FXInstallTransaction.h"
#include "archive/FXUncompress.h"
#include "net/FXFTP2.h"
#include "net/UpdateServer.h"
#include "support/PackageSignature.h"
#include "support/Paths.h"
#include "support/Platform.h"
#include "support/Settings.h"

using namespace FX;

namespace {

const char undoneUpdate[] =
    "La mise à jour précédente a été interrompue.\n"
    "Elle a été annulée : la version installée avant elle est rétablie.\n\n";

const char undoneInstall[] =
    "L'installation précédente a été interrompue.\n"
    "Elle a été annulée : les fichiers qu'elle avait installés sont retirés.\n\n";

// Name of a package's signature file: the package's name followed by this.
const char signatureSuffix[] = ".minisig";

InstallFlow::Result result(InstallFlow::Outcome outcome, const FXString& message = FXString()) {
  InstallFlow::Result r;
  r.outcome = outcome;
  r.message = message;
  return r;
}

// An empty marker file, never replacing one that is there. Truncate is
// moot beside Exclusive, but the toolkit's Windows side only knows
// exclusive creation in the three-flag form.
void writeMarker(const FXString& path) {
  FXFile marker;
  if (marker.open(path, FXIO::WriteOnly | FXIO::Create | FXIO::Truncate | FXIO::Exclusive,
                  FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite)) {
    marker.close();
    FXStat::mode(path, FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite);
  }
}

// Adds owner read, write and execute to whatever the file allows already.
void allowOwner(const FXString& path) {
  if (FXStat::exists(path)) FXStat::mode(path, (FXStat::mode(path) & 0777) | FXIO::OwnerFull);
}

}  // namespace

FXString editionName(FXint flags) {
  if (flags & 0x20) return "Vendara Plus";
  if (flags & 0x10) return "Vendara";
  if (flags & 0x08) return "Donalys Plus";
  return "Donalys";
}

FXString mainExecutableName() {
  return FXString("selvar_vendara") + "_win32.exe";
}

InstallFlow::InstallFlow()
    : folder(defaultInstallFolder()), shortcutName("Logiciel Selvar"), mainExeName(mainExecutableName()),
      newInstallerName(FXString("install_selvar") + "_win32.exe.new"), systemName("win32"),
      updateMode(false), majorAllowed(false), versionMax(0), version(0), productFlags(0) {}

FXString InstallFlow::withSlash(const FXString& folder) {
  FXString slashed(folder);
  if (slashed.empty() || slashed[slashed.length() - 1] != '/') slashed.append('/');
  return slashed;
}

void InstallFlow::setInstall(const FXString& target) {
  updateMode = false;
  majorAllowed = false;
  folder = target;
}

void InstallFlow::setUpdate(const FXString& target, const FXString& name, bool major) {
  updateMode = true;
  majorAllowed = major;
  folder = target;
  shop = name;
}

// A run killed while it moved files left its journal in the folder: the
// folder is put back as it was before anything else happens.
InstallFlow::Result InstallFlow::recover() {
  switch (FXInstallTransaction::recover(folder)) {
    case FXInstallTransaction::Undone:
      return result(DONE, updateMode ? undoneUpdate : undoneInstall);
    case FXInstallTransaction::Failed:
      return result(FOLDER, "La mise à jour de SELVAR a échoué.\n\nUne mise à jour interrompue n'a pas pu être "
                            "annulée dans le dossier '" + folder + "'.\n\n");
    case FXInstallTransaction::NothingFound:
    case FXInstallTransaction::Finished:
      break;
  }
  return result(DONE);
}

InstallFlow::Result InstallFlow::checkUpdateFolder() const {
  if (updateMode && !FXStat::isDirectory(folder)) {
    return result(FOLDER, "La mise à jour de SELVAR a échoué.\n\nLe dossier '" + folder + "' n'existe pas.\n");
  }
  return result(DONE);
}

InstallFlow::Result InstallFlow::checkShop() {
  if (shop.empty()) return result(NAME_MISSING, "Vous devez saisir un nom de magasin.\n");
  if (!updateMode) {
    // Without the trailing "/", so that a file of that name counts too.
    FXString entry = folder;
    while (entry.length() > 1 && entry[entry.length() - 1] == '/') entry.trunc(entry.length() - 1);
    FXStat info;
    if (FXStat::statLink(entry, info)) {
      return result(FOLDER, "L'installation a échoué.\n\nLe dossier '" + folder +
                            "' existe déjà.\n\nRenommez ce dossier et relancez l'installation.\n");
    }
  }
  // A server that does not answer in time is not asked again: the step
  // ends within the queries' time limits.
  bool silent = false;
  rechercherServeur(shop, version, versionMax, productFlags, &silent);
  if (version == 0) version = versionMax;
  if (version == 0 || productFlags == 0) {
    return result(silent ? NETWORK : UNKNOWN_SHOP,
                  "L'installation a échoué.\n\nLe magasin '" + shop + "' est inconnu.\n\n");
  }
  return result(DONE);
}

FXString InstallFlow::shopText() const {
  FXString text = "Ce magasin utilise";
  text += " 'Selvar " + editionName(productFlags) + "' version";
  return text + " " + FXStringVal(version) + ".";
}

FXString InstallFlow::installText() const {
  return "Vous allez installer la dernière version de Selvar " + FXStringVal(version) + ".";
}

FXString InstallFlow::minorChoice() const {
  return "La mise à jour mineure\nen version " + FXStringVal(version);
}

FXString InstallFlow::majorChoice() const {
  return "La mise à jour MAJEURE\nen version " + FXStringVal(versionMax);
}

InstallFlow::Result InstallFlow::locatePackage() {
  FXString answer;
  bool silent = false;
  readFichier(version, systemName, answer, &silent);
  location = PackageLocation::parse(answer);
  packageName = location.file;
  ftpHost = location.server();
  if (location.fileUsable() && location.serverUsable()) return result(DONE);
  return result(silent ? NETWORK : UNKNOWN_SHOP,
                "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + packageName + "'.\n\n");
}

InstallFlow::Result InstallFlow::createFolder() {
  if (!updateMode && !FXDir::create(folder)) {
    return result(FOLDER, "L'installation a échoué.\n\nImpossible de créer le dossier '" + folder + "'.\n");
  }
  return result(DONE);
}

// Removes exactly the package file; the name is not a pattern, so a name
// with wildcard characters cannot take other files with it.
void InstallFlow::removePackage() {
  if (location.fileUsable()) deleteOneFile(folder + location.file);
}

// Polls a requested transfer until it ends or the watcher stops; true
// when it completed. With progress, the watcher hears of the bytes received.
bool InstallFlow::waitForTransfer(FXFTP2& ftp, StepWatcher& watcher, bool progress) {
  FXint attempt = 1;
  while (ftp.isPending() && !watcher.stopped()) {
    watcher.idle();
    sleepMs(50);
    if (progress) watcher.progress(StepWatcher::STEP_DOWNLOAD, ftp.getDone(), ftp.getTotal());
    if (ftp.getAttempt() > attempt) {
      attempt = ftp.getAttempt();
      watcher.retrying(StepWatcher::STEP_DOWNLOAD, attempt, FXFTP2::maxAttempts);
    }
  }
  return !ftp.isPending() && ftp.getSuccess();
}

// Checks the downloaded package against its downloaded signature; the
// reason it is refused, or empty when it holds. The signature is deleted
// either way, a refused package too.
FXString InstallFlow::signatureRefusal(const FXString& key) {
  const FXString package = folder + packageName;
  const PackageSignature::Status status = PackageSignature::verify(key, package, package + signatureSuffix);
  deleteOneFile(package + signatureSuffix);
  if (status == PackageSignature::Verified) return FXString();
  removePackage();
  switch (status) {
    case PackageSignature::KeyInvalid:
      return "La clé de signature des paquets (réglage packageKey) n'est pas valide.";
    case PackageSignature::SignatureMissing:
      return "La signature '" + packageName + signatureSuffix + "' est introuvable sur le serveur.";
    case PackageSignature::KeyMismatch:
      return "Le paquet '" + packageName + "' est signé avec une autre clé que celle de l'éditeur.";
    case PackageSignature::PackageUnreadable:
      return "Impossible de lire le paquet '" + packageName + "' pour vérifier sa signature.";
    default:
      return "La signature du paquet '" + packageName + "' n'est pas valide : le paquet a pu être modifié.";
  }
}

InstallFlow::Result InstallFlow::download(StepWatcher& watcher) {
  // What an earlier, killed run left of the package stays: the client
  // resumes it when its note still matches the server's file, and starts
  // it again otherwise.
  const FXString localFolder = folder.left(folder.length() - 1);
  watcher.started(StepWatcher::STEP_DOWNLOAD, "Téléchargement en cours");
  // With the vendor's key set, a package is unpacked only once its signature holds.
  FXString key = Settings::packageKey();
  key.trim();
  bool success = false;
  FXString refusal;
  // The server's answer names the file and the host: neither is used unless sound.
  if (location.fileUsable() && location.serverUsable()) {
    std::unique_ptr<FXFTP2> ftp(new FXFTP2(nullptr, ftpHost, Settings::ftpUser(), Settings::ftpPassword()));
    ftp->download("", localFolder, packageName);
    success = waitForTransfer(*ftp, watcher, true);
    // Its signature lies beside it on the server. What a failed transfer
    // left of it is no signature at all.
    if (success && !key.empty() && !watcher.stopped()) {
      const FXString signature = folder + packageName + signatureSuffix;
      deleteOneFile(signature);
      if (!ftp->download("", localFolder, packageName + signatureSuffix) ||
          !waitForTransfer(*ftp, watcher, false)) {
        deleteOneFile(signature);
      }
      if (!watcher.stopped()) {
        watcher.started(StepWatcher::STEP_SIGNATURE, "Vérification de la signature");
        watcher.idle();
        refusal = signatureRefusal(key);
      }
    }
  }
  if (watcher.stopped()) return result(STOPPED);
  if (!refusal.empty()) {
    return result(SIGNATURE, "L'installation de SELVAR a échoué.\n\n" + refusal +
                             "\n\nLe paquet a été supprimé, rien n'a été installé.\n");
  }
  if (success) return result(DONE);
  return result(NETWORK, "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + packageName + "'.\n\n");
}

InstallFlow::Result InstallFlow::extract(StepWatcher& watcher) {
  std::unique_ptr<FXUncompress> extraction(new FXUncompress(folder + packageName, folder));
  watcher.started(StepWatcher::STEP_EXTRACTION, "Extraction en cours");
  while (extraction->running() && !watcher.stopped()) {
    watcher.progress(StepWatcher::STEP_EXTRACTION, extraction->getDone(), extraction->getTotal());
    watcher.idle();
    sleepMs(50);
  }
  watcher.progress(StepWatcher::STEP_EXTRACTION, extraction->getDone(), extraction->getTotal());
  // The destructor waits for the thread when the watcher cut the polling short.
  const FXString error = extraction->running() ? FXString() : extraction->getError();
  extraction.reset();
  if (watcher.stopped()) return result(STOPPED);
  if (!error.empty()) {
    return result(PACKAGE,
                  "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + packageName + "'.\n\n" + error);
  }
  allowOwner(folder + mainExeName);
  allowOwner(folder + newInstallerName);
  if (updateMode) {
    writeMarker(folder + "installer_u");
    return result(DONE, "La mise à jour de SELVAR est terminée correctement.");
  }
  writeMarker(folder + "installer_i");
  // Without its trailing "/": the shortcut puts its own between folder and names.
  createShortcut(folder.left(folder.length() - 1), mainExecutableName(), shortcutName);
  return result(DONE, "L'installation de SELVAR est terminée correctement.\n\n"
                      "Un raccourci est créé sur le bureau.");
}
