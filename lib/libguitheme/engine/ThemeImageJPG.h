#ifndef SELVAR_THEMEIMAGEJPG_H
#define SELVAR_THEMEIMAGEJPG_H

#include "lib/libguitheme/engine/ThemeImage.h"

class FXArchiveBuffer;

namespace FX {

/*
 * A theme image read from and written as JPEG bytes, through the toolkit's
 * JPEG reader and writer. Reading sets the quality from the file's
 * luminance quantisation table (the toolkit's reader does not report it),
 * so that writing the image back keeps the file's quality.
 */
class ThemeImageJPG : public ThemeImage {
  FXDECLARE(ThemeImageJPG)
protected:
  FXint quality;  // Quality used to write; set by reading
protected:
  ThemeImageJPG() : quality(75) {}
private:
  ThemeImageJPG(const ThemeImageJPG&) = delete;
  ThemeImageJPG& operator=(const ThemeImageJPG&) = delete;
public:
  /// Image of the JPEG file at pix, when given; the bytes must hold a whole
  /// file, since their length is not known (outside input goes through
  /// loadFromBuffer)
  ThemeImageJPG(FXApp* a, const void* pix = nullptr, FXuint opts = 0, FXint w = 1, FXint h = 1, FXint q = 75);

  /// Quality used when the image is written
  FXint getQuality() const { return quality; }

  /// Change the quality used when the image is written
  void setQuality(FXint q) { quality = q; }

  /// Write the pixels as a JPEG file of the image's quality
  virtual bool savePixels(FXStream& store) const;

  /// Read a JPEG file; false, and the image unchanged, when it cannot be read
  virtual bool loadPixels(FXStream& store);

  /// Read the JPEG file an archive entry left in a buffer; the buffer stays the caller's
  virtual bool loadFromBuffer(const FXArchiveBuffer& buffer);

  /// Destructor
  virtual ~ThemeImageJPG();
};

}

#endif
