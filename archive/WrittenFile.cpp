/*
 * Writes an extraction's file through FXFile. Each block is retried from where a short write
 * stopped until it is whole, and blocks are refused once the stop flag is set. keepFault records
 * only the first failing call's error.
 */
#include "archive/WrittenFile.h"

using namespace FX;

WrittenFile::WrittenFile(const std::atomic<bool>* flag) : stop(flag), fault{false, FXString()}, failed(false) {}

void WrittenFile::keepFault() {
  if (failed) return;
  fault = lastSystemError();
  failed = true;
}

bool WrittenFile::create(const FXString& path, FXuint mode) {
  if (FXFile::open(path, FXIO::Writing, mode)) return true;
  keepFault();
  return false;
}

FXival WrittenFile::writeBlock(const void* data, FXival count) {
  const FXuchar* bytes = static_cast<const FXuchar*>(data);
  FXival done = 0;
  while (done < count) {
    // A stop returns -1 without calling keepFault, so failure() stays null for it.
    if (stop && *stop) return -1;
    const FXival n = FXFile::writeBlock(bytes + done, count - done);
    if (n <= 0) {
      keepFault();
      return -1;
    }
    done += n;
  }
  return count;
}

bool WrittenFile::close() {
  if (!isOpen()) return true;
  if (FXFile::close()) return true;
  keepFault();
  return false;
}
