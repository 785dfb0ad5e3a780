#include "app/InstallFlow.h"

#include <memory>

#include "archive/ArchiveKind.h"
#include "archive/DeltaApply.h"
#include "archive/FXUncompress.h"
#include "archive/InstallTransaction.h"
#include "archive/PackageStaging.h"
#include "net/FtpConfig.h"
#include "net/UpdateServer.h"
#include "support/Log.h"
#include "support/OwnNames.h"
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

// The folder (as installFolderPath spells it) without its trailing "/",
// the root as "": the name of the entry itself.
FXString bareFolder(const FXString& folder) {
  return folder.left(folder.length() - 1);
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
    : folder(installFolderPath(defaultInstallFolder())), shortcutName("Logiciel Selvar"),
      mainExeName(mainExecutableName()),
      newInstallerName(FXString("install_selvar") + "_win32.exe.new"), systemName("win32"),
      updateMode(false), majorAllowed(false), versionMax(0), version(0), productFlags(0), lockHandle(-1),
      locked(false), downloadMade(false), packageHandle(noFileHandle()), packageResumed(false) {}

InstallFlow::~InstallFlow() {
  closeHandle(packageHandle);
  if (locked) unlockFolder(lockHandle);
}

void InstallFlow::setInstall(const FXString& target) {
  updateMode = false;
  majorAllowed = false;
  folder = installFolderPath(target);
}

void InstallFlow::setFolder(const FXString& target) {
  folder = installFolderPath(target);
}

void InstallFlow::setUpdate(const FXString& target, const FXString& name, bool major) {
  updateMode = true;
  majorAllowed = major;
  folder = installFolderPath(target);
  shop = name;
}

// An update writes and deletes below its folder: given a blank path, "/",
// a drive or the home folder, it would do so across the whole disk.
InstallFlow::Result InstallFlow::checkFolder() const {
  const FXString bare = bareFolder(folder);
  const FXString home = bareFolder(installFolderPath(FXSystem::getHomeDirectory()));
  const bool drive = bare.length() == 2 && bare[1] == ':';
  // What the name designates counts, not its spelling: "/.", "/tmp/.." and
  // the home folder with a "/." are these folders all the same.
  const bool designated = fileSystemRoot(folder) || (!home.empty() && sameEntry(folder, home));
  if (bare.empty() || drive || (!home.empty() && comparecase(bare, home) == 0) || designated) {
    return result(BadFolder, "Le dossier '" + folder + "' ne peut pas être un dossier d'installation.\n"
                              "Indiquez le dossier du logiciel Selvar.\n");
  }
  return result(Done);
}

InstallFlow::Result InstallFlow::takeLock() {
  if (locked) return result(Done);
  switch (lockFolder(folder, lockHandle)) {
    case LockStatus::Locked:
      locked = true;
      return result(Done);
    case LockStatus::Busy:
      return result(Busy, "Une autre installation est en cours dans ce dossier.\n");
    case LockStatus::Failed:
      break;
  }
  return result(Folder, "L'installation de SELVAR a échoué.\n\nImpossible de réserver le dossier '" + folder + "'.\n");
}

// Before the recovery: a second run would take the first one's live
// journal for an interrupted run and undo it underneath.
InstallFlow::Result InstallFlow::lock() {
  if (entryKind(folder) == EntryKind::Missing) return result(Done);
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
  switch (InstallTransaction::recover(folder, &placed)) {
    case InstallTransaction::Refused:
      return result(Folder, "La mise à jour de SELVAR a échoué.\n\nLe dossier '" + folder +
                            "' contient des fichiers de travail que l'installateur n'a pas écrits.\n"
                            "Rien n'a été modifié. Faites appel à votre partenaire Selvar.\n\n");
    case InstallTransaction::Undone:
      return result(Done, updateMode ? undoneUpdate : undoneInstall);
    case InstallTransaction::Failed:
      return result(Folder, "La mise à jour de SELVAR a échoué.\n\nUne mise à jour interrompue n'a pas pu être "
                            "annulée dans le dossier '" + folder + "'.\n\n");
    case InstallTransaction::Finished:
      // Its files and marker were in place: what came after them is done now.
      // A shortcut that cannot be made is in the log; the folder is whole.
      if (placed == OwnNames::freshMarker) {
        createShortcut(bareFolder(folder), mainExecutableName(), shortcutName);
      }
      break;
    case InstallTransaction::NothingFound:
      break;
  }
  return result(Done);
}

InstallFlow::Result InstallFlow::prepare() {
  const Result checked = checkFolder();
  if (!checked.done()) return checked;
  const Result locking = lock();
  if (!locking.done()) return locking;
  return recover();
}

InstallFlow::Result InstallFlow::checkUpdateFolder() const {
  if (updateMode && !FXStat::isDirectory(folder)) {
    return result(Folder, "La mise à jour de SELVAR a échoué.\n\nLe dossier '" + folder + "' n'existe pas.\n");
  }
  return result(Done);
}

InstallFlow::Result InstallFlow::checkShop() {
  if (shop.empty()) return result(NameMissing, "Vous devez saisir un nom de magasin.\n");
  if (!updateMode) {
    // Without the trailing "/", so that a file of that name counts too.
    FXStat info;
    if (FXStat::statLink(bareFolder(folder), info)) {
      return result(Folder, "L'installation a échoué.\n\nLe dossier '" + folder +
                            "' existe déjà.\n\nRenommez ce dossier et relancez l'installation.\n");
    }
  }
  // A server that does not answer in time is not asked again: the step
  // ends within the queries' time limits.
  const ServerReply asked = rechercherServeur(shop, version, versionMax, productFlags);
  if (version == 0) version = versionMax;
  if (version == 0 || productFlags == 0) {
    return result(asked.grade == ServerReply::Silent ? Network : UnknownShop,
                  "L'installation a échoué.\n\nLe magasin '" + shop + "' est inconnu.\n\n");
  }
  return result(Done);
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
  const FXString recorded = InstallTransaction::installedVersion(folder);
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
  if (!isDowngrade() || allowed) return result(Done);
  return result(Downgrade, "La mise à jour de SELVAR a été refusée.\n\nLe serveur propose la version " +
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
  return result(asked.grade == ServerReply::Silent ? Network : UnknownShop,
                "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + location.file + "'.\n\n");
}

// A ZIP checks its own bytes (CRC); the vendor's format does not.
bool InstallFlow::zipPackage() const {
  return archiveKindOf(location.file, ZipSuffix::LowerCase) == ArchiveKind::Zip;
}

// Done when the download account may go to the server the answer names.
InstallFlow::Result InstallFlow::trustHost() const {
  if (location.accountAllowed()) return result(Done);
  const FXString message = "Le serveur de téléchargement '" + location.server() +
                           "' n'est pas un serveur de confiance : le compte de téléchargement ne lui est pas "
                           "envoyé.\nSi c'est bien le serveur de l'éditeur, ajoutez-le au réglage ftpHosts.";
  logMessage(message);
  return result(Network, "L'installation de SELVAR a échoué.\n\n" + message + "\n\n");
}

InstallFlow::Result InstallFlow::createFolder() {
  if (updateMode) return result(Done);
  if (!makeInstallFolder(folder)) {
    return result(Folder, "L'installation a échoué.\n\nImpossible de créer le dossier '" + folder + "'.\n");
  }
  return takeLock();
}

FXString InstallFlow::downloadFolder() const {
  return folder + OwnNames::download + "/";
}

// The name is the flow's; its suffix follows the server's name, which
// decides whether a broken download may resume without the vendor's key.
FXString InstallFlow::packagePath() const {
  return downloadFolder() + (zipPackage() ? OwnNames::zipPackage : OwnNames::ownPackage);
}

// Removes what this flow downloaded and nothing else: never a file the
// server's name might designate, nor another run's download.
void InstallFlow::removePackage() {
  closeHandle(packageHandle);
  packageHandle = noFileHandle();
  delta.release();
  if (!downloadMade) return;
  InstallJournal::removeInState(folder, OwnNames::download);
  // A run that recorded nothing leaves no state folder either.
  InstallJournal(folder).removeStateIfEmpty();
  downloadMade = false;
}

// Polls a requested transfer until it ends or the watcher stops; false
// once stopped. The file's own transfer tells the watcher of its bytes; the
// package's signature check is a step of its own.
bool InstallFlow::waitForTransfer(FXFTP2& ftp, StepWatcher& watcher, PackageFetch::Phase phase,
                                  StepWatcher::Step step) {
  if (phase == PackageFetch::SignatureCheck) {
    if (step == StepWatcher::Download) watcher.started(StepWatcher::Signature, "Vérification de la signature");
    watcher.idle();
    return !watcher.stopped();
  }
  FXint attempt = 1;
  while (ftp.isPending() && !watcher.stopped()) {
    watcher.idle();
    sleepMs(50);
    if (phase == PackageFetch::FileTransfer) watcher.progress(step, ftp.getDone(), ftp.getTotal());
    if (ftp.getAttempt() > attempt) {
      attempt = ftp.getAttempt();
      watcher.retrying(step, attempt, FXFTP2::maxAttempts);
    }
  }
  return !watcher.stopped();
}

// What the user is told of a failed transfer, by its kind: what to check.
InstallFlow::Result InstallFlow::transferFailure(FXFTP2::Failure kind, const FXString& name) const {
  const FXString failed = "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + name + "'";
  switch (kind) {
    case FXFTP2::Stopped:
      return result(Stopped);
    case FXFTP2::LocalFile:
      return result(Folder, failed + " : impossible d'écrire dans le dossier '" + downloadFolder() +
                                "' (disque plein ou accès refusé).\n\n");
    case FXFTP2::LoginRefused:
      return result(Network, failed + " : le serveur de téléchargement refuse le compte.\n"
                                      "Vérifiez les réglages ftpUser et ftpPassword.\n\n");
    case FXFTP2::TlsRefused:
      return result(Network, failed + " : la connexion chiffrée au serveur de téléchargement a échoué.\n"
                                      "Vérifiez les réglages ftpTls et caFile.\n\n");
    case FXFTP2::Missing:
      return result(Network, failed + " : le fichier est introuvable sur le serveur de téléchargement.\n\n");
    default:
      return result(Network, failed + ".\n\n");
  }
}

// Why a package's signature was refused, for the user.
FXString InstallFlow::signatureRefusal(PackageSignature::Status status) const {
  const FXString& packageName = location.file;
  switch (status) {
    case PackageSignature::KeyInvalid:
      return "La clé de signature des paquets (réglage packageKey) n'est pas valide.";
    case PackageSignature::SignatureMissing:
      return "La signature '" + packageName + PackageSignature::suffix + "' est introuvable sur le serveur.";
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
  // What an installer before the state folder downloaded is of no use now.
  if (entryKind(folder + OwnNames::legacyDownload) != EntryKind::Missing) {
    InstallJournal::removeTree(folder + OwnNames::legacyDownload);
  }
  // Another user's folder is never walked: it is set aside, and the run stops.
  FXString aside;
  const InstallJournal::StateFolder state = InstallJournal::makeState(folder, &aside);
  if (state == InstallJournal::StateSetAside) return setAside(folder + OwnNames::state, folder + aside);
  const FXString localFolder = folder + OwnNames::download;
  if (state != InstallJournal::StateReady) {
    return result(Folder, "L'installation de SELVAR a échoué.\n\nImpossible de créer le dossier '" + folder +
                              OwnNames::state + "'.\n");
  }
  if (entryKind(localFolder) != EntryKind::Folder || !ownedPrivately(localFolder)) {
    if (InstallJournal::removeInState(folder, OwnNames::download, &aside) == InstallJournal::SetAside) {
      return setAside(localFolder, folder + OwnNames::state + "/" + aside);
    }
    if (!makePrivateFolder(downloadFolder())) {
      return result(Folder, "L'installation de SELVAR a échoué.\n\nImpossible de créer le dossier '" +
                                downloadFolder() + "'.\n");
    }
  }
  downloadMade = true;
  const bool deltaWanted = delta.wanted();
  watcher.started(deltaWanted ? StepWatcher::Delta : StepWatcher::Download, "Téléchargement en cours");
  // With the vendor's key set, a package is unpacked only once its signature holds.
  FXString key = Settings::packageKey();
  key.trim();
  // The server's answer names the file and the host: neither is used unless sound.
  if (!location.fileUsable() || !location.serverUsable()) {
    return transferFailure(FXFTP2::Unreachable, location.file);
  }
  const Result trust = trustHost();
  if (!trust.done()) return trust;
  std::unique_ptr<FXFTP2> ftp(new FXFTP2(nullptr, FtpConfig::fromSettings(location.server())));
  if (deltaWanted) {
    const FXFTP2::Failure failed =
        delta.fetch(*ftp, key, watcher, [this, &watcher](FXFTP2& transfer, PackageFetch::Phase phase) {
          return waitForTransfer(transfer, watcher, phase, StepWatcher::Delta);
        });
    if (watcher.stopped()) return result(Stopped);
    if (failed != FXFTP2::NoFailure) return transferFailure(failed, delta.remoteName());
    if (delta.ready()) return result(Done);
    // The package's own download, its progress from the start.
    watcher.started(StepWatcher::Download, "Téléchargement en cours");
  }
  // Relative to the account's start folder; received under the server's
  // name, then kept under the flow's. Bytes of two files joined would go
  // unnoticed in a format without checksums, unless signed.
  const bool checked = !key.empty() || zipPackage();
  PackageFetch fetch(TransferFile("", downloadFolder(), location.file), packagePath(), key,
                     checked ? FXFTP2::ResumeAllowed : FXFTP2::ResumeNever);
  const PackageFetch::Status fetched =
      fetch.run(*ftp, [this, &watcher](FXFTP2& transfer, PackageFetch::Phase phase) {
        return waitForTransfer(transfer, watcher, phase, StepWatcher::Download);
      });
  packageResumed = fetch.wasResumed();
  if (watcher.stopped() || fetched == PackageFetch::Stopped) return result(Stopped);
  if (fetched == PackageFetch::Failed) return transferFailure(fetch.getFailure(), location.file);
  FXString refusal;
  if (fetched == PackageFetch::Refused) {
    refusal = signatureRefusal(fetch.getSignature());
  } else {
    // Open from now on: the extraction reads what the signature check read.
    packageHandle = fetch.takeHandle();
    if (!key.empty()) refusal = bindingRefusal(fetch.getComment());
  }
  if (!refusal.empty()) {
    removePackage();
    return result(Signature, "L'installation de SELVAR a échoué.\n\n" + refusal +
                             "\n\nLe paquet a été supprimé, rien n'a été installé.\n");
  }
  // Its manifest and data entries are no files of the program: a delta
  // served in the package's place is never unpacked into the folder.
  if (DeltaApply::isDelta(packageHandle)) {
    removePackage();
    return result(Package, "L'installation de SELVAR a échoué.\n\nLe fichier '" + location.file +
                               "' est un paquet de différences (delta), pas un paquet complet.\n"
                               "Il a été supprimé, rien n'a été installé.\n");
  }
  return result(Done);
}

// The run stops on a folder of the installer's that another user may write:
// it is no longer where it was.
InstallFlow::Result InstallFlow::setAside(const FXString& path, const FXString& aside) {
  return result(Folder, "L'installation de SELVAR a échoué.\n\nLe dossier '" + path +
                            "' peut être modifié par un autre utilisateur : il a été mis de côté sous le nom '" +
                            aside + "'.\nFaites appel à votre partenaire Selvar.\n");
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
  if (unpacked.outcome != Package || !packageResumed || !zipPackage()) return unpacked;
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
  const FXUncompress::Records records{updateMode ? OwnNames::updateMarker : OwnNames::freshMarker,
                                      vouched.empty() ? FXStringVal(version) : vouched};
  std::unique_ptr<FXUncompress> extraction(new FXUncompress(std::move(staging), folder, records));
  watcher.started(StepWatcher::Extraction, "Extraction en cours");
  while (extraction->running() && !watcher.stopped()) {
    watcher.progress(StepWatcher::Extraction, extraction->getDone(), extraction->getTotal());
    watcher.idle();
    sleepMs(50);
  }
  watcher.progress(StepWatcher::Extraction, extraction->getDone(), extraction->getTotal());
  // The destructor waits for the thread when the watcher cut the polling short.
  const bool ended = !extraction->running();
  const FXString error = ended ? extraction->getError() : FXString();
  const InstallTransaction::Status status = ended ? extraction->getStatus() : InstallTransaction::Installed;
  const DeltaApply::Result deltaResult = ended ? extraction->getDeltaResult() : DeltaApply::Applied;
  extraction.reset();
  if (watcher.stopped()) return result(Stopped);
  if (viaDelta && status == InstallTransaction::NotApplied) {
    notApplied = true;
    delta.fallBack(deltaResult, watcher);
    return result(Done);
  }
  switch (status) {
    case InstallTransaction::NotRolledBack:
    case InstallTransaction::NotRecovered:
    case InstallTransaction::NotTrusted:
    case InstallTransaction::NameTaken:
    case InstallTransaction::Diverted:
      // No package fault: the folder needs someone's hand (and may not be as it was).
      return result(Folder, "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + location.file +
                                "'.\n\n" + error + "\n\nFaites appel à votre partenaire Selvar.\n");
    case InstallTransaction::DiskFull:
    case InstallTransaction::NoSpaceLeft:
      // No package fault either: a smaller download would not fit any better.
      return result(Folder, "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + location.file +
                                "'.\n\n" + error + "\n\nLibérez de la place sur le disque du dossier '" + folder +
                                "', puis relancez l'installation.\n");
    default:
      break;
  }
  if (!error.empty()) {
    return result(Package,
                  "L'installation de SELVAR a échoué.\n\nImpossible d'extraire '" + location.file + "'.\n\n" + error);
  }
  allowOwner(folder + mainExeName);
  allowOwner(folder + newInstallerName);
  if (updateMode) return result(Done, "La mise à jour de SELVAR est terminée correctement.");
  // Without its trailing "/": the shortcut puts its own between folder and names.
  const ShortcutStatus shortcut = createShortcut(bareFolder(folder), mainExecutableName(), shortcutName);
  if (shortcut != ShortcutStatus::Written) {
    return result(Done, "L'installation de SELVAR est terminée correctement.\n\n"
                        "Le raccourci sur le bureau n'a pas pu être créé.");
  }
  return result(Done, "L'installation de SELVAR est terminée correctement.\n\n"
                      "Un raccourci est créé sur le bureau.");
}
