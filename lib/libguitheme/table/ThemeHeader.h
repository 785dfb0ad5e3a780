#ifndef SELVAR_THEMEHEADER_H
#define SELVAR_THEMEHEADER_H

#include <fox-1.6/fx.h>

class ThemeGradient;

/*
 * The column header of the themed table: the toolkit's header painted over
 * a scheme gradient, with items outlined in the scheme's header line colour
 * and sort arrows drawn as chevrons (ThemeHeaderItem). It paints into an
 * off-screen image copied to the screen in one operation; the gradient is
 * scaled to the header's height at each layout, not at each paint.
 *
 * A press in the resize zone at the left edge of an item resizes the
 * nearest earlier item that is not hidden (size above 0), so hidden columns
 * cannot be dragged open by accident.
 */
class ThemeHeader : public FX::FXHeader {
  FXDECLARE(ThemeHeader)
protected:
  ThemeGradient* headerGradient;  // Template, owned
  ThemeGradient* scaledGradient;  // Template scaled to the header, owned
  FX::FXImage*   backBuffer;      // Off-screen image of the header's size
protected:
  ThemeHeader();
  virtual FX::FXHeaderItem* createItem(const FX::FXString& text, FX::FXIcon* icon, FX::FXint size, void* ptr);
private:
  ThemeHeader(const ThemeHeader&) = delete;
  ThemeHeader& operator=(const ThemeHeader&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Construct a header with the toolkit header's arguments, in the
  /// scheme's header colours and gradient
  ThemeHeader(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
              FX::FXuint opts = FX::HEADER_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
              FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
              FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// Create the header and its off-screen image
  virtual void create();

  /// Lay out, then scale the gradient and size the off-screen image to the header
  virtual void layout();

  /// Replace the gradient template (taken over); scaled at the next layout
  void setGradient(ThemeGradient* gradient);

  /// The gradient template, or null
  ThemeGradient* getGradient() const { return headerGradient; }

  /// Free the gradients and the off-screen image
  virtual ~ThemeHeader();
};

#endif
