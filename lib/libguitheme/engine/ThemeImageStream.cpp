/*
 * Wraps picture bytes in a load-mode memory stream, lets the image's own loadPixels read it, and
 * closes the stream after each load. loadBuffer forwards an archive buffer's pointer and length to
 * loadBytes.
 */
#include "lib/libguitheme/engine/ThemeImageStream.h"

#include "archive/FXArchiveBuffer.h"
#include "lib/libguitheme/engine/ThemeImage.h"

namespace FX {

namespace ThemeImageStream {

// A load stream only reads its bytes; the toolkit's signature is not const.
void loadUnbounded(ThemeImage& image, const void* bytes) {
  FXMemoryStream store;
  store.open(FXStreamLoad, const_cast<FXuchar*>(static_cast<const FXuchar*>(bytes)));
  image.loadPixels(store);
  store.close();
}

bool loadBytes(ThemeImage& image, const void* bytes, FXlong length) {
  // A null pointer or a length of 0 or less is refused before any stream is opened.
  if (!bytes || length <= 0) return false;
  FXMemoryStream store;
  store.open(FXStreamLoad, static_cast<FXuval>(length), const_cast<FXuchar*>(static_cast<const FXuchar*>(bytes)));
  const bool loaded = image.loadPixels(store);
  store.close();
  return loaded;
}

bool loadBuffer(ThemeImage& image, const FXArchiveBuffer& buffer) {
  return loadBytes(image, buffer.bytes(), buffer.length());
}

}  // namespace ThemeImageStream

}  // namespace FX
