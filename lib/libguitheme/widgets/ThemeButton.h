#ifndef SELVAR_THEMEBUTTON_H
#define SELVAR_THEMEBUTTON_H

#include "lib/libguitheme/widgets/ThemeLabel.h"

/*
 * A push button of the themed widget library: a ThemeLabel that shows a
 * stretched picture and an icon for each state, composited over its
 * container's background picture (transparent corners of a rounded button
 * show the container's picture):
 *
 * - disabled: the inactive picture, with the normal icon;
 * - pressed (Space or Return held while focused): the pressed picture;
 * - pointer over the button, or focus: the "over" picture;
 * - otherwise the normal picture.
 *
 * A missing picture falls through to the next rule. Icons (setIcon2) must
 * be given before the pictures (setBack), and the pictures only once; both
 * rules stop the program when broken. A click sends the target
 * SEL_COMMAND with the value 1 on release (after offering it
 * SEL_LEFTBUTTONRELEASE); the keyboard sends it when the key comes up.
 * BUTTON_INITIAL makes the button the window's initial default button.
 * The button takes the focus when the pointer enters it. Its kind is
 * KIND_BUTTON.
 */
class ThemeButton : public ThemeLabel {
  FXDECLARE(ThemeButton)
protected:
  FX::FXuchar     state;        // STATE_UP, STATE_DOWN or STATE_ENGAGED
  FX::ThemeImage* iconInactive; // Icon over backInactive; shares the normal icon's pixels
  FX::ThemeImage* iconOver;     // Icon while the pointer is over the button
  FX::ThemeImage* iconPressed;  // Icon while pressed
  FX::ThemeImage* backNormal;   // Stretched picture of the normal state
  FX::ThemeImage* backOver;     // Stretched picture under the pointer
  FX::ThemeImage* backPressed;  // Stretched picture while pressed
  FX::ThemeImage* backInactive; // Stretched picture while disabled
  FX::FXbool      pointerInside; // Between an enter and a leave
protected:
  ThemeButton();
  bool isTriggerKey(FX::FXuint code) const;
  bool looksHovered() const;
private:
  ThemeButton(const ThemeButton&) = delete;
  ThemeButton& operator=(const ThemeButton&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
  long onEnter(FX::FXObject*, FX::FXSelector, void*);
  long onLeave(FX::FXObject*, FX::FXSelector, void*);
  long onFocusIn(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void*);
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemeLabel::ID_LAST
  };

  /// Construct a button that sends SEL_COMMAND with sel to tgt
  ThemeButton(FX::FXComposite* p, const FX::FXString& text, FX::FXObject* tgt = nullptr,
              FX::FXSelector sel = 0, FX::FXuint opts = FX::BUTTON_NORMAL,
              FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
              FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
              FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// The button takes the keyboard focus
  virtual bool canFocus() const;

  /// Keep the off-screen image at the button's size
  virtual void layout();

  /// Icons of the normal, pointer-over and pressed states, sharing the
  /// images' pixels (each may be null); only before setBack
  void setIcon2(FX::FXImage* normal, FX::FXImage* over = nullptr, FX::FXImage* pressed = nullptr);

  /// Pictures of the four states, copied from the masters with their
  /// stretch marks (each may be null); only once
  void setBack(FX::ThemeImage* normal, FX::ThemeImage* over = nullptr, FX::ThemeImage* pressed = nullptr,
               FX::ThemeImage* inactive = nullptr);

  /// Change the state (STATE_UP, STATE_DOWN, STATE_ENGAGED)
  void setState(FX::FXuint s);

  /// The state
  FX::FXuint getState() const { return state; }

  /// Take the button's place in the container's background picture
  virtual void placeBackground(FX::FXComposite* container);

  /// Picture of the normal state, or null
  FX::ThemeImage* getBackNormal() const { return backNormal; }

  /// Delete the icons and pictures
  virtual ~ThemeButton();
};

#endif
