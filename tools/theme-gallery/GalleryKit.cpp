/*
 * Builds one gallery panel: a fixed-width vertical frame over a theme picture, topped by a heading
 * in the kit's font.
 */
#include "GalleryKit.h"

#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

FXComposite* GalleryKit::panel(FXComposite* parent, ThemeImage* picture, const char* heading, FXint width) const {
  // The panel fills its parent's height but keeps the given width.
  ThemeVerticalFrame* frame = new ThemeVerticalFrame(parent, LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, width, 0,
                                                     16, 16, 14, 14, 6, 8);
  frame->setBack(picture);
  ThemeLabel* title = new ThemeLabel(frame, heading, nullptr, LABEL_NORMAL | LAYOUT_FILL_X);
  title->setFont(headingFont);
  return frame;
}
