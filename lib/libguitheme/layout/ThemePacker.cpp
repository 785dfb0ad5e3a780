#include "lib/libguitheme/layout/ThemePacker.h"

#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemeKind.h"

using namespace FX;

FXDEFMAP(ThemePacker) ThemePackerMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemePacker::onPaint),
};

FXIMPLEMENT(ThemePacker, FXPacker, ThemePackerMap, ARRAYNUMBER(ThemePackerMap))

namespace {

// The layout hints and sizes of one direction, so that the vertical and the
// horizontal frame share one packing routine.
struct Axis {
  bool vertical;
  FXuint fixSize() const { return vertical ? LAYOUT_FIX_HEIGHT : LAYOUT_FIX_WIDTH; }
  FXuint fill() const { return vertical ? LAYOUT_FILL_Y : LAYOUT_FILL_X; }
  FXuint center() const { return vertical ? LAYOUT_CENTER_Y : LAYOUT_CENTER_X; }
  FXuint far() const { return vertical ? LAYOUT_BOTTOM : LAYOUT_RIGHT; }
  FXuint uniform() const { return vertical ? PACK_UNIFORM_HEIGHT : PACK_UNIFORM_WIDTH; }
  // Both the far and the centre hint make a fixed position.
  bool fixedPlace(FXuint hints) const { return (hints & far()) && (hints & center()); }
  FXint place(const FXWindow* w) const { return vertical ? w->getY() : w->getX(); }
  FXint size(const FXWindow* w) const { return vertical ? w->getHeight() : w->getWidth(); }
  FXint defaultSize(FXWindow* w) const { return vertical ? w->getDefaultHeight() : w->getDefaultWidth(); }
  Axis across() const { return Axis{!vertical}; }
  // A child's size before any share of free space: fixed, uniform or its own.
  FXint natural(FXWindow* child, FXuint options, FXint largest) const {
    if (child->getLayoutHints() & fixSize()) return size(child);
    if (options & uniform()) return largest;
    return defaultSize(child);
  }
};

FXint largestChild(const FXComposite* c, const Axis& axis) {
  return axis.vertical ? c->maxChildHeight() : c->maxChildWidth();
}

// What a frame's length leaves to share along its direction: the length
// less the children of their own size and the spacing, and the sum and
// number of the natural sizes of the children that take a share.
struct Shares {
  FXint remain;
  FXint sum;
  FXint expanding;
};

Shares measureShares(const FXComposite* frame, const Axis& along, FXuint options, FXint largest, FXint length,
                     FXint spacing) {
  Shares shares{length, 0, 0};
  FXint count = 0;
  for (FXWindow* child = frame->getFirst(); child; child = child->getNext()) {
    if (!child->shown()) continue;
    const FXuint hints = child->getLayoutHints();
    if (along.fixedPlace(hints)) continue;
    const FXint size = along.natural(child, options, largest);
    FXASSERT(size >= 0);
    if ((hints & along.center()) || ((hints & along.fill()) && !(hints & along.fixSize()))) {
      shares.sum += size;
      ++shares.expanding;
    } else {
      shares.remain -= size;
    }
    ++count;
  }
  if (count > 1) shares.remain -= spacing * (count - 1);
  return shares;
}

// A child's place and size across the frame's direction, between start and
// end, by its hints.
void placeAcross(FXWindow* child, const Axis& across, FXuint options, FXint largestAcross, FXint start, FXint end,
                 FXint& place, FXint& size) {
  const FXuint hints = child->getLayoutHints();
  if (hints & across.fixSize()) size = across.size(child);
  else if (options & across.uniform()) size = largestAcross;
  else if (hints & across.fill()) size = end - start;
  else size = across.defaultSize(child);
  if (across.fixedPlace(hints)) place = across.place(child);
  else if (hints & across.center()) place = start + (end - start - size) / 2;
  else if (hints & across.far()) place = end - size;
  else place = start;
}

bool canDisable(ThemeKind kind) {
  switch (kind) {
    case KIND_CONTAINER: case KIND_BUTTON: case KIND_SPLITTER: case KIND_TEXTFIELD:
    case KIND_COMBOBOX: case KIND_TABBOOK: case KIND_CHECKBUTTON:
      return true;
    default:
      return false;
  }
}

// Each themed child paints from the pictures and must show what changed.
bool isThemed(ThemeKind kind) {
  return canDisable(kind) || kind == KIND_LABEL;
}

}  // namespace

