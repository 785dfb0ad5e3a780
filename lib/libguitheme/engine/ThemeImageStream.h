#ifndef SELVAR_THEMEIMAGESTREAM_H
#define SELVAR_THEMEIMAGESTREAM_H

#include <fox-1.6/fx.h>

class FXArchiveBuffer;

namespace FX {

class ThemeImage;

/*
 * The memory streams the file loaders read from: over bytes of unknown
 * length (compiled-in pictures), over bytes of a known length, or over an
 * archive entry's buffer. Only the streams of a known length keep every
 * read, the file checks' included, inside the bytes.
 */
namespace ThemeImageStream {

/// Let image load its pixels from bytes that end where the file ends
void loadUnbounded(ThemeImage& image, const void* bytes);

/// Let image load its pixels from length bytes, reading none beyond them;
/// false when it fails or there are no bytes
bool loadBytes(ThemeImage& image, const void* bytes, FXlong length);

/// Let image load its pixels from a buffer's bytes; false when it fails or the buffer is empty
bool loadBuffer(ThemeImage& image, const FXArchiveBuffer& buffer);

}

}

#endif
