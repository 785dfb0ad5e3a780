#ifndef SELVAR_THEMELIST_H
#define SELVAR_THEMELIST_H

#include <fox-1.6/fx.h>

/*
 * The toolkit's list with themed scroll bars and ThemeListItem items.
 *
 * - Dragging past the top or bottom edge scrolls vertically only, by the
 *   distance from an 11-pixel band along the edge; when the scrolling was
 *   started for the inside of the view only, the step grows quickly with
 *   that distance (up to 64 times).
 * - The vertical bar's arrows show when the view has reached its first or
 *   its last line.
 * - A new current item drops the selection (the target hears of it); in
 *   browse-select mode the current item is then selected unless disabled.
 *
 * The scroll bars copy the scheme's gradients: build a list only after
 * applyScheme. Its kind is KIND_LIST; it takes its parent's background.
 */
class ThemeList : public FX::FXList {
  FXDECLARE(ThemeList)
protected:
  ThemeList();
  virtual FX::FXListItem* createItem(const FX::FXString& text, FX::FXIcon* icon, void* ptr);
  virtual void moveContents(FX::FXint x, FX::FXint y);
private:
  ThemeList(const ThemeList&) = delete;
  ThemeList& operator=(const ThemeList&) = delete;
public:
  long onAutoScroll(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXList::ID_LAST
  };

  /// Construct a list with the same arguments as FXList
  ThemeList(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
            FX::FXuint opts = FX::LIST_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
            FX::FXint w = 0, FX::FXint h = 0);

  /// Append an item and return its index; with notify the target gets
  /// SEL_INSERTED with the index
  FX::FXint appendItem(const FX::FXString& text, FX::FXIcon* icon = nullptr, void* ptr = nullptr,
                       FX::FXbool notify = FALSE);

  /// Make an item current (-1 for none), dropping the selection; in
  /// browse-select mode an enabled current item is selected. With notify
  /// the target gets SEL_CHANGED with the index
  virtual void setCurrentItem(FX::FXint index, FX::FXbool notify = FALSE);
};

#endif
