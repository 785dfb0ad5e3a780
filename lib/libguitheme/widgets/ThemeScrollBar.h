#ifndef SELVAR_THEMESCROLLBAR_H
#define SELVAR_THEMESCROLLBAR_H

#include <fox-1.6/fx.h>

class ThemeGradient;

/*
 * The toolkit's scroll bar painted with the colour scheme: two arrow
 * buttons and a track shaded across the bar, a thumb with a rounded frame,
 * chevron arrows and a line along the outer edge (the top of a horizontal
 * bar, the left of a vertical one).
 *
 * An arrow is drawn in the scheme's end colour while the scrolled view has
 * reached that end; the owner of the bar, which knows the view, tells it
 * through setAtTop and the like (a new bar stands at the top or left end).
 * Dragging, arrow presses and the thumb's place and size are the toolkit's.
 *
 * The gradients are copied from the current scheme's table, so a bar may be
 * built only once the scheme's gradients exist (applyScheme). It paints
 * itself into an off-screen image, copied to the screen in one operation;
 * the arrows show no pressed state.
 */
class ThemeScrollBar : public FX::FXScrollBar {
  FXDECLARE(ThemeScrollBar)
protected:
  ThemeGradient* trackGradient;   // Template of the track, owned
  ThemeGradient* buttonGradient;  // Template of the arrow buttons, owned
  ThemeGradient* thumbGradient;   // Template of the thumb, owned
  ThemeGradient* scaledTrack;     // Track scaled to the bar's thickness, owned
  ThemeGradient* scaledButton;    // Buttons scaled likewise, owned
  ThemeGradient* scaledThumb;     // Thumb scaled likewise, owned
  FX::FXbool     atTop;           // Vertical view shows its first line
  FX::FXbool     atBottom;        // Vertical view shows its last line
  FX::FXbool     atLeft;          // Horizontal view shows its first column
  FX::FXbool     atRight;         // Horizontal view shows its last column
  FX::FXColor    thumbCorners[4]; // Thumb template's first colour twice, last twice
  FX::FXColor    trackCorners[4]; // Track template's first colour twice, last twice
  FX::FXImage*   backBuffer;      // Off-screen image of the bar's size, owned
protected:
  ThemeScrollBar();
private:
  void setEnd(FX::FXbool& flag, FX::FXbool reached);
  void freeGradients();
  void paintHorizontalBar(FX::FXDC& dc);
  void paintVerticalBar(FX::FXDC& dc);
  ThemeScrollBar(const ThemeScrollBar&) = delete;
  ThemeScrollBar& operator=(const ThemeScrollBar&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXScrollBar::ID_LAST
  };

  /// Construct a scroll bar with the same arguments as FXScrollBar, shaded
  /// with the current scheme's track, button and thumb gradients
  ThemeScrollBar(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
                 FX::FXuint opts = FX::SCROLLBAR_VERTICAL, FX::FXint x = 0, FX::FXint y = 0,
                 FX::FXint w = 0, FX::FXint h = 0);

  /// Create the bar and its off-screen image
  virtual void create();

  /// Scale the gradients to the bar's thickness, place the thumb and keep
  /// the off-screen image at the bar's size
  virtual void layout();

  /// Take over three gradient templates (track, buttons, thumb), deleting
  /// the previous ones; they are scaled at the next layout
  void setGradients(ThemeGradient* track, ThemeGradient* button, ThemeGradient* thumb);

  /// Tell a vertical bar whether its view shows the first line
  void setAtTop(FX::FXbool reached) { setEnd(atTop, reached); }

  /// Tell a vertical bar whether its view shows the last line
  void setAtBottom(FX::FXbool reached) { setEnd(atBottom, reached); }

  /// Tell a horizontal bar whether its view shows the first column
  void setAtLeft(FX::FXbool reached) { setEnd(atLeft, reached); }

  /// Tell a horizontal bar whether its view shows the last column
  void setAtRight(FX::FXbool reached) { setEnd(atRight, reached); }

  /// Whether a vertical bar's view shows the first line
  FX::FXbool getAtTop() const { return atTop; }

  /// Whether a vertical bar's view shows the last line
  FX::FXbool getAtBottom() const { return atBottom; }

  /// Whether a horizontal bar's view shows the first column
  FX::FXbool getAtLeft() const { return atLeft; }

  /// Whether a horizontal bar's view shows the last column
  FX::FXbool getAtRight() const { return atRight; }

  /// Thumb's first colour twice, then its last colour twice
  const FX::FXColor* getThumbCorners() const { return thumbCorners; }

  /// Track's first colour twice, then its last colour twice
  const FX::FXColor* getTrackCorners() const { return trackCorners; }

  /// Delete the gradients and the off-screen image
  virtual ~ThemeScrollBar();
};

#endif