// One share of the free space: proportional to the natural size when the
// expanding sizes sum to more than 0, else equal, the remainder carried
// from one share to the next so that the shares add up exactly.
FXint ThemePacker::shareSpace(FXint natural, FXint remain, FXint sum, FXint count, FXint& carry) {
  const FXint total = sum > 0 ? sum : count;
  const FXint t = sum > 0 ? natural * remain : remain;
  FXint part = t / total;
  carry += t % total;
  if (carry >= total) {
    ++part;
    carry -= total;
  }
  return part;
}

ThemePacker::ThemePacker() : offsetX(0), offsetY(0), backImage(nullptr) {}

ThemePacker::ThemePacker(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                         FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXPacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), offsetX(0), offsetY(0), backImage(nullptr) {
  setThemeKind(this, KIND_CONTAINER);
  setBackColor(p->getBackColor());
}

void ThemePacker::create() {
  FXPacker::create();
}

void ThemePacker::enable() {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (canDisable(themeKind(child))) child->enable();
  }
}

void ThemePacker::disable() {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (canDisable(themeKind(child))) child->disable();
  }
}

void ThemePacker::setBack(ThemeImage* master) {
  ThemeImage* old = backImage;
  backImage = nullptr;
  ThemeImage* image = nullptr;
  if (master) {
    if (!hasMarks(master)) {
      image = new ThemeImage(getApp(), master->getData(), ThemeImage::sharedKeep,
                             master->getWidth(), master->getHeight());
    } else {
      image = new ThemeImage(getApp(), nullptr, ThemeImage::sharedKeep, 1, 1);
      *image = *master;
    }
    image->setBackColor(getBackColor());
    image->setParent(findBackImage(this));
    image->setX(offsetX);
    image->setY(offsetY);
  }
  delete old;
  backImage = image;
  update();
}

void ThemePacker::dropComposites(ThemeImage* image) {
  for (ThemeImage* child = image->getFirst(); child; child = child->getNext()) {
    dropComposites(child);
    child->destroy();
  }
}

ThemeImage* ThemePacker::findBackImage(FXWindow* window) {
  for (FXWindow* w = window; w; w = w->getParent()) {
    const ThemePlaced* placed = ThemePlaced::of(w);
    if (ThemeImage* picture = placed ? placed->pictureForChildren() : nullptr) return picture;
  }
  return nullptr;
}

// A container with a picture of its own is the origin of its children's
// offsets; one without passes on its own place in the picture above.
void ThemePacker::childOrigin(const FXWindow* container, FXint& ox, FXint& oy) {
  ox = oy = 0;
  if (themeKind(container) != KIND_CONTAINER) return;
  if (const ThemePacker* packer = dynamic_cast<const ThemePacker*>(container)) packer->offsetForChildren(ox, oy);
}

void ThemePacker::offsetForChildren(FXint& ox, FXint& oy) const {
  ox = backImage ? 0 : offsetX;
  oy = backImage ? 0 : offsetY;
}

void ThemePacker::childOffset(const FXWindow* window, FXint& ox, FXint& oy) {
  ox = oy = 0;
  if (const ThemePlaced* placed = ThemePlaced::of(window)) placed->offsetForChildren(ox, oy);
}

