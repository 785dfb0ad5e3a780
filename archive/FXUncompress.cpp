#include "archive/FXUncompress.h"

#include "archive/ArchiveKind.h"
#include "archive/FXArchiveStream.h"
#include "support/Log.h"

using namespace FX;

FXUncompress::FXUncompress(const FXString& p, const FXString& d) : package(p), destination(d) {
  start();
}

FXUncompress::~FXUncompress() {
  // run() uses this object's fields: it must have ended before they go.
  joinWorker();
}

FXString FXUncompress::getError() const {
  FXMutexLock lock(errorMutex);
  return errorText;
}

FXint FXUncompress::run() {
  FXString error;
  try {
    FXArchiveStream stream;
    stream.open(package, FXStreamLoad, 8192);
    std::unique_ptr<FXArchive> archive = newArchiveFor(package, ZipSuffix::LowerCase);
    if (!archive->open(&stream)) error = "FXUncompress : format incorrect";
    if (!archive->toDir(destination)) error = "FXUncompress : échec d'extraction";
  } catch (...) {
    error = "FXUncompress : échec d'extraction";
  }
  {
    FXMutexLock lock(errorMutex);
    errorText = error;
  }
  endLoop();
  if (!error.empty()) {
    logMessage(error);
    return 1;
  }
  return 0;
}
