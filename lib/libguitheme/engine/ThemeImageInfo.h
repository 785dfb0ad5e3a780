#ifndef SELVAR_THEMEIMAGEINFO_H
#define SELVAR_THEMEIMAGEINFO_H

#include <fox-1.6/fx.h>

namespace FX {

/*
 * What a PNG or JPEG file declares, read before the toolkit's reader is
 * trusted with it. The toolkit allocates width x height pixels without
 * checking the product, so pictures larger than maxPixels (and products
 * that would overflow) are refused here; so are files cut short, which its
 * PNG reader would wait on forever and its JPEG reader would take for whole
 * pictures. Reading walks the file's structure up to its end marker and
 * leaves the stream where it was, with its status cleared.
 */
struct ThemeImageInfo {
  FXint width = 0;     ///< Columns the file declares
  FXint height = 0;    ///< Rows the file declares
  FXint quality = -1;  ///< JPEG quality its luminance table was made with; -1 when unknown

  /// Largest picture the loaders accept, in pixels
  static constexpr FXlong maxPixels = FXlong(1) << 26;

  /// Read a PNG file's chunks; false when it is not a whole PNG file of an acceptable size
  bool readPNG(FXStream& store);

  /// Read a JPEG file's segments; false when it is not a whole JPEG file of an acceptable size
  bool readJPG(FXStream& store);
};

}

#endif
