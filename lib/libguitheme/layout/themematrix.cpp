/*
 * Lays children out in a grid. With MATRIX_BY_COLUMNS, num counts columns and the grid fills row
 * by row; without it, num counts rows and the grid fills column by column. Every child, shown or
 * hidden, keeps the cell of its position, but only shown children size the bands. layout takes
 * each column's and row's largest natural size, lets bandStarts share out the free room, places
 * each child in its cell by its hints, then calls finishLayout. The focus handlers walk the same
 * grid through cellOf and childAtRowCol.
 */
#include "lib/libguitheme/layout/themematrix.h"

#include <vector>

using namespace FX;

FXDEFMAP(ThemeMatrix) ThemeMatrixMap[] = {
  FXMAPFUNC(SEL_FOCUS_UP, 0, ThemeMatrix::onFocusUp),
  FXMAPFUNC(SEL_FOCUS_DOWN, 0, ThemeMatrix::onFocusDown),
  FXMAPFUNC(SEL_FOCUS_LEFT, 0, ThemeMatrix::onFocusLeft),
  FXMAPFUNC(SEL_FOCUS_RIGHT, 0, ThemeMatrix::onFocusRight),
};

FXIMPLEMENT(ThemeMatrix, ThemePacker, ThemeMatrixMap, ARRAYNUMBER(ThemeMatrixMap))

namespace {

// The natural size of a child in one direction: fixed, uniform or its own.
FXint naturalWidth(FXWindow* child, FXuint options, FXint uniform) {
  // A fixed-size child counts with its current width. uniform is the widest child when
  // PACK_UNIFORM_WIDTH is set. LAYOUT_FILL_X plays no part in measuring.
  if (child->getLayoutHints() & LAYOUT_FIX_WIDTH) return child->getWidth();
  if (options & PACK_UNIFORM_WIDTH) return uniform;
  return child->getDefaultWidth();
}

FXint naturalHeight(FXWindow* child, FXuint options, FXint uniform) {
  if (child->getLayoutHints() & LAYOUT_FIX_HEIGHT) return child->getHeight();
  if (options & PACK_UNIFORM_HEIGHT) return uniform;
  return child->getDefaultHeight();
}

// Sum of the non-empty bands (columns or rows) with the spacing between them.
FXint bandTotal(const std::vector<FXint>& bands, FXint spacing) {
  FXint total = 0, nonEmpty = 0;
  for (FXint size : bands) {
    if (size) {
      total += size;
      ++nonEmpty;
    }
  }
  // Empty bands get no spacing. For example, bands 40, 0 and 60 with spacing 4 give 40 + 60 + 4 =
  // 104.
  if (nonEmpty > 1) total += (nonEmpty - 1) * spacing;
  return total;
}

// Turns band sizes into band starts (one more entry closes the last band):
// stretchable bands share what the fixed ones leave.
std::vector<FXint> bandStarts(const std::vector<FXint>& sizes, const std::vector<bool>& stretch,
                              FXint first, FXint room, FXint spacing) {
  // remain ends as the room left for stretchable bands, after the fixed bands and the spacing
  // between non-empty bands.
  FXint remain = room, sum = 0, count = 0, nonEmpty = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (!sizes[i]) continue;
    ++nonEmpty;
    if (stretch[i]) {
      sum += sizes[i];
      ++count;
    } else {
      remain -= sizes[i];
    }
  }
  if (nonEmpty > 1) remain -= (nonEmpty - 1) * spacing;
  std::vector<FXint> starts(sizes.size() + 1);
  FXint at = first, carry = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    starts[i] = at;
    FXint size = sizes[i];
    if (!size) continue;
    if (stretch[i]) {
      FXASSERT(sum > 0 || count > 0);
      // Each stretchable band gets remain in proportion to its natural size. carry hands out the
      // division remainders, so the shares add up to remain. For example, remain 70 with
      // stretchable sizes 10 and 20 (sum 30): 700/30 gives 23 with carry 10; 1400/30 gives 46 and
      // carry reaches 30, so that band gets 47; 23 + 47 = 70.
      const FXint total = sum > 0 ? sum : count;
      const FXint t = sum > 0 ? size * remain : remain;
      size = t / total;
      carry += t % total;
      if (carry >= total) {
        ++size;
        carry -= total;
      }
    }
    // Spacing follows every non-empty band, the last included, so layout subtracts it again to get
    // a band's size. An empty band shares its start with the next one.
    at += size + spacing;
  }
  starts[sizes.size()] = at;
  return starts;
}

}  // namespace

ThemeMatrix::ThemeMatrix(FXComposite* p, FXint n, FXuint opts, FXint x, FXint y, FXint w,
                         FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : ThemePacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), num(FXCLAMP(1, n, MAXNUM)) {}

void ThemeMatrix::cellOf(FXint index, FXint& r, FXint& c) const {
  // Example with num 3: index 7 lies at row 2, column 1 with MATRIX_BY_COLUMNS, and at row 1,
  // column 2 without it.
  if (options & MATRIX_BY_COLUMNS) {
    r = index / num;
    c = index % num;
  } else {
    r = index % num;
    c = index / num;
  }
}