void ThemePacker::placeChild(FXWindow* child, FXComposite* container) {
  if (ThemePlaced* placed = ThemePlaced::of(child)) placed->placeIn(container);
}

void ThemePacker::sampleCorners(const ThemeImage* image, FXint x, FXint y, FXint w, FXint h, FXColor corners[4]) {
  const FXint xs[4] = {x, x + w - 1, x, x + w - 1};
  const FXint ys[4] = {y, y, y + h - 1, y + h - 1};
  for (int i = 0; i < 4; ++i) {
    if (0 <= xs[i] && xs[i] < image->getWidth() && 0 <= ys[i] && ys[i] < image->getHeight()) {
      corners[i] = image->getPixel(xs[i], ys[i]);
    }
  }
}

bool ThemePacker::takeOffset(FXWindow* window, FXWindow* parent, FXint& offsetX, FXint& offsetY) {
  FXint px, py;
  childOffset(parent, px, py);
  const FXint nx = px + window->getX();
  const FXint ny = py + window->getY();
  if (nx == offsetX && ny == offsetY) return false;
  offsetX = nx;
  offsetY = ny;
  window->update();
  return true;
}

// The children's pictures sit inside this one and have not moved in it;
// only what shows through them from above has changed.
void ThemePacker::movePicture(ThemeImage* picture, FXComposite* owner, FXint x, FXint y) {
  picture->setX(x);
  picture->setY(y);
  dropComposites(picture);
  for (FXWindow* child = owner->getFirst(); child; child = child->getNext()) {
    if (isThemed(themeKind(child))) child->update();
  }
}

bool ThemePacker::hasMarks(const ThemeImage* picture) {
  return !picture->getHMarks().empty() || !picture->getVMarks().empty();
}

bool ThemePacker::drawPicture(FXDC& dc, ThemeImage* picture, FXint ox, FXint oy, const FXRectangle& r) {
  if (!picture) return false;
  if (!picture->id()) picture->create();
  dc.drawArea(picture, r.x + ox, r.y + oy, r.w, r.h, r.x, r.y);
  return true;
}

void ThemePacker::placeBackground(FXWindow* parent) {
  if (takeOffset(this, parent, offsetX, offsetY)) {
    if (backImage) {
      movePicture(backImage, this, offsetX, offsetY);
      return;
    }
  } else if (backImage) {
    return;
  }
  for (FXWindow* child = getFirst(); child; child = child->getNext()) placeChild(child, this);
}

void ThemePacker::layoutBackground() {
  if (!backImage) return;
  if (hasMarks(backImage)) {
    const FXint w = backImage->getWidth(), h = backImage->getHeight();
    backImage->stretch(getWidth(), getHeight());
    // The pictures composited over this one show its old pixels.
    if (w != backImage->getWidth() || h != backImage->getHeight()) dropComposites(backImage);
  }
  for (FXWindow* child = getFirst(); child; child = child->getNext()) placeChild(child, this);
}

// The end of every subclass's layout.
void ThemePacker::finishLayout() {
  if (backImage) layoutBackground();
  flags &= ~FLAG_DIRTY;
}

long ThemePacker::onPaint(FXObject*, FXSelector, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  const FXRectangle& r = event->rect;
  FXDCWindow dc(this, const_cast<FXEvent*>(event));
  if (backImage) {
    if (!backImage->id()) backImage->create();
    dc.drawArea(backImage, r.x, r.y, r.w, r.h, r.x, r.y);
    // A sliced picture brings its own frame.
    if (!hasMarks(backImage)) drawFrame(dc, 0, 0, width, height);
    return 1;
  }
  if (!drawPicture(dc, findBackImage(this), offsetX, offsetY, r)) {
    dc.setForeground(backColor);
    dc.fillRectangle(r.x, r.y, r.w, r.h);
  }
  drawFrame(dc, 0, 0, width, height);
  return 1;
}

