#ifndef SELVAR_THEMELISTITEM_H
#define SELVAR_THEMELISTITEM_H

#include <fox-1.6/fx.h>

/*
 * The item of the themed lists: its background is the colour scheme's
 * selection colour while selected, else the scheme's field background,
 * read when the item is drawn. The icon and the text start 3 pixels from
 * the left edge, with 4 pixels between them; a disabled item's text takes
 * the shadow colour of the list's background.
 */
class ThemeListItem : public FX::FXListItem {
  FXDECLARE(ThemeListItem)
protected:
  ThemeListItem() {}
  virtual void draw(const FX::FXList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h);
private:
  ThemeListItem(const ThemeListItem&) = delete;
  ThemeListItem& operator=(const ThemeListItem&) = delete;
public:
  /// Construct an item with the same arguments as FXListItem
  explicit ThemeListItem(const FX::FXString& text, FX::FXIcon* ic = nullptr, void* ptr = nullptr)
      : FX::FXListItem(text, ic, ptr) {}
};

#endif