FXWindow* ThemeMatrix::childAtRowCol(FXint r, FXint c) const {
  // This is the inverse of cellOf. A negative row or column, or a band index of num or more, gives
  // null.
  if (options & MATRIX_BY_COLUMNS) return (0 <= c && c < num && r >= 0) ? childAtIndex(num * r + c) : nullptr;
  return (0 <= r && r < num && c >= 0) ? childAtIndex(r + num * c) : nullptr;
}

FXint ThemeMatrix::rowOfChild(const FXWindow* child) const {
  FXint r, c;
  cellOf(indexOfChild(child), r, c);
  return r;
}

FXint ThemeMatrix::colOfChild(const FXWindow* child) const {
  FXint r, c;
  cellOf(indexOfChild(child), r, c);
  return c;
}

void ThemeMatrix::setMatrixStyle(FXuint style) {
  // Only the MATRIX_BY_COLUMNS bit is taken from style. The grid is recomputed and repainted only
  // when that bit changes.
  const FXuint opts = (options & ~MATRIX_BY_COLUMNS) | (style & MATRIX_BY_COLUMNS);
  if (opts != options) {
    options = opts;
    recalc();
    update();
  }
}

FXuint ThemeMatrix::getMatrixStyle() const {
  return options & MATRIX_BY_COLUMNS;
}

void ThemeMatrix::setNumRows(FXint nr) {
  // Out-of-range counts go to fxerror. In column mode num is left alone, because the row count
  // then follows from the number of children, rounded up: 7 children in 3 columns make 3 rows.
  if (nr <= 0 || nr >= MAXNUM) fxerror("%s::setNumRows: bad number of rows specified.\n", getClassName());
  if (!(options & MATRIX_BY_COLUMNS) && nr != num) {
    num = nr;
    recalc();
  }
}

FXint ThemeMatrix::getNumRows() const {
  return (options & MATRIX_BY_COLUMNS) ? (numChildren() + num - 1) / num : num;
}

void ThemeMatrix::setNumColumns(FXint nc) {
  if (nc <= 0 || nc >= MAXNUM) fxerror("%s::setNumColumns: bad number of columns specified.\n", getClassName());
  if ((options & MATRIX_BY_COLUMNS) && nc != num) {
    num = nc;
    recalc();
  }
}

FXint ThemeMatrix::getNumColumns() const {
  return (options & MATRIX_BY_COLUMNS) ? num : (numChildren() + num - 1) / num;
}

FXint ThemeMatrix::getDefaultWidth() {
  std::vector<FXint> columns(MAXNUM, 0);
  const FXint uniform = (options & PACK_UNIFORM_WIDTH) ? maxChildWidth() : 0;
  FXint n = 0;
  // n advances for hidden children too, so they keep their cell but add nothing to a column. Cells
  // at MAXNUM or beyond are left out.
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++n) {
    if (!child->shown()) continue;
    FXint r, c;
    cellOf(n, r, c);
    FXASSERT(c < MAXNUM);
    if (c >= MAXNUM) continue;
    columns[c] = FXMAX(columns[c], naturalWidth(child, options, uniform));
  }
  return bandTotal(columns, hspacing) + padleft + padright + (border << 1);
}

FXint ThemeMatrix::getDefaultHeight() {
  std::vector<FXint> rows(MAXNUM, 0);
  const FXint uniform = (options & PACK_UNIFORM_HEIGHT) ? maxChildHeight() : 0;
  FXint n = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++n) {
    if (!child->shown()) continue;
    FXint r, c;
    cellOf(n, r, c);
    FXASSERT(r < MAXNUM);
    if (r >= MAXNUM) continue;
    rows[r] = FXMAX(rows[r], naturalHeight(child, options, uniform));
  }
  return bandTotal(rows, vspacing) + padtop + padbottom + (border << 1);
}