// Length along the packing direction, as the toolkit's frames count it: the
// children in a row with spacing, padding and border, or, when longer, the
// far edge of a child at a fixed place (measured from the frame's edge).
FXint ThemePacker::frameLength(bool vertical) {
  const Axis axis{vertical};
  const FXint largest = (options & axis.uniform()) ? largestChild(this, axis) : 0;
  FXint sum = 0, count = 0, fixedEnd = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->shown()) continue;
    const FXint size = axis.natural(child, options, largest);
    if (axis.fixedPlace(child->getLayoutHints())) {
      fixedEnd = FXMAX(fixedEnd, axis.place(child) + size);
    } else {
      sum += size;
      ++count;
    }
  }
  if (count > 1) sum += (count - 1) * (vertical ? vspacing : hspacing);
  return FXMAX(sum + (vertical ? padtop + padbottom : padleft + padright) + (border << 1), fixedEnd);
}

// Size across the packing direction: the widest child with padding and
// border, or the far edge of a child at a fixed place.
FXint ThemePacker::frameBreadth(bool vertical) {
  const Axis axis = Axis{vertical}.across();
  const FXint largest = (options & axis.uniform()) ? largestChild(this, axis) : 0;
  FXint widest = 0, fixedEnd = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->shown()) continue;
    const FXint size = axis.natural(child, options, largest);
    if (axis.fixedPlace(child->getLayoutHints())) {
      fixedEnd = FXMAX(fixedEnd, axis.place(child) + size);
    } else {
      widest = FXMAX(widest, size);
    }
  }
  return FXMAX(widest + (vertical ? padleft + padright : padtop + padbottom) + (border << 1), fixedEnd);
}

// The toolkit's vertical or horizontal frame layout: children in a row
// along the axis, expanding ones sharing what is left in proportion to
// their natural sizes, centred ones getting a share and sitting in its
// middle, far-aligned ones packed from the far end.
void ThemePacker::layoutFrame(bool vertical) {
  const Axis along{vertical};
  const Axis across = along.across();
  FXint start = border + (vertical ? padtop : padleft);
  FXint end = (vertical ? height - padbottom : width - padright) - border;
  const FXint crossStart = border + (vertical ? padleft : padtop);
  const FXint crossEnd = (vertical ? width - padright : height - padbottom) - border;
  const FXint spacing = vertical ? vspacing : hspacing;
  const FXint largest = (options & along.uniform()) ? largestChild(this, along) : 0;
  const FXint largestAcross = (options & across.uniform()) ? largestChild(this, across) : 0;

  const Shares shares = measureShares(this, along, options, largest, end - start, spacing);
  const FXint remain = shares.remain, sum = shares.sum, expanding = shares.expanding;

  FXint carry = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->shown()) continue;
    const FXuint hints = child->getLayoutHints();

    FXint crossPlace, crossSize;
    placeAcross(child, across, options, largestAcross, crossStart, crossEnd, crossPlace, crossSize);

    FXint place = along.place(child);
    FXint size = along.natural(child, options, largest);
    if (!along.fixedPlace(hints)) {
      FXint before = 0, total = 0;
      if ((hints & along.fill()) && !(hints & along.fixSize())) {
        FXASSERT(sum > 0 || expanding > 0);
        size = shareSpace(size, remain, sum, expanding, carry);
      } else if (hints & along.center()) {
        total = shareSpace(size, remain, sum, expanding, carry) - size;
        before = total / 2;
      }
      if (hints & along.far()) {
        place = end - size - before;
        // The toolkit steps back from the far end by the horizontal spacing
        // in both directions.
        end -= size + hspacing + total;
      } else {
        place = start + before;
        start += size + spacing + total;
      }
    }
    if (vertical) {
      child->position(crossPlace, place, crossSize, size);
    } else {
      child->position(place, crossPlace, size, crossSize);
    }
  }
  finishLayout();
}

ThemePacker::~ThemePacker() {
  delete backImage;
}
