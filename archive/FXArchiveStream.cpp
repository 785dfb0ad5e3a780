/*
 * Loading file stream whose readBlock drains the stream buffer, then reads the rest straight from
 * the file, keeping pos and the buffer pointers in step with FXFileStream's own loads; readAt
 * reads at an absolute offset through the platform call without touching them.
 */
#include "archive/FXArchiveStream.h"

#include "support/Platform.h"

#include <cstring>

using namespace FX;

FXArchiveStream::FXArchiveStream() {}

bool FXArchiveStream::openHandle(FXInputHandle handle, FXuval size) {
  file.attach(handle, FXIO::Reading);
  if (file.position(0) == 0 && FXStream::open(FXStreamLoad, size)) return true;
  file.close();
  return false;
}

FXival FXArchiveStream::readBlock(FXuchar* data, FXival n) {
  if (dir != FXStreamLoad || code != FXStreamOK || n <= 0) {
    if (n > 0 && code == FXStreamOK) code = FXStreamFailure;
    return 0;
  }
  // Bytes [rdptr, wrptr) of the buffer are the file's bytes from pos on;
  // the file itself is positioned right after them.
  FXival buffered = wrptr - rdptr;
  FXival done = buffered < n ? buffered : n;
  memcpy(data, rdptr, done);
  rdptr += done;
  pos += done;
  if (done < n) {
    // Emptying the buffer makes the next load refill it from the file's new position, after the
    // bytes read directly.
    rdptr = wrptr = begptr;
    FXival got = file.readBlock(data + done, n - done);
    if (got > 0) {
      done += got;
      pos += got;
    }
    if (done < n) code = FXStreamEnd;
  }
  return done;
}

FXival FXArchiveStream::readAt(FXlong offset, FXuchar* data, FXival n) const {
  if (dir != FXStreamLoad || !file.isOpen() || offset < 0) return -1;
  return ::readAt(file.handle(), offset, data, n);
}
