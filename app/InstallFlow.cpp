#include "app/InstallFlow.h"

#include <memory>

#include "archive/ArchiveKind.h"
#include "archive/FXDeltaApply.h"
#include "archive/FXInstallTransaction.h"
#include "archive/FXUncompress.h"
#include "archive/PackageStaging.h"
#include "net/FXFTP2.h"
#include "net/UpdateServer.h"
#include "support/Log.h"
#include "support/PackageSignature.h"
#include "support/Paths.h"
#include "support/Platform.h"
#include "support/Settings.h"
#include "support/TrustedComment.h"

using namespace FX;

namespace {

const char undoneUpdate[] =
    "La mise à jour précédente a été interrompue.\n"
    "Elle a été annulée : la version installée avant elle est rétablie.\n\n";

const char undoneInstall[] =
    "L'installation précédente a été interrompue.\n"
    "Elle a été annulée : les fichiers qu'elle avait installés sont retirés.\n\n";

// Empty files a run leaves in the folder, for the installed program.
const char freshMarker[] = "installer_i";
const char updateMarker[] = "installer_u";

// The download folder inside the installation folder: one of the names a
// package may not hold (FXInstallJournal::isOwnName).
const char downloadName[] = ".selvar-download";

InstallFlow::Result result(InstallFlow::Outcome outcome, const FXString& message = FXString()) {
  InstallFlow::Result r;
  r.outcome = outcome;
  r.message = message;
  return r;
}

// Adds owner read, write and execute to whatever the regular file allows
// already; a link in its place is left alone, its target never changed.
void allowOwner(const FXString& path) {
  if (entryKind(path) == EntryKind::File) setModeNoFollow(path, (FXStat::mode(path) & 0777) | FXIO::OwnerFull);
}

// The folder without its trailing separators, "\\" as "/".
FXString bareFolder(const FXString& folder) {
  FXString bare = folder;
  bare.substitute('\\', '/');
  bare.trim();
  while (!bare.empty() && bare[bare.length() - 1] == '/') bare.trunc(bare.length() - 1);
  return bare;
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
      updateMode(false), majorAllowed(false), versionMax(0), version(0), productFlags(0), lockHandle(-1),
      locked(false), downloadMade(false), packageHandle(noFileHandle()), packageResumed(false) {}

InstallFlow::~InstallFlow() {
  closeHandle(packageHandle);
  if (locked) unlockFolder(lockHandle);
}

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

// An update writes and deletes below its folder: given a blank path, "/",
// a drive or the home folder, it would do so across the whole disk.
InstallFlow::Result InstallFlow::checkFolder() const {
  const FXString bare = bareFolder(folder);
  const FXString home = bareFolder(FXSystem::getHomeDirectory());
  const bool drive = bare.length() == 2 && bare[1] == ':';
  // What the name designates counts, not its spelling: "/.", "/tmp/.." and
  // the home folder with a "/." are these folders all the same.
  const bool designated = fileSystemRoot(folder) || (!home.empty() && sameEntry(folder, home));
  if (bare.empty() || drive || (!home.empty() && comparecase(bare, home) == 0) || designated) {
    return result(BAD_FOLDER, "Le dossier '" + folder + "' ne peut pas être un dossier d'installation.\n"
                              "Indiquez le dossier du logiciel Selvar.\n");
  }
  return result(DONE);
}

InstallFlow::Result InstallFlow::takeLock() {
  if (locked) return result(DONE);
  switch (lockFolder(folder, lockHandle)) {
    case LockStatus::Locked:
      locked = true;
      return result(DONE);
    case LockStatus::Busy:
      return result(BUSY, "Une autre installation est en cours dans ce dossier.\n");
    case LockStatus::Failed:
      break;
  }
  return result(FOLDER, "L'installation de SELVAR a échoué.\n\nImpossible de réserver le dossier '" + folder + "'.\n");
}

// Before the recovery: a second run would take the first one's live
// journal for an interrupted run and undo it underneath.
InstallFlow::Result InstallFlow::lock() {
  if (entryKind(folder) == EntryKind::Missing) return result(DONE);
  if (writableByOthers(folder)) {
    logMessage("Attention : d'autres utilisateurs peuvent modifier le dossier d'installation '" + folder +
               "' ; seuls son propriétaire, les administrateurs et le système devraient pouvoir y écrire.");
  }
  return takeLock();
}

// A run killed while it moved files left its journal in the folder: the
// folder is put back as it was before anything else happens.
InstallFlow::Result InstallFlow::recover() {
  FXString placed;
  switch (FXInstallTransaction::recover(folder, &placed)) {
    case FXInstallTransaction::Refused:
      return result(FOLDER, "La mise à jour de SELVAR a échoué.\n\nLe dossier '" + folder +
                            "' contient des fichiers de travail que l'installateur n'a pas écrits.\n"
                            "Rien n'a été modifié. Faites appel à votre partenaire Selvar.\n\n");
    case FXInstallTransaction::Undone:
      return result(DONE, updateMode ? undoneUpdate : undoneInstall);
    case FXInstallTransaction::Failed:
      return result(FOLDER, "La mise à jour de SELVAR a échoué.\n\nUne mise à jour interrompue n'a pas pu être "
                            "annulée dans le dossier '" + folder + "'.\n\n");
    case FXInstallTransaction::Finished:
      // Its files and marker were in place: what came after them is done now.
      // A shortcut that cannot be made is in the log; the folder is whole.
      if (placed == freshMarker) {
        createShortcut(folder.left(folder.length() - 1), mainExecutableName(), shortcutName);
      }
      break;
    case FXInstallTransaction::NothingFound:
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
  const ServerReply asked = rechercherServeur(shop, version, versionMax, productFlags);
  if (version == 0) version = versionMax;
  if (version == 0 || productFlags == 0) {
    return result(asked.grade == ServerReply::SILENT ? NETWORK : UNKNOWN_SHOP,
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

FXString InstallFlow::productName() const {
  return "selvar-" + systemName;
}

// The version the folder records, or 0 when it records none the installer wrote.
FXint InstallFlow::installedVersion() const {
  const FXString recorded = FXInstallTransaction::installedVersion(folder);
  return TrustedComment::versionText(recorded) ? FXIntVal(recorded) : 0;
}

bool InstallFlow::isDowngrade() const {
  return updateMode && version > 0 && version < installedVersion();
}

FXString InstallFlow::downgradeQuestion() const {
  return "Le serveur propose la version " + FXStringVal(version) + ", plus ancienne que la version " +
         FXStringVal(installedVersion()) + " installée.\n\nVoulez-vous vraiment revenir à la version " +
         FXStringVal(version) + " ?";
}

// The server's answer is plain HTTP: a version below the installed one is
// installed only when someone asked for it knowingly.
InstallFlow::Result InstallFlow::checkDowngrade(bool allowed) const {
  if (!isDowngrade() || allowed) return result(DONE);
  return result(DOWNGRADE, "La mise à jour de SELVAR a été refusée.\n\nLe serveur propose la version " +
                               FXStringVal(version) + ", plus ancienne que la version " +
                               FXStringVal(installedVersion()) + " installée dans '" + folder +
                               "'.\nRien n'a été modifié. Un retour à une version antérieure doit être "
                               "demandé explicitement.\n");
}

InstallFlow::Result InstallFlow::locatePackage() {
  FXString answer;
  const ServerReply asked = readFichier(version, systemName, answer);
  location = PackageLocation::parse(answer);
  if (updateMode) delta.plan(folder, productName(), version, location.file, downloadFolder());
  if (location.fileUsable() && location.serverUsable()) return trustHost();
  return result(asked.grade == ServerReply::SILENT ? NETWORK : UNKNOWN_SHOP,
                "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + location.file + "'.\n\n");
}

// A ZIP checks its own bytes (CRC); the vendor's format does not.
bool InstallFlow::zipPackage() const {
  return archiveKindOf(location.file, ZipSuffix::LowerCase) == ArchiveKind::Zip;
}

// DONE when the download account may go to the server the answer names.
InstallFlow::Result InstallFlow::trustHost() const {
  if (location.accountAllowed()) return result(DONE);
  const FXString message = "Le serveur de téléchargement '" + location.server() +
                           "' n'est pas un serveur de confiance : le compte de téléchargement ne lui est pas "
                           "envoyé.\nSi c'est bien le serveur de l'éditeur, ajoutez-le au réglage ftpHosts.";
  logMessage(message);
  return result(NETWORK, "L'installation de SELVAR a échoué.\n\n" + message + "\n\n");
}

InstallFlow::Result InstallFlow::createFolder() {
  if (updateMode) return result(DONE);
  if (!makeInstallFolder(folder)) {
    return result(FOLDER, "L'installation a échoué.\n\nImpossible de créer le dossier '" + folder + "'.\n");
  }
  return takeLock();
}

FXString InstallFlow::downloadFolder() const {
  return folder + downloadName + "/";
}

// The format follows the server's name, as the extraction decides it by
// the last three letters; the name itself is the flow's.
FXString InstallFlow::packagePath() const {
  return downloadFolder() + (archiveKindOf(location.file, ZipSuffix::LowerCase) == ArchiveKind::Zip ? "paquet.zip"
                                                                                                  : "paquet.sva");
}

// Removes what this flow downloaded and nothing else: never a file the
// server's name might designate, nor another run's download.
void InstallFlow::removePackage() {
  closeHandle(packageHandle);
  packageHandle = noFileHandle();
  delta.release();
  if (!downloadMade) return;
  FXInstallJournal::removeTree(folder + downloadName);
  downloadMade = false;
}

// Polls a requested transfer until it ends or the watcher stops; true
// when it completed. With progress, the watcher hears of the bytes received.
bool InstallFlow::waitForTransfer(FXFTP2& ftp, StepWatcher& watcher, bool progress, StepWatcher::Step step) {
  FXint attempt = 1;
  while (ftp.isPending() && !watcher.stopped()) {
    watcher.idle();
    sleepMs(50);
    if (progress) watcher.progress(step, ftp.getDone(), ftp.getTotal());
    if (ftp.getAttempt() > attempt) {
      attempt = ftp.getAttempt();
      watcher.retrying(step, attempt, FXFTP2::maxAttempts);
    }
  }
  return !ftp.isPending() && ftp.getSuccess();
}

// Checks the downloaded package against its downloaded signature; the
// reason it is refused, or empty when it holds. The signature is deleted
// either way, a refused package too.
FXString InstallFlow::signatureRefusal(const FXString& key, const TransferFile& signature) {
  const FXString& packageName = location.file;
  // Through the open package: the bytes checked are the bytes unpacked.
  FXString comment;
  const PackageSignature::Status status =
      PackageSignature::verifyHandle(key, packageHandle, packagePath(), signature.localPath(), &comment);
  deleteOneFile(signature.localPath());
  if (status == PackageSignature::Verified) {
    const FXString binding = bindingRefusal(comment);
    if (binding.empty()) return FXString();
    removePackage();
    return binding;
  }
  removePackage();
  switch (status) {
    case PackageSignature::KeyInvalid:
      return "La clé de signature des paquets (réglage packageKey) n'est pas valide.";
    case PackageSignature::SignatureMissing:
      return "La signature '" + signature.name + "' est introuvable sur le serveur.";
    case PackageSignature::KeyMismatch:
      return "Le paquet '" + packageName + "' est signé avec une autre clé que celle de l'éditeur.";
    case PackageSignature::PackageUnreadable:
      return "Impossible de lire le paquet '" + packageName + "' pour vérifier sa signature.";
    default:
      return "La signature du paquet '" + packageName + "' n'est pas valide : le paquet a pu être modifié.";
  }
}

// A validly signed file is only the vendor's: its trusted comment must say
// it is the package asked for, else another of the vendor's packages (an
// older version, a delta) could be served under this one's name. Empty
// when it agrees, and the version it vouches for is kept.
FXString InstallFlow::bindingRefusal(const FXString& comment) {
  TrustedComment says;
  FXString reason;
  const bool read = says.parse(comment, reason);
  if (read && !says.isDelta() && says.product == productName() && says.file == location.file &&
      says.version == FXStringVal(version)) {
    vouched = says.version;
    return FXString();
  }
  logMessage("InstallFlow::download : '" + location.file + "' refused, trusted comment '" + comment + "'" +
             (read ? FXString() : " (" + reason + ")"));
  return "La signature du paquet '" + location.file + "' ne le désigne pas comme le paquet demandé (" +
         productName() + ", version " + FXStringVal(version) + ") : elle atteste « " + comment + " ».";
}

InstallFlow::Result InstallFlow::download(StepWatcher& watcher) {
  vouched.clear();
  // Under the folder's lock, what is there was left by an earlier run. A
  // download folder of this installer's own is kept: the client resumes the
  // package in it when its note still matches the server's file, and starts
  // it again otherwise. Anything else in its place goes first.
  removePackage();
  const FXString localFolder = folder + downloadName;
  if (entryKind(localFolder) != EntryKind::Folder || !ownedPrivately(localFolder)) {
    // Another user's folder is never walked: it is set aside, and the run stops.
    FXString aside;
    if (FXInstallJournal::removeTree(localFolder, &aside) == FXInstallJournal::SetAside) {
      return result(FOLDER, "L'installation de SELVAR a échoué.\n\nLe dossier '" + localFolder +
                                "' peut être modifié par un autre utilisateur : il a été mis de côté sous le nom '" +
                                folder + aside + "'.\nFaites appel à votre partenaire Selvar.\n");
    }
    if (!makePrivateFolder(downloadFolder())) {
      return result(FOLDER, "L'installation de SELVAR a échoué.\n\nImpossible de créer le dossier '" +
                                downloadFolder() + "'.\n");
    }
  }
  downloadMade = true;
  const bool deltaWanted = delta.wanted();
  watcher.started(deltaWanted ? StepWatcher::STEP_DELTA : StepWatcher::STEP_DOWNLOAD, "Téléchargement en cours");
  // With the vendor's key set, a package is unpacked only once its signature holds.
  FXString key = Settings::packageKey();
  key.trim();
  bool success = false;
  FXString refusal;
  // The server's answer names the file and the host: neither is used unless sound.
  if (location.fileUsable() && location.serverUsable()) {
    const Result trust = trustHost();
    if (!trust.done()) return trust;
    // Relative to the account's start folder; received under the server's
    // name, then kept under the flow's.
    const TransferFile package("", downloadFolder(), location.file);
    std::unique_ptr<FXFTP2> ftp(new FXFTP2(nullptr, location.server(), Settings::ftpUser(), Settings::ftpPassword()));
    if (deltaWanted) {
      const bool fetched = delta.fetch(*ftp, key, watcher, [this, &watcher](FXFTP2& transfer) {
        return waitForTransfer(transfer, watcher, true, StepWatcher::STEP_DELTA);
      });
      if (watcher.stopped()) return result(STOPPED);
      if (fetched) return result(DONE);
      // The package's own download, its progress from the start.
      watcher.started(StepWatcher::STEP_DOWNLOAD, "Téléchargement en cours");
    }
    // Bytes of two files joined would go unnoticed in a format without checksums, unless signed.
    const bool checked = !key.empty() || zipPackage();
    ftp->download(package, checked ? FXFTP2::RESUME_ALLOWED : FXFTP2::RESUME_NEVER);
    success = waitForTransfer(*ftp, watcher, true);
    packageResumed = ftp->wasResumed();
    if (success && package.localPath() != packagePath()) success = FXFile::rename(package.localPath(), packagePath());
    // Open from now on: the extraction reads what the signature check read.
    success = success && openReadOnly(packagePath(), packageHandle);
    // Its signature lies beside it on the server. What a failed transfer
    // left of it is no signature at all.
    if (success && !key.empty() && !watcher.stopped()) {
      // No larger than the check reads, and within the small files' time limit.
      const TransferFile signature =
          package.withSuffix(PackageSignature::suffix).limitedTo(PackageSignature::maxSignatureSize);
      deleteOneFile(signature.localPath());
      if (!ftp->download(signature) || !waitForTransfer(*ftp, watcher, false)) deleteOneFile(signature.localPath());
      if (!watcher.stopped()) {
        watcher.started(StepWatcher::STEP_SIGNATURE, "Vérification de la signature");
        watcher.idle();
        refusal = signatureRefusal(key, signature);
      }
    }
  }
  if (watcher.stopped()) return result(STOPPED);
  if (!refusal.empty()) {
    return result(SIGNATURE, "L'installation de SELVAR a échoué.\n\n" + refusal +
                             "\n\nLe paquet a été supprimé, rien n'a été installé.\n");
  }
  // Its manifest and data entries are no files of the program: a delta
  // served in the package's place is never unpacked into the folder.
  if (success && archiveKindOf(location.file, ZipSuffix::LowerCase) == ArchiveKind::Zip &&
      FXDeltaApply::isDelta(packageHandle)) {
    removePackage();
    return result(PACKAGE, "L'installation de SELVAR a échoué.\n\nLe fichier '" + location.file +
                               "' est un paquet de différences (delta), pas un paquet complet.\n"
                               "Il a été supprimé, rien n'a été installé.\n");
  }
  if (success) return result(DONE);
  return result(NETWORK,
                "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + location.file + "'.\n\n");
}

InstallFlow::Result InstallFlow::extract(StepWatcher& watcher) {
  bool notApplied = false;
  if (delta.ready()) {
    const Result applied = unpack(watcher, notApplied);
    if (!notApplied) return applied;
    // Nothing was changed: the package itself, in the same run.
    const Result fetched = download(watcher);
    if (!fetched.done()) return fetched;
  }
  const Result unpacked = unpack(watcher, notApplied);
  if (unpacked.outcome != PACKAGE || !packageResumed || !zipPackage()) return unpacked;
  // Its checks may have caught bytes of two files joined: once more, whole
  // (the download starts by removing the folder, the part and its note).
  logMessage("Le paquet repris '" + location.file +
             "' n'a pas passé ses contrôles : nouveau téléchargement complet");
  const Result fetched = download(watcher);
  if (!fetched.done()) return fetched;
  return unpack(watcher, notApplied);
}

// Unpacks the package, or applies the delta when one is ready; notApplied
// tells that the delta did not fit and the folder is untouched.
InstallFlow::Result InstallFlow::unpack(StepWatcher& watcher, bool& notApplied) {
  const bool viaDelta = delta.ready();
  notApplied = false;
  std::unique_ptr<InstallStaging> staging = delta.staging();
  // Without a delta ready, the package itself.
  if (!staging) staging.reset(new PackageStaging(OpenedPackage::of(packagePath(), packageHandle)));
  // The marker and the version record move in with the files, as part of the commit.
  const FXUncompress::Records records{updateMode ? updateMarker : freshMarker,
                                      vouched.empty() ? FXStringVal(version) : vouched};
  std::unique_ptr<FXUncompress> extraction(new FXUncompress(std::move(staging), folder, records));
  watcher.started(StepWatcher::STEP_EXTRACTION, "Extraction en cours");
  while (extraction->running() && !watcher.stopped()) {
    watcher.progress(StepWatcher::STEP_EXTRACTION, extraction->getDone(), extraction->getTotal());
    watcher.idle();
    sleepMs(50);
  }
  watcher.progress(StepWatcher::STEP_EXTRACTION, extraction->getDone(), extraction->getTotal());
  // The destructor waits for the thread when the watcher cut the polling short.
  const bool ended = !extraction->running();
  const FXString error = ended ? extraction->getError() : FXString();
  const FXInstallTransaction::Status status = ended ? extraction->getStatus() : FXInstallTransaction::Installed;
  const FXDeltaApply::Result deltaResult = ended ? extraction->getDeltaResult() : FXDeltaApply::Applied;
  extraction.reset();
  if (watcher.stopped()) return result(STOPPED);
  if (viaDelta && status == FXInstallTransaction::NotApplied) {
    notApplied = true;
    delta.fallBack(deltaResult, watcher);
    return result(DONE);
  }
  switch (status) {
    case FXInstallTransaction::NotRolledBack:
    case FXInstallTransaction::NotRecovered:
    case FXInstallTransaction::NotTrusted:
    case FXInstallTransaction::NameTaken:
    case FXInstallTransaction::Diverted:
      // No package fault: the folder needs someone's hand (and may not be as it was).
      return result(FOLDER, "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + location.file +
                                "'.\n\n" + error + "\n\nFaites appel à votre partenaire Selvar.\n");
    case FXInstallTransaction::DiskFull:
    case FXInstallTransaction::NoSpaceLeft:
      // No package fault either: a smaller download would not fit any better.
      return result(FOLDER, "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + location.file +
                                "'.\n\n" + error + "\n\nLibérez de la place sur le disque du dossier '" + folder +
                                "', puis relancez l'installation.\n");
    default:
      break;
  }
  if (!error.empty()) {
    return result(PACKAGE,
                  "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + location.file + "'.\n\n" + error);
  }
  allowOwner(folder + mainExeName);
  allowOwner(folder + newInstallerName);
  if (updateMode) return result(DONE, "La mise à jour de SELVAR est terminée correctement.");
  // Without its trailing "/": the shortcut puts its own between folder and names.
  const ShortcutStatus shortcut = createShortcut(folder.left(folder.length() - 1), mainExecutableName(), shortcutName);
  if (shortcut != ShortcutStatus::Written) {
    return result(DONE, "L'installation de SELVAR est terminée correctement.\n\n"
                        "Le raccourci sur le bureau n'a pas pu être créé.");
  }
  return result(DONE, "L'installation de SELVAR est terminée correctement.\n\n"
                      "Un raccourci est créé sur le bureau.");
}
