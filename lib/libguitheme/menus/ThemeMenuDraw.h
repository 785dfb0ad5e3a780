#ifndef SELVAR_THEMEMENUDRAW_H
#define SELVAR_THEMEMENUDRAW_H

#include <fox-1.6/fx.h>

class ThemeGradientPair;

/*
 * What the themed menu commands and cascades share: they take their look
 * from the pane they are built in, and paint alike but for the command's
 * accelerator text.
 */

/// How one menu item is to be painted
struct ThemeMenuItemLook {
  const FX::FXString* label;    ///< Label text
  const FX::FXString* accel;    ///< Accelerator text; null for a cascade
  FX::FXIcon* icon;             ///< Icon, or null
  FX::FXFont* font;             ///< Label font
  FX::FXint hotoff;             ///< Offset of the hot key in the label, or -1
  FX::FXColor back;             ///< Background while not highlighted
  FX::FXColor text;             ///< Text while not highlighted
  FX::FXColor selText;          ///< Text while highlighted
  FX::FXColor shadow;           ///< Text while disabled
  bool enabled;                 ///< Item enabled
  bool active;                  ///< Item highlighted
  const ThemeGradientPair* gradient; ///< Painted behind the highlighted item
};

/// Give a new item the look of its pane: background, shadow and, from a
/// themed pane, its text colours and a copy of its item gradient
void takePaneLook(FX::FXMenuCaption* item, FX::FXComposite* parent, ThemeGradientPair& active);

/// Draw a label with its baseline at y and its hot key underlined, in the
/// current foreground colour
void drawMenuLabel(FX::FXDC& dc, FX::FXFont* font, const FX::FXString& label, FX::FXint hotoff,
                   FX::FXint x, FX::FXint baseline);

/// Paint a whole item of w by h pixels
void paintMenuItem(FX::FXDC& dc, FX::FXint w, FX::FXint h, const ThemeMenuItemLook& look);

#endif
