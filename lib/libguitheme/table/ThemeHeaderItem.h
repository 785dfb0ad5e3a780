#ifndef SELVAR_THEMEHEADERITEM_H
#define SELVAR_THEMEHEADERITEM_H

#include <fox-1.6/fx.h>

/*
 * An item of the themed header: the toolkit's header item, with its sort
 * arrow drawn as a chevron in the scheme's header text colour instead of
 * the toolkit's shaded triangle.
 */
class ThemeHeaderItem : public FX::FXHeaderItem {
  FXDECLARE(ThemeHeaderItem)
protected:
  ThemeHeaderItem() {}
  virtual void draw(const FX::FXHeader* header, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h);
private:
  ThemeHeaderItem(const ThemeHeaderItem&) = delete;
  ThemeHeaderItem& operator=(const ThemeHeaderItem&) = delete;
public:
  /// Construct an item as the toolkit's, left-justified with the icon before the text
  ThemeHeaderItem(const FX::FXString& text, FX::FXIcon* ic = nullptr, FX::FXint s = 0, void* ptr = nullptr);

  /// Draw the item inside (x, y, w, h) of the header; its outline is the header's
  void drawItem(const FX::FXHeader* header, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h);

  /// Nothing of its own to free
  virtual ~ThemeHeaderItem();
};

#endif
