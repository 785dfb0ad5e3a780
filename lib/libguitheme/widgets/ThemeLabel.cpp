/*
 * Implements the themed label. Construction picks the picture to paint from (the themed
 * container's, or a tab book's page picture), builds an icon that shares the given image's pixels,
 * and allocates an off-screen image. Sizing and painting both go through measure and placeContent,
 * so the icon's place in the picture matches where it is drawn. After layout a container calls
 * placeBackground, which stores the label's offset in the picture and moves the icon to match.
 * onPaint then copies picture, icon and text into the off-screen image, and that image to the
 * window.
 */
#include "lib/libguitheme/widgets/ThemeLabel.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"
#include "lib/libguitheme/layout/ThemeTabBook.h"
#include "support/NumberText.h"

using namespace FX;

FXDEFMAP(ThemeLabel) ThemeLabelMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeLabel::onPaint),
};

FXIMPLEMENT(ThemeLabel, FXLabel, ThemeLabelMap, ARRAYNUMBER(ThemeLabelMap))

namespace {

// Space between icon and text when both are there.
const FXint iconGap = 10;

// The picture a new label or button paints from: its themed container's,
// or a tab book's page picture.
ThemeImage* containerPicture(FXComposite* parent) {
  // Only KIND_CONTAINER parents and ThemeTabBook tab books give a picture. Any other parent leaves
  // the label painting its background colour.
  switch (themeKind(parent)) {
    case KIND_CONTAINER:
      return ThemePacker::findBackImage(parent);
    case KIND_TABBOOK:
      if (const ThemeTabBook* book = dynamic_cast<const ThemeTabBook*>(parent)) return book->getPageImage();
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

ThemeLabel::ThemeLabel()
    : minTextWidth(0), minColumns(0), themeIcon(nullptr), backImage(nullptr), offsetX(0), offsetY(0),
      paintImage(nullptr) {}

// backImage is chosen once here from the parent and is never changed afterwards.
ThemeLabel::ThemeLabel(FXComposite* p, const FXString& text, FXImage* image, FXuint opts,
                       FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text, nullptr, opts, x, y, w, h, pl, pr, pt, pb),
      minTextWidth(0), minColumns(0), themeIcon(nullptr), backImage(containerPicture(p)),
      offsetX(0), offsetY(0),
      paintImage(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {
  setThemeKind(this, KIND_LABEL);
  setBackColor(p->getBackColor());
  setTextColor(currentScheme->labelTextColor);
  if (image) themeIcon = makeIcon(image, backImage);
}

// A negative n is taken as 0, which reserves no width. measureColumns sets the width here only if
// the font already exists on the server.
ThemeLabel::ThemeLabel(FXComposite* p, FXint n, FXImage* image, FXuint opts,
                       FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, FXString::null, nullptr, opts, x, y, w, h, pl, pr, pt, pb),
      minTextWidth(0), minColumns(FXMAX(n, 0)), themeIcon(nullptr), backImage(containerPicture(p)),
      offsetX(0), offsetY(0),
      paintImage(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {
  setThemeKind(this, KIND_LABEL);
  setBackColor(p->getBackColor());
  setTextColor(currentScheme->labelTextColor);
  if (image && image->getData()) themeIcon = makeIcon(image, backImage);
  measureColumns();
}

// The width of the reserved digits needs a font the server knows: measured
// at construction when it is, else at creation.
void ThemeLabel::measureColumns() {
  // With minColumns 4 this measures the text 0000. Until the font has an id, minTextWidth stays 0.
  if (minColumns > 0 && font->id()) minTextWidth = font->getTextWidth(FXString('0', minColumns));
}

// A picture over the image's pixels (shared, not copied), composited over
// the given parent picture.
ThemeImage* ThemeLabel::makeIcon(FXImage* image, ThemeImage* parent) const {
  // The picture points at the image's pixel data, so the image must keep its pixels for as long as
  // the icon lives. Transparent icon pixels are composited over backColor and the parent picture.
  ThemeImage* made = new ThemeImage(getApp(), image->getData(), ThemeImage::sharedKeep,
                                    image->getWidth(), image->getHeight());
  made->setBackColor(backColor);
  made->setParent(parent);
  return made;
}

// Measures again because the font now has a server id, filling minTextWidth where construction
// could not.
void ThemeLabel::create() {
  FXLabel::create();
  paintImage->create();
  measureColumns();
}

void ThemeLabel::layout() {
  FXLabel::layout();
  if (paintImage->getWidth() != width || paintImage->getHeight() != height) {
    paintImage->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
}

void ThemeLabel::measure(FXint& tw, FXint& th, FXint& iw, FXint& ih) const {
  // An empty label measures 0 by 0, and so does a missing icon.
  tw = label.empty() ? 0 : labelWidth(label);
  th = label.empty() ? 0 : labelHeight(label);
  iw = themeIcon ? themeIcon->getWidth() : 0;
  ih = themeIcon ? themeIcon->getHeight() : 0;
}

FXint ThemeLabel::getDefaultWidth() {
  FXint tw, th, iw, ih;
  measure(tw, th, iw, ih);
  // Text 40 wide beside a 16-pixel icon gives 40+16+10 = 66; with the icon above or below, the
  // wider of 40 and 16. minTextWidth widens shorter text.
  const FXint t = FXMAX(tw, minTextWidth);
  FXint w;
  if (options & (ICON_BEFORE_TEXT | ICON_AFTER_TEXT)) {
    w = t + iw + ((t && iw) ? iconGap : 0);
  } else {
    w = FXMAX(t, iw);
  }
  return padleft + padright + (border << 1) + w;
}

FXint ThemeLabel::getDefaultHeight() {
  FXint tw, th, iw, ih;
  measure(tw, th, iw, ih);
  // An empty label still reserves one line of the font's height, so it never collapses to its
  // padding.
  if (label.empty()) th = font->getFontHeight();
  const FXint h = (options & (ICON_ABOVE_TEXT | ICON_BELOW_TEXT)) ? th + ih : FXMAX(th, ih);
  return padtop + padbottom + (border << 1) + h;
}

// Columns of the text and the icon for the justification bits.
void ThemeLabel::placeContent(FXint tw, FXint iw, FXint& tx, FXint& ix) const {
  // left and right bound the content inside border and padding, as columns of the label itself.
  const FXint left = border + padleft;
  const FXint right = width - padright - border;
  const FXint gap = (tw && iw) ? iconGap : 0;
  const bool before = (options & ICON_BEFORE_TEXT) != 0;
  const bool after = !before && (options & ICON_AFTER_TEXT);
  const bool toLeft = (options & JUSTIFY_LEFT) != 0;
  const bool toRight = (options & JUSTIFY_RIGHT) != 0;
  // With both justify bits, icon and text go to opposite edges; without a before or after bit,
  // both start at the left.
  if (toLeft && toRight) {
    if (before) {
      ix = left;
      tx = right - tw;
    } else if (after) {
      tx = left;
      ix = right - iw;
    } else {
      tx = ix = left;
    }
  } else if (toLeft) {
    if (before) {
      ix = left;
      tx = left + iw + gap;
    } else if (after) {
      tx = left;
      ix = left + tw + gap;
    } else {
      tx = ix = left;
    }
  } else if (toRight) {
    if (before) {
      tx = right - tw;
      ix = right - tw - iw - gap;
    } else if (after) {
      ix = right - iw;
      tx = right - tw - iw - gap;
    } else {
      ix = right - iw;
      tx = right - tw;
    }
  } else {
    // a is half the free width. Room 100 with text 40, icon 16 and gap 10 gives a = 17, the icon
    // at left+17 and the text at left+43. Integer division drops an odd pixel.
    const FXint a = (right - left - tw - iw - gap) / 2;
    if (before) {
      ix = left + a;
      tx = left + a + iw + gap;
    } else if (after) {
      tx = left + a;
      ix = left + a + tw + gap;
    } else {
      // Without a before or after bit, text and icon are each centred on their own.
      tx = left + (right - left - tw) / 2;
      ix = left + (right - left - iw) / 2;
    }
  }
}

// Sizes and places of text and icon, as the paint draws them.
void ThemeLabel::placeAll(FXint& tw, FXint& th, FXint& iw, FXint& ih, FXint& tx, FXint& ix, FXint& ty, FXint& iy) {
  measure(tw, th, iw, ih);
  placeContent(tw, iw, tx, ix);
  // FXLabel's just_y picks the rows from the vertical justification and the above and below bits.
  just_y(ty, iy, th, ih);
}

// The offset the container gives: its own origin plus the label's place.
bool ThemeLabel::newOffset(FXComposite* container) {
  FXint ox, oy;
  ThemePacker::childOrigin(container, ox, oy);
  const FXint nx = ox + xpos;
  const FXint ny = oy + ypos;
  // Answers false when nothing moved, so callers can skip moving the icon and repainting.
  if (nx == offsetX && ny == offsetY) return false;
  offsetX = nx;
  offsetY = ny;
  return true;
}

void ThemeLabel::placeBackground(FXComposite* container) {
  if (!newOffset(container)) return;
  if (themeIcon) {
    FXint tw, th, iw, ih, tx, ix, ty, iy;
    placeAll(tw, th, iw, ih, tx, ix, ty, iy);
    // The icon's own x and y are set to its place in the picture, so it composites over the
    // matching part of it.
    themeIcon->setX(offsetX + ix);
    themeIcon->setY(offsetY + iy);
  }
  update();
}

void ThemeLabel::setImage(FXImage* image) {
  delete themeIcon;
  themeIcon = nullptr;
  // The new icon's parent picture is looked up from the parent now, not taken from backImage.
  // recalc asks for a new layout because the default size depends on the icon.
  if (image && image->getData()) themeIcon = makeIcon(image, ThemePacker::findBackImage(getParent()));
  recalc();
  update();
}

// The picture behind the label, or its background colour without one.
void ThemeLabel::paintBackground(FXDCWindow& dc, const FXRectangle& exposed) {
  if (backImage) {
    // The picture is created on the server on first use. The whole label area is then copied from
    // the picture at the label's offset, while without a picture only the exposed rectangle is
    // filled.
    if (!backImage->id()) backImage->create();
    dc.drawArea(backImage, offsetX, offsetY, width, height, 0, 0);
  } else {
    dc.setForeground(backColor);
    dc.fillRectangle(exposed.x, exposed.y, exposed.w, exposed.h);
  }
}

void ThemeLabel::drawText(FXDCWindow& dc, FXint tx, FXint ty, FXint tw, FXint th, FXColor color) {
  dc.setFont(font);
  dc.setForeground(color);
  drawLabel(dc, label, hotoff, tx, ty, tw, th);
}

long ThemeLabel::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  FXint tw, th, iw, ih, tx, ix, ty, iy;
  placeAll(tw, th, iw, ih, tx, ix, ty, iy);
  {
    // The off-screen context ends with this block, before the image is copied to the window.
    FXDCWindow dc(paintImage);
    paintBackground(dc, event->rect);
    if (themeIcon) {
      if (!themeIcon->id()) themeIcon->create();
      dc.drawImage(themeIcon, ix, iy);
    }
    if (!label.empty()) {
      if (isEnabled()) {
        drawText(dc, tx, ty, tw, th, textColor);
      } else {
        // Disabled text is drawn twice: highlight one pixel down-right, then shadow over it.
        drawText(dc, tx + 1, ty + 1, tw, th, hiliteColor);
        drawText(dc, tx, ty, tw, th, shadowColor);
      }
    }
  }
  FXDCWindow dc(this, event);
  dc.drawImage(paintImage, 0, 0);
  return 1;
}

FXString ThemeLabel::getValueText() const {
  // Works on a copy, because trim changes the string it is called on.
  FXString text(label);
  return text.trim();
}

FXbool ThemeLabel::isEmpty() const {
  return getValueText().empty();
}

FXdouble ThemeLabel::getDouble() const {
  return FXDoubleVal(getValueText());
}

FXfloat ThemeLabel::getFloat() const {
  return static_cast<FXfloat>(getDouble());
}

FXString ThemeLabel::getEscapedText() const {
  // Built on getValueText, so surrounding white space is dropped before the apostrophes are
  // doubled.
  return doubleApostrophes(getValueText());
}

ThemeLabel::~ThemeLabel() {
  delete themeIcon;
  delete paintImage;
}
