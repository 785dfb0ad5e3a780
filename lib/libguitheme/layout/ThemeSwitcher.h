#ifndef SELVAR_THEMESWITCHER_H
#define SELVAR_THEMESWITCHER_H

#include "lib/libguitheme/layout/ThemePacker.h"

/*
 * A themed container that shows one of its children at a time, exactly as
 * the toolkit's FXSwitcher does: every child gets the whole interior, the
 * current one is shown and the others hidden (SWITCHER_HCOLLAPSE and
 * SWITCHER_VCOLLAPSE size the switcher to the current child only). The
 * toolkit switcher's commands (ID_OPEN_FIRST ... and the value messages)
 * choose the child. It paints its background colour and frame through an
 * off-screen image, then passes background offsets down.
 */
class ThemeSwitcher : public ThemePacker {
  FXDECLARE(ThemeSwitcher)
protected:
  FX::FXint    current;    // Index of the child shown
  FX::FXImage* paintImage; // Off-screen image the switcher is drawn into
protected:
  ThemeSwitcher();
private:
  ThemeSwitcher(const ThemeSwitcher&) = delete;
  ThemeSwitcher& operator=(const ThemeSwitcher&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSetValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSetIntValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGetIntValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOpen(FX::FXObject*, FX::FXSelector, void*);
  long onUpdOpen(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers, those of the toolkit switcher
  enum {
    ID_OPEN_FIRST = ThemePacker::ID_LAST,
    ID_OPEN_LAST = ID_OPEN_FIRST + 100,
    ID_LAST
  };

  /// Construct a switcher with the same arguments as FXSwitcher
  ThemeSwitcher(FX::FXComposite* p, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
                FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_SPACING, FX::FXint pr = FX::DEFAULT_SPACING,
                FX::FXint pt = FX::DEFAULT_SPACING, FX::FXint pb = FX::DEFAULT_SPACING);

  /// Create the switcher and its off-screen image
  virtual void create();

  /// Give every child the interior, show the current one
  virtual void layout();

  /// Widest child (the current one when collapsed), with padding and border
  virtual FX::FXint getDefaultWidth();

  /// Tallest child (the current one when collapsed), with padding and border
  virtual FX::FXint getDefaultHeight();

  /// Show the child at index; with notify, send SEL_COMMAND with the index
  /// to the target. Out of range or current: nothing happens
  void setCurrent(FX::FXint index, FX::FXbool notify = FALSE);

  /// Index of the child shown
  FX::FXint getCurrent() const { return current; }

  /// Save the packer and the current index
  virtual void save(FX::FXStream& store) const;

  /// Load the packer and the current index
  virtual void load(FX::FXStream& store);

  /// Delete the off-screen image
  virtual ~ThemeSwitcher();
};

#endif
