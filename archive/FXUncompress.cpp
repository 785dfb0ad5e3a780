/*
 * Runs one install transaction on a worker thread and turns its outcome into a French message for
 * the user. The constructors configure the transaction and start the thread at once; run() stores
 * the message and the status together under errorMutex, which getError(), getStatus() and
 * getDeltaResult() also take, so the owner reads them whole. The destructor asks the transaction
 * to stop, then joins the worker before any field is destroyed.
 */
#include "archive/FXUncompress.h"

#include "support/Log.h"

#include <utility>

using namespace FX;

namespace {

// Whole megabytes, rounded up for what is needed and down for what is free.
FXString megabytes(FXulong bytes, bool up) {
  // For example, 1048577 bytes gives "2" rounded up and "1" rounded down, so the needed figure
  // never understates and the free figure never overstates.
  const FXulong mb = 1024 * 1024;
  return FXStringVal(static_cast<FXlong>(up ? (bytes + mb - 1) / mb : bytes / mb));
}

// The cap a refused name passed, in the user's words.
FXString capPassed(FXArchive::NameFault fault) {
  // TooDeep and NameFine leave the switch and get the depth text below.
  switch (fault) {
    case FXArchive::NameTooLong:
      return "plus de " + FXStringVal(FXArchive::maxNameBytes) + " octets";
    case FXArchive::SegmentTooLong:
      return "un nom de dossier ou de fichier de plus de " + FXStringVal(FXArchive::maxSegmentBytes) + " octets";
    case FXArchive::TooDeep:
    case FXArchive::NameFine:
      break;
  }
  return "plus de " + FXStringVal(FXArchive::maxDepth) + " niveaux de dossiers";
}

}  // namespace

// The status stays NotExtracted until run() stores the outcome.
FXUncompress::FXUncompress(const FXString& package, const FXString& destination)
    : transaction(package, destination), status(InstallTransaction::NotExtracted) {
  start();
}

FXUncompress::FXUncompress(std::unique_ptr<InstallStaging> staging, const FXString& destination,
                           const Records& records)
    : transaction(std::move(staging), destination), status(InstallTransaction::NotExtracted) {
  // Both records are set before start(), so the worker finds them in place when it runs the
  // transaction.
  transaction.setMarker(records.marker);
  transaction.setVersion(records.version);
  start();
}

FXUncompress::~FXUncompress() {
  // run() uses this object's fields: it must have ended before they go. A
  // run cut short by its owner leaves the folder as it was.
  transaction.stop();
  joinWorker();
}

FXString FXUncompress::getError() const {
  FXMutexLock lock(errorMutex);
  return errorText;
}

InstallTransaction::Status FXUncompress::getStatus() const {
  FXMutexLock lock(errorMutex);
  return status;
}

DeltaApply::Result FXUncompress::getDeltaResult() const {
  // The lock orders this read after the worker's last write.
  FXMutexLock lock(errorMutex);
  return transaction.getDeltaResult();
}

// Installed gives the empty text of success; NotExtracted, RolledBack, NotApplied and any value
// not listed fall through to the generic extraction failure.
FXString FXUncompress::errorFor(InstallTransaction::Status status, const InstallTransaction& t) {
  switch (status) {
    case InstallTransaction::Installed:
      return FXString::null;
    case InstallTransaction::BadFormat:
      return "FXUncompress : format incorrect";
    case InstallTransaction::DiskFull:
      return "FXUncompress : espace disque insuffisant (" + megabytes(t.getNeeded(), true) + " Mo nécessaires, " +
             megabytes(t.getAvailable(), false) + " Mo disponibles)";
    case InstallTransaction::NoSpaceLeft:
      return "FXUncompress : le disque s'est rempli pendant l'extraction (" + megabytes(t.getNeeded(), true) +
             " Mo nécessaires)";
    case InstallTransaction::NotRolledBack:
      return "FXUncompress : échec d'extraction, l'installation précédente n'a pas pu être rétablie";
    case InstallTransaction::NotRecovered:
      return "FXUncompress : une mise à jour interrompue n'a pas pu être annulée";
    case InstallTransaction::NotTrusted:
      return "FXUncompress : le dossier de travail de l'installation n'est pas celui de l'installateur";
    case InstallTransaction::NameTaken:
      return FXString("FXUncompress : le dossier '") + InstallTransaction::versionFile +
             "' occupe le nom du fichier de version de l'installateur";
    case InstallTransaction::Diverted:
      return "FXUncompress : un dossier de l'installation a été remplacé pendant la mise à jour, "
             "les fichiers déplacés sont remis en place";
    case InstallTransaction::NameRefused:
      return "FXUncompress : nom d'entrée refusé, " + capPassed(t.getNameFault());
    case InstallTransaction::NotExtracted:
    case InstallTransaction::RolledBack:
    case InstallTransaction::NotApplied:
      break;
  }
  return "FXUncompress : échec d'extraction";
}

FXint FXUncompress::run() {
  FXString error;
  InstallTransaction::Status outcome = InstallTransaction::NotExtracted;
  // An exception leaves the outcome at NotExtracted with the generic failure text.
  try {
    outcome = transaction.run();
    error = errorFor(outcome, transaction);
  } catch (...) {
    error = "FXUncompress : échec d'extraction";
  }
  {
    // Text and status are stored under one lock, so the owner never sees one without the other.
    FXMutexLock lock(errorMutex);
    errorText = error;
    status = outcome;
  }
  endLoop();
  // Any non-empty text is logged and makes the thread return 1.
  if (!error.empty()) {
    logMessage(error);
    return 1;
  }
  return 0;
}