void ThemeMatrix::layout() {
  const FXint left = border + padleft;
  const FXint top = border + padtop;
  const FXint uniformWidth = (options & PACK_UNIFORM_WIDTH) ? maxChildWidth() : 0;
  const FXint uniformHeight = (options & PACK_UNIFORM_HEIGHT) ? maxChildHeight() : 0;

  // A band stretches only when every shown child in it asks to fill it.
  std::vector<FXint> columns(MAXNUM, 0), rows(MAXNUM, 0);
  std::vector<bool> stretchColumn(MAXNUM, true), stretchRow(MAXNUM, true);
  FXint n = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++n) {
    if (!child->shown()) continue;
    const FXuint hints = child->getLayoutHints();
    FXint r, c;
    cellOf(n, r, c);
    FXASSERT(r < MAXNUM && c < MAXNUM);
    if (r >= MAXNUM || c >= MAXNUM) continue;
    const FXint w = naturalWidth(child, options, uniformWidth);
    const FXint h = naturalHeight(child, options, uniformHeight);
    FXASSERT(w >= 0);
    FXASSERT(h >= 0);
    columns[c] = FXMAX(columns[c], w);
    rows[r] = FXMAX(rows[r], h);
    if (!(hints & LAYOUT_FILL_COLUMN)) stretchColumn[c] = false;
    if (!(hints & LAYOUT_FILL_ROW)) stretchRow[r] = false;
  }
  // Band counts come from n, the count of all children, hidden ones included. So 7 children in 3
  // rows give (7 + 2) / 3 = 3 columns. Both counts are capped at MAXNUM.
  const FXint ncol = FXMIN((options & MATRIX_BY_COLUMNS) ? num : (n + num - 1) / num, MAXNUM);
  const FXint nrow = FXMIN((options & MATRIX_BY_COLUMNS) ? (n + num - 1) / num : num, MAXNUM);
  columns.resize(ncol);
  rows.resize(nrow);
  stretchColumn.resize(ncol);
  stretchRow.resize(nrow);
  const std::vector<FXint> x0 = bandStarts(columns, stretchColumn, left, width - border - padright - left, hspacing);
  const std::vector<FXint> y0 = bandStarts(rows, stretchRow, top, height - border - padbottom - top, vspacing);

  n = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++n) {
    if (!child->shown()) continue;
    const FXuint hints = child->getLayoutHints();
    FXint r, c;
    cellOf(n, r, c);
    if (r >= nrow || c >= ncol) continue;
    const FXint cw = x0[c + 1] - x0[c] - hspacing;
    const FXint rh = y0[r + 1] - y0[r] - vspacing;
    FXint w, h, x, y;
    // Width order: a fixed width stays, then LAYOUT_FILL_X takes the whole cell, then the uniform
    // width, then the default. A 30-pixel child centred in a 50-pixel cell starts 10 pixels in.
    // Height and vertical placement follow the same rules with the row.
    if (hints & LAYOUT_FIX_WIDTH) w = child->getWidth();
    else if (hints & LAYOUT_FILL_X) w = cw;
    else if (options & PACK_UNIFORM_WIDTH) w = uniformWidth;
    else w = child->getDefaultWidth();
    if (hints & LAYOUT_CENTER_X) x = x0[c] + (cw - w) / 2;
    else if (hints & LAYOUT_RIGHT) x = x0[c] + cw - w;
    else x = x0[c];
    if (hints & LAYOUT_FIX_HEIGHT) h = child->getHeight();
    else if (hints & LAYOUT_FILL_Y) h = rh;
    else if (options & PACK_UNIFORM_HEIGHT) h = uniformHeight;
    else h = child->getDefaultHeight();
    if (hints & LAYOUT_CENTER_Y) y = y0[r] + (rh - h) / 2;
    else if (hints & LAYOUT_BOTTOM) y = y0[r] + rh - h;
    else y = y0[r];
    child->position(x, y, w, h);
  }
  finishLayout();
}

// From the focused child, walk the grid in one direction to the next child
// that can take the focus (or a composite that passes it on); with no
// focused child, start from the first or last child.
long ThemeMatrix::moveFocus(FXSelector sel, void* ptr, FXint dr, FXint dc, bool forward) {
  // offer passes over hidden children. An enabled child that can take focus is sent
  // SEL_FOCUS_SELF. A composite is sent the same focus selector so it can move focus inside
  // itself, and a nonzero reply counts as taken.
  auto offer = [&](FXWindow* child) {
    if (!child->shown()) return false;
    if (child->isEnabled() && child->canFocus()) {
      child->handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
      return true;
    }
    return child->isComposite() && child->handle(this, sel, ptr) != 0;
  };
  if (getFocus()) {
    FXint r = rowOfChild(getFocus());
    FXint c = colOfChild(getFocus());
    FXWindow* child;
    // Steps from the focused child's cell one cell at a time until childAtRowCol gives null, so
    // children that refuse the focus are passed over.
    while ((child = childAtRowCol(r += dr, c += dc)) != nullptr) {
      if (offer(child)) return 1;
    }
    return 0;
  }
  // With no focused child, up and left search backwards from the last child, while down and right
  // search forwards from the first.
  for (FXWindow* child = forward ? getFirst() : getLast(); child;
       child = forward ? child->getNext() : child->getPrev()) {
    if (offer(child)) return 1;
  }
  return 0;
}

long ThemeMatrix::onFocusUp(FXObject*, FXSelector sel, void* ptr) {
  return moveFocus(sel, ptr, -1, 0, false);
}

long ThemeMatrix::onFocusDown(FXObject*, FXSelector sel, void* ptr) {
  return moveFocus(sel, ptr, 1, 0, true);
}

long ThemeMatrix::onFocusLeft(FXObject*, FXSelector sel, void* ptr) {
  return moveFocus(sel, ptr, 0, -1, false);
}

long ThemeMatrix::onFocusRight(FXObject*, FXSelector sel, void* ptr) {
  return moveFocus(sel, ptr, 0, 1, true);
}
