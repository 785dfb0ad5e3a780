#ifndef SELVAR_THEMELIST2_H
#define SELVAR_THEMELIST2_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/menus/themelist.h"

/*
 * A themed list that never takes the keyboard focus: the list of the
 * themed combo box's drop-down, whose keys stay with the combo box.
 */
class ThemeList2 : public ThemeList {
  FXDECLARE(ThemeList2)
protected:
  ThemeList2() {}
private:
  ThemeList2(const ThemeList2&) = delete;
  ThemeList2& operator=(const ThemeList2&) = delete;
public:
  /// Construct a list with the same arguments as FXList
  ThemeList2(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
             FX::FXuint opts = FX::LIST_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
             FX::FXint w = 0, FX::FXint h = 0)
      : ThemeList(p, tgt, sel, opts, x, y, w, h) {}

  /// Never takes the focus
  virtual bool canFocus() const;
};

#endif
