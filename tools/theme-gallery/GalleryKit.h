#ifndef SELVAR_TOOLS_GALLERYKIT_H
#define SELVAR_TOOLS_GALLERYKIT_H

#include <fox-1.6/fx.h>

class Theming;

namespace FX {
class ThemeImage;
}

/*
 * What a page builder is given: the loaded theme, the heading font and a
 * maker of the themed panels the pages are made of.
 */
class GalleryKit {
public:
  Theming*    theme;       ///< The loaded theme
  FX::FXFont* headingFont; ///< Font of the panels' headings

  /// A themed panel of the given width over a sliced picture, with a heading
  FX::FXComposite* panel(FX::FXComposite* parent, FX::ThemeImage* picture, const char* heading,
                         FX::FXint width = 250) const;
};

#endif
