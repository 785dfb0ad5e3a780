#ifndef SELVAR_THEMEIMAGEPNG_H
#define SELVAR_THEMEIMAGEPNG_H

#include "lib/libguitheme/engine/ThemeImage.h"

class FXArchiveBuffer;

namespace FX {

/*
 * A theme image read from and written as PNG bytes, through the toolkit's
 * PNG reader and writer. The bytes come either at construction (compiled-in
 * data, read until the PNG ends) or from an archive entry's buffer. Alpha
 * is taken from the file.
 */
class ThemeImagePNG : public ThemeImage {
  FXDECLARE(ThemeImagePNG)
protected:
  ThemeImagePNG() {}
private:
  ThemeImagePNG(const ThemeImagePNG&) = delete;
  ThemeImagePNG& operator=(const ThemeImagePNG&) = delete;
public:
  /// Image of the PNG file at pix, when given; the bytes must hold a whole
  /// file, since their length is not known (outside input goes through
  /// loadFromBuffer)
  ThemeImagePNG(FXApp* a, const void* pix = nullptr, FXuint opts = 0, FXint w = 1, FXint h = 1);

  /// Write the pixels as a PNG file
  virtual bool savePixels(FXStream& store) const;

  /// Read a PNG file; false, and the image unchanged, when it cannot be read
  virtual bool loadPixels(FXStream& store);

  /// Read the PNG file an archive entry left in a buffer; the buffer stays the caller's
  virtual bool loadFromBuffer(const FXArchiveBuffer& buffer);

  /// Destructor
  virtual ~ThemeImagePNG();
};

}

#endif
