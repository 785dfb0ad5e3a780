#ifndef SELVAR_THEMETEXTFIELD_H
#define SELVAR_THEMETEXTFIELD_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

#include "lib/libguitheme/layout/ThemeCornerSample.h"

/*
 * The single-line text input of the themed widget library: the toolkit's
 * FXTextField with the colour scheme's colours and a keyboard filter made
 * for forms.
 *
 * - ";", "|" and the backslash never enter the text, typed or pasted:
 *   stored records use them as separators.
 * - Enter is left to the window, so the default button fires; the target
 *   never gets a command for it.
 * - Down and Up move the focus to the next and previous widget, as Tab and
 *   Shift+Tab do.
 * - The text stops growing one character short of the column count given
 *   at construction: typing stops there and a paste is cut to the room
 *   left. Only the program (setText) may set a longer text; it is kept
 *   whole, and may then be shortened but not lengthened by the user.
 *
 * The field never takes the window's default role on focus, as the toolkit's
 * text field does, so the default button keeps Enter. Right clicks are
 * swallowed. Its kind is KIND_TEXTFIELD.
 *
 * It paints itself into an off-screen image, copied to the screen in one
 * operation. With FRAME_SUNKEN or FRAME_RAISED it draws a one-pixel frame
 * with rounded corners, blended into the colours of the container's
 * background picture under its corners (sampled by adaptToBackground
 * after each layout of the container); the frame takes the scheme's
 * focus colour while focused and its inactive colour while disabled. The
 * border mask opens the frame on one side (BORDER_OPEN_*), for a field
 * that joins another widget there.
 */
class ThemeTextField : public FX::FXTextField, public ThemePlaced {
  FXDECLARE(ThemeTextField)
protected:
  FX::FXColor inactiveFrameColor; // Frame while disabled
  FX::FXColor frameColor;         // Frame while enabled, without focus
  FX::FXColor focusFrameColor;    // Frame while focused
  FX::FXColor fieldTextColor;     // Text while enabled
  FX::FXColor inactiveTextColor;  // Text while disabled
  FX::FXColor inactiveBackColor;  // Background while disabled
  FX::FXColor fieldBackColor;     // Background while enabled
  FX::FXint   maxLength;          // Text stops growing one short of this length
  FX::FXuint  borderMask;         // Parts of the frame drawn (BORDER_*)
  ThemeCornerSample corners;      // Background under the corners
  FX::FXImage* backBuffer;        // Off-screen image of the field's size
  bool         formatting;        // The field is writing its own text: no length limit
protected:
  ThemeTextField();
  static bool arrowToTab(FX::FXEvent* event);
  static bool isNavigationKey(FX::FXuint code);
  long passOn(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  void replaceTyped(const FX::FXString& text);
private:
  void keepDefault(bool take);
  long showFocus(FX::FXColor border, FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  ThemeTextField(const ThemeTextField&) = delete;
  ThemeTextField& operator=(const ThemeTextField&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);
  long onFocusIn(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
  long onRightBtnPress(FX::FXObject*, FX::FXSelector, void*);
  long onVerify(FX::FXObject*, FX::FXSelector, void*);
  long onCmdInsertString(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOverstString(FX::FXObject*, FX::FXSelector, void*);
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Parts of the rounded frame (any combination)
  enum {
    BORDER_ROUNDED     = 1,  /// Closed frame with four rounded corners
    BORDER_OPEN_BOTTOM = 2,  /// Open at the bottom, rounded at the top
    BORDER_OPEN_TOP    = 4,  /// Open at the top: only the bottom corner pixels
    BORDER_OPEN_RIGHT  = 8,  /// Open on the right, rounded on the left
    BORDER_OPEN_LEFT   = 16  /// Open on the left, rounded on the right
  };

  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXTextField::ID_LAST
  };

  /// Draw the frame parts a border mask names over the rectangle (0, 0, w,
  /// h), in the order that lets them combine (ThemeDraw.h for the colours)
  static void drawMaskedFrame(FX::FXDC& dc, FX::FXint w, FX::FXint h, FX::FXuint mask,
                              const FX::FXColor corners[4], const FX::FXColor inner[4], FX::FXColor frame);

  /// True for the characters the field refuses: ";", "|" and the backslash
  static bool isRefused(FX::FXchar c);

  /// Construct a field with the same arguments as FXTextField; the left and
  /// right padding each get 2 more pixels, and ncols is the length limit
  ThemeTextField(FX::FXComposite* p, FX::FXint ncols, FX::FXObject* tgt = nullptr,
                 FX::FXSelector sel = 0, FX::FXuint opts = FX::TEXTFIELD_NORMAL,
                 FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                 FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
                 FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// Create the field and its off-screen image
  void create() override;

  /// Keep the off-screen image at the field's size
  void layout() override;

  /// Choose the parts of the frame drawn (BORDER_*); seen at the next paint
  void setBorderMask(FX::FXuint mask);

  /// Parts of the frame drawn
  FX::FXuint getBorderMask() const { return borderMask; }

  /// Sample the container's background picture under the four corners
  /// when the field's place in it changed; run by the themed containers.
  /// (dx, dy) is the place of the field's parent in the container, for
  /// the field of a combo box
  void adaptToBackground(FX::FXComposite* container, FX::FXint dx = 0, FX::FXint dy = 0);

  /// Take the place in the container's picture (adaptToBackground)
  void placeIn(FX::FXComposite* container) override { adaptToBackground(container); }

  /// Colour of the background under a corner (ThemeCorner index)
  FX::FXColor getCornerColor(FX::FXint corner) const { return corners.colors[corner & 3]; }

  /// Take the focus, leaving the window's default button as it is
  void setFocus() override;

  /// Give up the focus, leaving the window's default button as it is
  void killFocus() override;

  /// Enable the field, with the scheme's colours for an active field
  void enable() override;

  /// Disable the field, with the scheme's colours for an inactive field
  void disable() override;

  /// The value the field stands for; here the trimmed text
  virtual FX::FXString getValueText() const;

  /// The text without leading and trailing white space
  FX::FXString getTrimmedText() const;

  /// True when the trimmed text is empty
  FX::FXbool isEmpty() const;

  /// Empty the field without notifying the target
  void clear();

  /// Length limit given at construction
  FX::FXint getMaxLength() const { return maxLength; }

  /// Most characters typing or pasting may bring the text to
  FX::FXint getLengthLimit() const;

  /// The text with every apostrophe doubled, trimmed, for a query text
  FX::FXString getEscapedText() const;

  /// Delete the off-screen image
  virtual ~ThemeTextField();
};

#endif
