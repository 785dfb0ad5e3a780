#include "archive/FXAsyncArchive.h"

#include "archive/ArchiveKind.h"

using namespace FX;

FXAsyncArchive::FXAsyncArchive(FXWindow** reference)
    : SyncGuiThread2(reference), archive(nullptr), operation(Idle), result(false) {
  start();
}

FXAsyncArchive::~FXAsyncArchive() {
  // The worker may still hold the archive: stop it before deleting anything.
  joinWorker();
  delete archive;
}

bool FXAsyncArchive::perform(FXint op) {
  operation = op;
  requestTask();
  waitWhilePending();
  bool outcome = result;
  operation = Idle;
  return outcome;
}

bool FXAsyncArchive::extract(const FXString& path, const FXString& dir) {
  archivePath = path;
  folder = dir;
  return perform(Extract);
}

bool FXAsyncArchive::create(const FXString& path, const FXString& dir, const FXString& match) {
  archivePath = path;
  folder = dir;
  pattern = match;
  return perform(Create);
}

FXint FXAsyncArchive::run() {
  while (waitForTask()) {
    bool ok = true;
    try {
      stream.open(archivePath, operation == Extract ? FXStreamLoad : FXStreamSave, 8192);
      delete archive;
      archive = newArchiveFor(archivePath, ZipSuffix::LowerOrUpperCase).release();
      if (!archive->open(&stream)) {
        ok = false;
      } else if (operation == Extract) {
        ok = archive->toDir(folder);
      } else {
        ok = archive->fromDir(folder, pattern);
        // Finish the file even after a failure, so the entries written stay readable.
        archive->close();
      }
    } catch (...) {
      ok = false;
    }
    // Closed before the caller is released, so its next request finds the stream free.
    stream.close();
    result = ok;
    taskDone();
  }
  endLoop();
  return 0;
}
