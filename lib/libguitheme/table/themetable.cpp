/*
 * Implements a themed data table on top of the toolkit's table. Columns are typed (upper case,
 * text, integer, real, date, choice, check, picture), and each keeps its metadata in columns. The
 * first cell of every row carries the row's flags and the height the row gets back after a sort.
 * Paint requests are drawn into backBuffer, which is resized at each layout, and the exposed
 * rectangle is then copied to the window in one step. Edits made by key, click or editor mark the
 * row modified before the target hears of them through SEL_REPLACED. Sorting moves whole rows of
 * cell pointers and then rebuilds row positions from the heights kept in first cells, so hidden
 * rows stay hidden.
 */
#include "lib/libguitheme/table/themetable.h"

#include <fox-1.6/fxkeys.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"
#include "lib/libguitheme/engine/ThemeImageStream.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/table/ThemeHeader.h"
#include "lib/libguitheme/table/ThemeTableItem.h"
#include "lib/libguitheme/widgets/DigitRow.h"
#include "lib/libguitheme/widgets/LineBool.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"
#include "support/Log.h"
#include "support/NumberText.h"

using namespace FX;

// Triple clicks and commands pass through onQuietClick, so like single and double clicks they are
// swallowed when the button was released outside the cells.
FXDEFMAP(ThemeTable) ThemeTableMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeTable::onPaint),
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeTable::onKeyPress),
  FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, ThemeTable::onLeftBtnRelease),
  FXMAPFUNC(SEL_CLICKED, 0, ThemeTable::onClicked),
  FXMAPFUNC(SEL_DOUBLECLICKED, 0, ThemeTable::onDoubleClicked),
  FXMAPFUNC(SEL_TRIPLECLICKED, 0, ThemeTable::onQuietClick),
  FXMAPFUNC(SEL_COMMAND, 0, ThemeTable::onQuietClick),
  FXMAPFUNC(SEL_FOCUSIN, 0, ThemeTable::onFocusIn),
  FXMAPFUNC(SEL_FOCUSOUT, 0, ThemeTable::onFocusOut),
  FXMAPFUNC(SEL_COMMAND, FXTable::ID_SELECT_COLUMN_INDEX, ThemeTable::onHeaderCommand),
  FXMAPFUNC(SEL_CHANGED, FXTable::ID_SELECT_COLUMN_INDEX, ThemeTable::onHeaderChanged),
};

FXIMPLEMENT(ThemeTable, FXTable, ThemeTableMap, ARRAYNUMBER(ThemeTableMap))

namespace {

// Column header options: resizable, tracking, clickable, line frame, fixed height.
const FXuint headerOptions = HEADER_RESIZE | HEADER_TRACKING | HEADER_BUTTON | FRAME_LINE | LAYOUT_FIX_HEIGHT;
static_assert(headerOptions == 0x6B200, "column header options");

// Punctuation an upper-case column takes besides letters and digits.
bool upperPunctuation(FXchar c) {
  switch (c) {
    // Any other character that is neither a letter nor a digit is refused in an upper-case column
    // (see typeKey).
    case ' ': case '/': case '+': case '*': case ',': case '.': case '?': case '!': case ':': case '-': case '%':
      return true;
    default:
      return false;
  }
}

// Sort key of a date written DD/MM/YYYY: YYYYMMDD.
FXString dateKeyOf(const FXString& text) {
  // mid takes characters at the fixed offsets 6, 3 and 0, so the key compares correctly as plain
  // text only when the day and month have two digits each and the year has four.
  return text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2);
}

}  // namespace

// The protected default constructor leaves every colour at 0 and builds no scroll bars, header or
// back buffer.
ThemeTable::ThemeTable()
    : cellBackColor(0),
      lastFixedColumn(-1),
      firstRowIsData(TRUE),
      lastRowIsData(TRUE),
      sortOnHeaderClick(TRUE),
      altRowColor(0),
      rowColor(0),
      currentRowColor(0),
      settings(nullptr),
      backBuffer(nullptr),
      quietRelease(FALSE) {}

ThemeTable::ThemeTable(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                       FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTable(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb),
      cellBackColor(0),
      lastFixedColumn(-1),
      firstRowIsData(TRUE),
      lastRowIsData(TRUE),
      sortOnHeaderClick(TRUE),
      altRowColor(currentScheme->tableAltColor),
      rowColor(currentScheme->appBackColor),
      currentRowColor(FXRGB(0xCA, 0xCA, 0xFF)),
      settings(nullptr),
      backBuffer(nullptr),
      quietRelease(FALSE) {
  // The table has vertical grid lines only and starts with no rows or columns.
  setThemeKind(this, KIND_TABLE);
  vgrid = TRUE;
  hgrid = FALSE;
  setTableSize(0, 0);
  gridColor = currentScheme->tableGridColor;

  // The toolkit's scroll bars are replaced by themed ones with the same target and message ids, so
  // scrolling still reaches the table's handlers; moveContents casts them back to ThemeScrollBar.
  delete horizontal;
  horizontal = new ThemeScrollBar(this, this, ID_HSCROLLED, SCROLLBAR_HORIZONTAL);
  delete vertical;
  vertical = new ThemeScrollBar(this, this, ID_VSCROLLED, SCROLLBAR_VERTICAL);

  // The selector is read before the old header is deleted, so the replacement sends the same one
  // the table's handlers are mapped to.
  const FXSelector headerId = colHeader->getSelector();
  delete colHeader;
  colHeader = new ThemeHeader(this, this, headerId, headerOptions, 0, 0, 0, 0, 2, 2, 2, 2);
  colHeader->setFrameStyle(FRAME_LINE);
  // No row header column is shown; rowHeader still supplies row positions and sizes for painting.
  setRowHeaderWidth(0);

  FXFont* appFont = getApp()->getNormalFont();
  // Sizes come from the font's metrics, which exist once it is created;
  // a table built before the application's create needs them now.
  if (!appFont->id() && getApp()->getDisplay()) appFont->create();
  // A row is the font height plus a quarter: a 16-pixel font gives 16 + 16 / 4 = 20 pixels, used
  // both for the column header and for the default row.
  const FXint rowH = appFont->getFontHeight() + appFont->getFontHeight() / 4;
  setColumnHeaderHeight(rowH);
  setDefRowHeight(rowH);
  // The default column width is one "C"; addCol measures its character counts in the same unit.
  setDefColumnWidth(appFont->getTextWidth("C", 1));

  // This is a 2x2 placeholder; layout resizes it to the table's size.
  backBuffer = new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2);
}

// The back buffer and any column icons made before the window existed get their server-side
// resources here; setColumnIcon creates its icons at once when the table already has an id.
void ThemeTable::create() {
  FXTable::create();
  backBuffer->create();
  for (TableColumn& column : columns) {
    for (ThemeImage* icon : column.icons) {
      if (icon && !icon->id()) icon->create();
    }
  }
}

void ThemeTable::layout() {
  FXTable::layout();
  // FXMAX keeps the image at least 1x1 when the table has no size, and the image is resized only
  // when the size actually changed.
  const FXint w = FXMAX(width, 1), h = FXMAX(height, 1);
  if (backBuffer->getWidth() != w || backBuffer->getHeight() != h) backBuffer->resize(w, h);
}

// Every cell the toolkit creates is a ThemeTableItem, and all the static_casts in this file rely
// on that.
FXTableItem* ThemeTable::createItem(const FXString& text, FXIcon* icon, void* ptr) {
  return new ThemeTableItem(text, icon, ptr);
}

// The first cell of a row carries the row's flags and saved height. The result is null when the
// row is out of range, there are no columns, or the slot is empty.
ThemeTableItem* ThemeTable::firstCell(FXint row) const {
  if (row < 0 || row >= nrows || ncols <= 0) return nullptr;
  return static_cast<ThemeTableItem*>(cells[row * ncols]);
}

// Fills an empty slot so that flags and data can be set on a cell that had no text. Indexes are
// not checked here, so callers must pass ones that are in range.
ThemeTableItem* ThemeTable::makeItem(FXint row, FXint col) {
  FXTableItem*& slot = cells[row * ncols + col];
  if (!slot) slot = createItem(FXString::null, nullptr, nullptr);
  return static_cast<ThemeTableItem*>(slot);
}

// ---------------------------------------------------------------- columns

void ThemeTable::addColumn(FXint col, const FXString& title, FXint pixels, FXint type, FXuint justify,
                           FXbool editable, const char* operation) {
  if (col < 0) {
    logMessage(FXString("DbTable::") + operation + " : depassement de l'indice de table");
    // A caller's programming error ends the program; with a failure status,
    // so that whatever started it does not take the stop for success.
    std::exit(EXIT_FAILURE);
  }
  // Defining a column empties the table, so columns must be defined before any rows are added.
  if (nrows > 0) removeAllRows();
  // A column is inserted only when col lies past the current count; an existing col keeps its
  // place and has its width, title and metadata overwritten.
  if (ncols < col + 1) {
    FXTable::insertColumns(col, 1, FALSE);
  }
  // columns grows to match ncols but never shrinks here; only removeAllColumns clears it.
  if (static_cast<FXint>(columns.size()) < ncols) columns.resize(ncols);
  setColumnWidth(col, pixels);
  setColumnText(col, title);
  TableColumn& column = columns[col];
  column.type = type;
  column.editable = editable;
  column.justify = justify;
}

void ThemeTable::addCol(FXint col, const FXString& title, FXint chars, FXint type, FXuint justify, FXbool editable) {
  // The width is given in characters of the table font: with a "C" 8 pixels wide, 10 characters
  // give 80 pixels.
  addColumn(col, title, chars * font->getTextWidth("C", 1), type, justify, editable, "addCol");
}

void ThemeTable::addColWidth(FXint col, const FXString& title, FXint pixels, FXint type, FXuint justify,
                             FXbool editable) {
  addColumn(col, title, pixels, type, justify, editable, "addColWidth");
}

// Rows go first, then the column metadata, then the toolkit's columns.
void ThemeTable::removeAllColumns() {
  if (nrows > 0) removeAllRows();
  columns.clear();
  if (ncols > 0) FXTable::removeColumns(0, ncols, FALSE);
}

void ThemeTable::setColumnChoices(FXint col, const FXString& list) {
  if (0 <= col && col < static_cast<FXint>(columns.size())) columns[col].choices = list;
}

FXString ThemeTable::getColumnChoices(FXint col) const {
  return (0 <= col && col < static_cast<FXint>(columns.size())) ? columns[col].choices : FXString::null;
}

FXint ThemeTable::getColumnType(FXint col) const {
  return (0 <= col && col < static_cast<FXint>(columns.size())) ? columns[col].type : -1;
}

void ThemeTable::setColumnIcon(FXint col, FXImage* image) {
  if (col < 0 || col >= static_cast<FXint>(columns.size())) return;
  TableColumn& column = columns[col];
  // A null image only clears the column's icons.
  column.clearIcons();
  if (!image) return;
  // Four copies of the image are kept, each on one of the backgrounds a cell can have: plain,
  // alternate, current row and selection. columnIcon picks the copy that matches the colour
  // drawCell chose. The backgrounds are the ones in force at the time of this call.
  const FXColor backs[4] = {rowColor, altRowColor, currentRowColor, currentScheme->appSelBackColor};
  for (int i = 0; i < 4; ++i) {
    column.icons[i] = new ThemeImage(getApp(), image->getData(), 0x61, image->getWidth(), image->getHeight());
    column.icons[i]->setBackColor(backs[i]);
    if (id()) column.icons[i]->create();
  }
  update();
}

// ------------------------------------------------------------------- rows

FXint ThemeTable::addRows(FXint first, FXint count) {
  // A count of zero or less adds nothing and returns 0.
  if (count <= 0) return 0;
  FXTable::insertRows(first, count, FALSE);
  // Each new cell gets an item at once, so it carries its column's justification and editability.
  // In a choice column whose list starts with "; ", the cell starts as a single space.
  for (FXint r = first; r < first + count; ++r) {
    for (FXint c = 0; c < ncols; ++c) {
      ThemeTableItem* item = makeItem(r, c);
      const TableColumn* column = c < static_cast<FXint>(columns.size()) ? &columns[c] : nullptr;
      if (!column) continue;
      item->setJustify(column->justify);
      item->setEnabled(column->editable);
      if (column->type == TYPE_CHOICE && column->choices.left(2) == "; ") item->setText(" ");
    }
    // The first cell records the default height so that placeRowHeights can give it back after a
    // sort.
    if (ncols > 0) firstCell(r)->setRowHeight(defRowHeight);
  }
  // recalc, layout and update come once after all rows are filled, not once per row.
  recalc();
  layout();
  update();
  return first;
}

FXint ThemeTable::appendRows(FXint count) {
  return addRows(nrows, count);
}

FXint ThemeTable::insertRows(FXint first, FXint count) {
  return addRows(first, count);
}

void ThemeTable::removeAllRows() {
  if (nrows > 0) FXTable::removeRows(0, nrows, FALSE);
  // The current cell is forgotten and every sort arrow is cleared, since the old order no longer
  // applies.
  current.row = current.col = -1;
  for (FXint c = 0; c < colHeader->getNumItems(); ++c) colHeader->setArrowDir(c, MAYBE);
}

void ThemeTable::setItem(FXint row, FXint col, const FXString& text, void* data) {
  setItemText(row, col, text, FALSE);
  // New data comes without a length: a picture cell no longer trusts the old one.
  ThemeTableItem* item = itemAt(row, col);
  // When the data pointer is unchanged, the decoded thumbnail and its length are kept.
  if (item && item->getData() != data) {
    item->setPictureLength(0);
    item->setPicture(nullptr);
  }
  setItemData(row, col, data);
}

// drawPicture later reads the bytes through the cell's data pointer, so they must stay valid for
// as long as the cell can be drawn. Dropping the old thumbnail makes the next paint decode the new
// bytes. A null pointer stores a length of 0.
void ThemeTable::setItemPicture(FXint row, FXint col, const void* bytes, FXlong length) {
  if (row < 0 || row >= nrows || col < 0 || col >= ncols) return;
  ThemeTableItem* item = makeItem(row, col);
  item->setData(const_cast<void*>(bytes));
  item->setPictureLength(bytes ? length : 0);
  item->setPicture(nullptr);
  updateItem(row, col);
}

// SHOW_ICON decides whether drawCell shows the column icon. In a check column it is also the
// checked state that isCellEmpty, sorting and cycleCell read. Indexes out of range are reported
// through fxerror.
void ThemeTable::setItemIcon(FXint row, FXint col, FXbool show, FXbool notify) {
  if (row < 0 || row >= nrows || col < 0 || col >= ncols) fxerror("%s::setItemIcon: index out of range.\n", getClassName());
  makeItem(row, col)->setRowFlag(ThemeTableItem::SHOW_ICON, show);
  updateItem(row, col);
  if (notify && target) {
    FXTableRange range = {{row, col}, {row, col}};
    target->tryHandle(this, FXSEL(SEL_REPLACED, message), &range);
  }
}

// Returns the row's first cell, or null when the row has none.
ThemeTableItem* ThemeTable::setRowModified(FXint row, FXbool modified) {
  ThemeTableItem* first = firstCell(row);
  if (first) first->setRowFlag(ThemeTableItem::ROW_MODIFIED, modified);
  return first;
}

FXbool ThemeTable::isModified() const {
  // When lastRowIsData is false, the last row is not examined. Hidden rows do count, since
  // collapseRow marks them modified.
  const FXint end = lastRowIsData ? nrows : nrows - 1;
  for (FXint r = 0; r < end; ++r) {
    const ThemeTableItem* first = firstCell(r);
    if (first && first->hasRowFlag(ThemeTableItem::ROW_MODIFIED)) return TRUE;
  }
  return FALSE;
}

// Hides a data row and marks it changed; a fixed first or last row, or a
// row out of range, is left alone (false).
bool ThemeTable::collapseRow(FXint row) {
  if (row < 0 || row >= nrows) return false;
  if ((row == 0 && !firstRowIsData) || (row == nrows - 1 && !lastRowIsData)) return false;
  // Both the shown height and the first cell's saved height go to 0, so a later sort keeps the row
  // hidden.
  setRowHeight(row, 0);
  if (ThemeTableItem* first = firstCell(row)) {
    first->setRowHeight(0);
    first->setRowFlag(ThemeTableItem::ROW_MODIFIED, TRUE);
  }
  return true;
}

void ThemeTable::hideRow(FXint row) {
  if (collapseRow(row)) update();
}

void ThemeTable::deleteCurrentRow() {
  const FXint row = current.row, col = current.col;
  // A fixed row cannot be hidden, by Delete no more than by hideRow.
  if (!collapseRow(row)) return;
  // The nearest shown row below is preferred, then the nearest shown row above; if there is
  // neither, no cell stays current. For example, deleting row 2 while rows 3 and 4 are hidden
  // moves to row 5 if it exists.
  FXint next = row + 1;
  while (next < nrows && getRowHeight(next) <= 0) ++next;
  if (next >= nrows) {
    next = row - 1;
    while (next >= 0 && getRowHeight(next) <= 0) --next;
  }
  if (next < 0) {
    setCurrentItem(-1, -1, TRUE);
  } else {
    setCurrentItem(next, col, TRUE);
    makePositionVisible(current.row, current.col);
  }
  update();
}

void ThemeTable::setRowEnabled(FXint row, FXbool enabled) {
  for (FXint c = 0; c < ncols; ++c) {
    if (enabled) {
      enableItem(row, c);
    } else {
      disableItem(row, c);
    }
  }
}

void ThemeTable::setAllEnabled(FXbool enabled) {
  for (FXint r = 0; r < nrows; ++r) setRowEnabled(r, enabled);
}

// ------------------------------------------------------------ cell values

ThemeTableItem* ThemeTable::itemAt(FXint row, FXint col) const {
  if (row < 0 || col < 0 || row >= nrows || col >= ncols) return nullptr;
  return static_cast<ThemeTableItem*>(cells[row * ncols + col]);
}

// In a check column, empty means unchecked; in other columns, text made only of whitespace counts
// as empty.
FXbool ThemeTable::isCellEmpty(FXint row, FXint col) const {
  const ThemeTableItem* item = itemAt(row, col);
  if (!item) return TRUE;
  if (getColumnType(col) == TYPE_CHECK) return !item->hasRowFlag(ThemeTableItem::SHOW_ICON);
  // The copy is needed because trim changes the string it is called on.
  FXString text = item->getText();
  return text.trim().empty();
}

FXString ThemeTable::getCellValue(FXint row, FXint col) const {
  const ThemeTableItem* item = itemAt(row, col);
  FXString text = item ? item->getText() : FXString::null;
  const FXint type = getColumnType(col);
  // An empty numeric cell reads as "0". A numeric cell holding only spaces is not empty before the
  // trim, so it gives "" instead.
  if (text.empty() && (type == TYPE_INTEGER || type == TYPE_REAL)) return "0";
  return text.trim();
}

FXint ThemeTable::sumColumnInt(FXint col) const {
  FXint sum = 0;
  for (FXint r = 0; r < nrows; ++r) {
    const ThemeTableItem* item = itemAt(r, col);
    // Hidden rows (height 0) and slots without an item add nothing to the sum.
    if (item && getRowHeight(r) > 0) sum += FXIntVal(item->getText(), 10);
  }
  return sum;
}

FXdouble ThemeTable::sumColumnReal(FXint col) const {
  FXdouble sum = 0;
  for (FXint r = 0; r < nrows; ++r) {
    const ThemeTableItem* item = itemAt(r, col);
    if (item && getRowHeight(r) > 0) sum += static_cast<FXdouble>(textToNumber(item->getText()));
  }
  return sum;
}

FXint ThemeTable::visibleRowCount() const {
  FXint count = 0;
  for (FXint r = 0; r < nrows; ++r) {
    if (getRowHeight(r) > 0) ++count;
  }
  return count;
}

FXTableItem*& ThemeTable::getCell(FXint row, FXint col) {
  if (row < 0 || col < 0 || row >= nrows || col >= ncols) fxerror("ThemeTable::getCell : index out of range.\n");
  return cells[row * ncols + col];
}

// The slot must be a reference into cells. Its offset gives row = offset / ncols and col = offset
// % ncols: with 4 columns, offset 10 is row 2, column 2.
FXint ThemeTable::getRow(FXTableItem*& slot) const {
  const std::ptrdiff_t at = &slot - cells;
  if (!cells || at < 0 || at >= static_cast<std::ptrdiff_t>(nrows) * ncols) fxerror("ThemeTable::getRow : index out of range.\n");
  return static_cast<FXint>(at / ncols);
}

FXint ThemeTable::getCol(FXTableItem*& slot) const {
  const std::ptrdiff_t at = &slot - cells;
  if (!cells || at < 0 || at >= static_cast<std::ptrdiff_t>(nrows) * ncols) fxerror("ThemeTable::getCol : index out of range.\n");
  return static_cast<FXint>(at % ncols);
}

// ------------------------------------------------------ colours, settings

void ThemeTable::setRowColors(FXColor even, FXColor odd) {
  // even goes to altRowColor and odd to rowColor, matching drawCell, which gives rowColor to rows
  // with an odd index.
  if (even == altRowColor && odd == rowColor) return;
  altRowColor = even;
  rowColor = odd;
  update();
}

void ThemeTable::setCurrentRowColor(FXColor color) {
  if (color == currentRowColor) return;
  currentRowColor = color;
  update();
}

void ThemeTable::setSettings(FXSettings* store, const FXString& section) {
  settings = store;
  settingsSection = section;
  if (!settings) return;
  for (FXint c = 0; c < ncols; ++c) {
    // Each width is read under the column's index in the given section. The default of all bits
    // set becomes -1 after the cast, so a missing entry leaves the width as it is, and so does a
    // stored 0.
    const FXint kept = static_cast<FXint>(settings->readUnsignedEntry(section.text(), FXStringVal(c).text(),
                                                                     static_cast<FXuint>(-1)));
    if (kept > 0) setColumnWidth(c, kept);
  }
}

long ThemeTable::onHeaderChanged(FXObject* sender, FXSelector sel, void* ptr) {
  const FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  // ptr carries the column index; the width is stored under that index, the key setSettings reads
  // back, before the toolkit handles the message.
  if (settings && 0 <= col && col < ncols) {
    settings->writeUnsignedEntry(settingsSection.text(), FXStringVal(col).text(),
                                 static_cast<FXuint>(getColumnWidth(col)));
  }
  FXTable::handle(sender, sel, ptr);
  return 1;
}

// ---------------------------------------------------------------- sorting

long ThemeTable::onHeaderCommand(FXObject*, FXSelector, void* ptr) {
  const FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  if (!sortOnHeaderClick || col < 0 || col >= ncols) return 1;
  // Clicking a sorted column reverses its order. sortByColumn shows TRUE after a descending sort,
  // so arrow == TRUE sorts ascending next. An unsorted column starts ascending, except choice and
  // check columns, which start descending; in a check column that puts checked cells (key 1)
  // first.
  const FXbool arrow = colHeader->getArrowDir(col);
  if (arrow != MAYBE) {
    sortByColumn(col, arrow == TRUE);
  } else {
    const FXint type = getColumnType(col);
    sortByColumn(col, !(type == TYPE_CHOICE || type == TYPE_CHECK));
  }
  return 1;
}

void ThemeTable::sortByColumn(FXint col, FXbool ascending) {
  if (nrows <= 0 || col < 0 || col >= ncols) return;
  // A pending edit is written into its cell first, so the sort sees it.
  if (editor) acceptInput(TRUE);
  for (FXint c = 0; c < colHeader->getNumItems(); ++c) colHeader->setArrowDir(c, MAYBE);
  colHeader->setArrowDir(col, ascending ? FALSE : TRUE);

  // A first or last row that is not data stays in place: with 10 rows and both of them fixed, rows
  // 1 to 8 are sorted, 8 rows in all.
  const FXint first = firstRowIsData ? 0 : 1;
  const FXint last = lastRowIsData ? nrows - 1 : nrows - 2;
  // last > first skips ranges of zero or one row.
  if (last > first) reorderRows(first, sortedOrder(col, first, last - first + 1, ascending));
  // Positions are rebuilt for every row, since the heights moved with their first cells.
  placeRowHeights();
  rowHeader->recalc();
  recalc();
  update();
}

// The new order of count data rows from first, as their old places, by the
// keys of a column: stable, so that equal keys keep their order. Keys are
// worked out once per row, not at each comparison.
std::vector<FXint> ThemeTable::sortedOrder(FXint col, FXint first, FXint count, FXbool ascending) const {
  const FXint type = getColumnType(col);
  std::vector<FXint> order(count);
  for (FXint i = 0; i < count; ++i) order[i] = i;
  const FXString none;
  // An empty slot sorts as the empty string none.
  auto textOf = [&](FXint i) -> const FXString& {
    const ThemeTableItem* item = static_cast<const ThemeTableItem*>(cells[(first + i) * ncols + col]);
    return item ? item->getLabel() : none;
  };
  // Descending swaps the operands instead of negating the comparison, so equal keys still keep
  // their order.
  auto sortBy = [&](auto& keys) {
    if (ascending) {
      std::stable_sort(order.begin(), order.end(), [&](FXint a, FXint b) { return keys[a] < keys[b]; });
    } else {
      std::stable_sort(order.begin(), order.end(), [&](FXint a, FXint b) { return keys[b] < keys[a]; });
    }
  };
  if (type == TYPE_INTEGER) {
    std::vector<FXint> keys(count);
    for (FXint i = 0; i < count; ++i) keys[i] = FXIntVal(textOf(i), 10);
    sortBy(keys);
  } else if (type == TYPE_REAL) {
    std::vector<float> keys(count);
    for (FXint i = 0; i < count; ++i) keys[i] = textToFloat(textOf(i));
    sortBy(keys);
  } else if (type == TYPE_CHECK) {
    std::vector<int> keys(count);
    for (FXint i = 0; i < count; ++i) {
      const ThemeTableItem* item = static_cast<const ThemeTableItem*>(cells[(first + i) * ncols + col]);
      keys[i] = (item && item->hasRowFlag(ThemeTableItem::SHOW_ICON)) ? 1 : 0;
    }
    sortBy(keys);
  } else {
    std::vector<std::string> keys(count);
    for (FXint i = 0; i < count; ++i) {
      const FXString& text = textOf(i);
      // Every other type compares the label's raw bytes as a std::string, so the order is
      // case-sensitive and follows character codes. Dates compare by the YYYYMMDD key instead.
      keys[i] = type == TYPE_DATE ? std::string(dateKeyOf(text).text()) : std::string(text.text(), text.length());
    }
    sortBy(keys);
  }
  return order;
}

// Put the rows from first in their new order, whole rows of cells at once.
void ThemeTable::reorderRows(FXint first, const std::vector<FXint>& order) {
  const FXint count = static_cast<FXint>(order.size());
  // Rows are first copied out and then written back, since order[i] may name a slot already
  // overwritten. With first 5 and order {2, 0, 1}, the new row 5 takes the old row 7.
  std::vector<FXTableItem*> rows(static_cast<size_t>(count) * ncols);
  for (FXint i = 0; i < count; ++i) {
    std::copy_n(cells + (first + order[i]) * ncols, ncols, rows.begin() + static_cast<size_t>(i) * ncols);
  }
  std::copy(rows.begin(), rows.end(), cells + first * ncols);
}

// Heights follow their rows, in one pass over the row header.
void ThemeTable::placeRowHeights() {
  // Positions add up the heights: heights of 20, 0 and 20 give positions 0, 20 and 20, so a hidden
  // row takes no space. A row without a first cell gets defRowHeight.
  FXint pos = 0;
  for (FXint r = 0; r < nrows; ++r) {
    const ThemeTableItem* item = firstCell(r);
    const FXint h = item ? item->getRowHeight() : defRowHeight;
    FXHeaderItem* headerItem = rowHeader->getItem(r);
    headerItem->setPos(pos);
    headerItem->setSize(h);
    pos += h;
  }
}

// ------------------------------------------------------------- painting

long ThemeTable::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXint ex = event->rect.x, ey = event->rect.y, ew = event->rect.w, eh = event->rect.h;
  {
    // The buffer's device context closes at the end of this block, before the window's context
    // copies from the buffer; the partly drawn state is never shown on screen.
    FXDCWindow dc(backBuffer);
    dc.setFont(font);
    // Background right of the last column and below the last row.
    const FXint right = colHeader->getX() + (ncols > 0 ? colHeader->getItemOffset(ncols - 1) +
                                                             colHeader->getItemSize(ncols - 1) + vgrid
                                                       : 0);
    const FXint bottom = rowHeader->getY() + (nrows > 0 ? rowHeader->getItemOffset(nrows - 1) +
                                                              rowHeader->getItemSize(nrows - 1) + 1
                                                        : 0);
    dc.setForeground(backColor);
    // Only the parts of the exposed area beyond those edges are filled here; drawContents covers
    // the cells.
    if (ex + ew > right) dc.fillRectangle(FXMAX(ex, right), ey, ex + ew - FXMAX(ex, right), eh);
    if (ey + eh > bottom) dc.fillRectangle(ex, FXMAX(ey, bottom), ew, ey + eh - FXMAX(ey, bottom));
    drawContents(dc, ex, ey, ew, eh);
  }
  FXDCWindow dc(this, event);
  dc.drawArea(backBuffer, ex, ey, ew, eh, ex, ey);
  return 1;
}

void ThemeTable::drawContents(FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  if (nrows <= 0 || ncols <= 0) return;
  // The exposed rectangle is turned into the rows and columns it touches. A rectangle entirely
  // outside the cells draws nothing, and one partly outside is clamped to the real rows and
  // columns.
  FXint fr = rowHeader->getItemAt(y - rowHeader->getY());
  FXint lr = rowHeader->getItemAt(y + h - 1 - rowHeader->getY());
  FXint fc = colHeader->getItemAt(x - colHeader->getX());
  FXint lc = colHeader->getItemAt(x + w - 1 - colHeader->getX());
  if (fr >= nrows || fc >= ncols || lr < 0 || lc < 0) return;
  fr = FXMAX(fr, 0);
  fc = FXMAX(fc, 0);
  lr = FXMIN(lr, nrows - 1);
  lc = FXMIN(lc, ncols - 1);
  FXASSERT(0 <= fc && lc < ncols);
  FXASSERT(0 <= fr && lr < nrows);

  const FXint top = rowHeader->getY() + rowHeader->getItemOffset(fr);
  const FXint bottom = rowHeader->getY() + rowHeader->getItemOffset(lr) + rowHeader->getItemSize(lr);
  const FXint left = colHeader->getX() + colHeader->getItemOffset(fc);
  const FXint right = colHeader->getX() + colHeader->getItemOffset(lc) + colHeader->getItemSize(lc);
  dc.setForeground(gridColor);
  // A horizontal line is drawn only under the last row, when that row is in view.
  if (lr == nrows - 1) dc.fillRectangle(left, bottom, right - left + vgrid, 1);
  if (vgrid) {
    for (FXint c = fc; c <= lc; ++c) {
      dc.fillRectangle(colHeader->getX() + colHeader->getItemOffset(c), top, 1, bottom - top);
    }
    // The closing vertical line right of the last column is drawn only when that column is in
    // view.
    if (lc == ncols - 1) dc.fillRectangle(right, top, 1, bottom - top);
  }

  for (FXint r = fr; r <= lr; ++r) {
    for (FXint c = fc; c <= lc; ++c) {
      FXTableItem* item = cells[r * ncols + c];
      // A cell spanning several slots is drawn once, from its first slot in view.
      if (item && ((c > fc && cells[r * ncols + c - 1] == item) || (r > fr && cells[(r - 1) * ncols + c] == item))) {
        continue;
      }
      // er and ec end one past the span: a cell covering rows 4 and 5 in column 2 gives er = 6 and
      // ec = 3.
      FXint er = r + 1, ec = c + 1;
      if (item) {
        while (er < nrows && cells[er * ncols + c] == item) ++er;
        while (ec < ncols && cells[r * ncols + ec] == item) ++ec;
      }
      drawCell(dc, r, er, c, ec);
    }
  }
}

void ThemeTable::drawCell(FXDC& dc, FXint sr, FXint er, FXint sc, FXint ec) {
  const FXint yt = rowHeader->getY() + rowHeader->getItemOffset(sr);
  const FXint yb = rowHeader->getY() + rowHeader->getItemOffset(er - 1) + rowHeader->getItemSize(er - 1);
  const FXint xl = colHeader->getX() + colHeader->getItemOffset(sc);
  const FXint xr = colHeader->getX() + colHeader->getItemOffset(ec - 1) + colHeader->getItemSize(ec - 1);
  // A hidden row or a zero-width column draws nothing.
  if (yb <= yt || xr <= xl) return;
  const FXint w = xr - xl, h = yb - yt;
  // Background and focus rectangle stay inside the cell by themselves; only
  // a content larger than the cell is clipped (see drawLabel), which keeps
  // the requests to the X server down while scrolling.

  const ThemeTableItem* first = firstCell(sr);
  const FXbool marked = first && first->hasRowFlag(ThemeTableItem::ROW_MARKED);
  const FXbool focused = hasFocus();
  const FXbool currentCell = sr <= current.row && current.row < er && sc <= current.col && current.col < ec;
  // Background order: a marked row, then the focused current cell, then the focused current row,
  // then plain or alternate by the row's index. cellBackColor is kept as a member so that
  // columnIcon can choose the icon copy made for it.
  if (marked) {
    cellBackColor = currentScheme->appSelBackColor;
  } else if (focused && currentCell) {
    cellBackColor = currentScheme->appSelBackColor;
  } else if (focused && sr <= current.row && current.row < er) {
    cellBackColor = currentRowColor;
  } else {
    cellBackColor = (sr & 1) ? rowColor : altRowColor;
  }
  dc.setForeground(cellBackColor);
  // The fill starts after the grid line at the cell's left (vgrid pixels) and top (hgrid pixels).
  dc.fillRectangle(xl + vgrid, yt + hgrid, w - vgrid, h - hgrid);
  if (focused && currentCell) dc.drawFocusRectangle(xl + 2, yt + 2, w - 4, h - 4);

  ThemeTableItem* item = static_cast<ThemeTableItem*>(cells[sr * ncols + sc]);
  if (item) {
    if (getColumnType(sc) == TYPE_PICTURE) {
      drawPicture(dc, item, sr, sc, xl, yt, w, h);
    } else {
      FXColor color = textColor;
      if (marked || (focused && currentCell)) {
        color = seltextColor;
      } else if (first && first->hasRowFlag(ThemeTableItem::ROW_ALERT)) {
        color = FXRGB(255, 0, 0);
      }
      // The icon shown is the column's, not the item's own; a check column shows it as the check
      // mark.
      FXImage* icon = item->hasRowFlag(ThemeTableItem::SHOW_ICON) ? columnIcon(sc) : nullptr;
      item->drawLabel(this, dc, xl, yt, w, h, icon, color);
    }
  }
}

// Matching is by colour value, so when two backgrounds are equal the earlier copy wins; any colour
// that matches none of the first three, such as the selection colour, gets the fourth copy.
FXImage* ThemeTable::columnIcon(FXint col) const {
  if (col < 0 || col >= static_cast<FXint>(columns.size())) return nullptr;
  const TableColumn& column = columns[col];
  if (cellBackColor == rowColor) return column.icons[0];
  if (cellBackColor == altRowColor) return column.icons[1];
  if (cellBackColor == currentRowColor) return column.icons[2];
  return column.icons[3];
}

ThemeImageJPG* ThemeTable::makeThumbnail(FXApp* app, const void* bytes, FXlong length, FXint side) {
  // A failed decode or a side under 2 frees the image and returns null; otherwise the decoded
  // picture is adjusted to a side x side square.
  ThemeImageJPG* picture = new ThemeImageJPG(app, nullptr, 0x61, 1, 1, 75);
  if (!ThemeImageStream::loadBytes(*picture, bytes, length) || side < 2) {
    delete picture;
    return nullptr;
  }
  picture->adjustTo(side, side);
  return picture;
}

// The thumbnail is made once. A cell whose bytes cannot be read keeps a
// picture without pixels, so that it is tried and logged only once, and
// paints as an empty cell.
void ThemeTable::drawPicture(FXDC& dc, ThemeTableItem* item, FXint row, FXint col, FXint x, FXint y, FXint w,
                             FXint h) {
  if (item->getData() && !item->getPicture()) {
    // The square's side is the smaller of the default row height and the header's default width,
    // each less the margins: rows of 40 and a width of 100, with margins of 2, give min(36, 96) =
    // 36.
    const FXint side = FXMIN(defRowHeight - margintop - marginbottom,
                             colHeader->getDefaultWidth() - marginleft - marginright);
    ThemeImageJPG* picture = nullptr;
    if (item->getPictureLength() <= 0) {
      logMessage("ThemeTable::drawPicture : picture without a length in row " + FXStringVal(row) + ", column " +
                 FXStringVal(col) + "\n");
    } else {
      picture = makeThumbnail(getApp(), item->getData(), item->getPictureLength(), side);
      if (!picture) {
        logMessage("ThemeTable::drawPicture : unreadable picture in row " + FXStringVal(row) + ", column " +
                   FXStringVal(col) + "\n");
      }
    }
    if (picture) {
      picture->create();
    } else {
      picture = new ThemeImageJPG(getApp(), nullptr, 0x61, 1, 1, 75);
    }
    item->setPicture(picture);
  }
  ThemeImageJPG* picture = item->getPicture();
  // The placeholder is never created, so it has no id and draws nothing.
  if (!picture || !picture->id()) return;
  const FXint left = x + marginleft, top = y + margintop;
  const FXint room = w - marginleft - marginright, high = h - margintop - marginbottom;
  // The picture is centred in the cell and clipped to the area inside the margins only when it is
  // larger than that area.
  const bool clip = picture->getWidth() > room || picture->getHeight() > high;
  if (clip) dc.setClipRectangle(left, top, room, high);
  dc.drawImage(picture, x + (w - picture->getWidth()) / 2, y + (h - picture->getHeight()) / 2);
  if (clip) dc.clearClipRectangle();
}

void ThemeTable::updateRow(FXint row) {
  if (row < 0 || row >= nrows) return;
  // The area covers the full width plus one pixel below the row, where a grid line may be drawn.
  update(0, rowHeader->getY() + rowHeader->getItemOffset(row), width, rowHeader->getItemSize(row) + 1);
}

void ThemeTable::moveContents(FXint x, FXint y) {
  // The bars' arrows show when the view has reached an end.
  ThemeScrollBar* across = static_cast<ThemeScrollBar*>(horizontal);
  if (across->shown()) {
    across->setAtLeft(x == 0);
    // x is the negative scroll offset: with a page of 200 and a range of 500, the right end is
    // reached at x = -300.
    across->setAtRight(-x + across->getPage() >= across->getRange());
  }
  ThemeScrollBar* down = static_cast<ThemeScrollBar*>(vertical);
  if (down->shown()) {
    down->setAtTop(y == 0);
    down->setAtBottom(-y + down->getPage() >= down->getRange());
  }
  // The deltas are taken before pos_x and pos_y change.
  const FXint dx = x - pos_x, dy = y - pos_y;
  pos_x = x;
  pos_y = y;
  colHeader->setPosition(x);
  rowHeader->setPosition(y);
  const FXint left = rowHeader->getWidth(), top = colHeader->getHeight();
  if (dx == 0) {
    // Vertical scrolling moves the whole area below the column header.
    scroll(left, top, viewport_w - left, viewport_h - top, 0, dy);
  } else {
    // Columns up to lastFixedColumn stay in place when scrolling sideways.
    FXint fixed = 0;
    // With lastFixedColumn 1 and widths of 60 and 40, the leftmost 60 + 40 + 1 = 101 pixels, grid
    // line included, are left out of the scroll.
    for (FXint c = 0; c <= lastFixedColumn && c < ncols; ++c) fixed += getColumnWidth(c);
    if (fixed > 0) fixed += vgrid;
    scroll(left + fixed, top, viewport_w - left - fixed, viewport_h - top, dx, dy);
  }
  // An open editor is moved so that it stays over the current cell.
  if (editor && 0 <= current.row && 0 <= current.col) {
    editor->position(colHeader->getX() + colHeader->getItemOffset(current.col) + vgrid,
                     rowHeader->getY() + rowHeader->getItemOffset(current.row) + hgrid,
                     getColumnWidth(current.col) - vgrid, getRowHeight(current.row) - hgrid);
  }
}

// ------------------------------------------------------ current cell, editor

void ThemeTable::setCurrentItem(FXint r, FXint c, FXbool notify) {
  // A pending edit is committed first, even when the current cell does not change.
  if (editor) acceptInput(notify);
  // Indexes are clamped: -5 becomes -1, meaning no current cell, and a row past the end becomes
  // the last row.
  r = FXCLAMP(-1, r, nrows - 1);
  c = FXCLAMP(-1, c, ncols - 1);
  FXASSERT(current.row < nrows);
  FXASSERT(current.col < ncols);
  if (r == current.row && c == current.col) return;
  const FXint oldRow = current.row, oldCol = current.col;
  // An item gets focus only while the table has it; onFocusIn gives it later otherwise.
  if (0 <= oldRow && 0 <= oldCol && cells[oldRow * ncols + oldCol]) cells[oldRow * ncols + oldCol]->setFocus(FALSE);
  current.row = r;
  current.col = c;
  if (0 <= r && 0 <= c && cells[r * ncols + c] && hasFocus()) cells[r * ncols + c]->setFocus(TRUE);
  // A change of row repaints both whole rows, since the current-row colour spans the row; within
  // one row, only the two cells are repainted.
  if (oldRow != r) {
    updateRow(oldRow);
    updateRow(r);
  } else {
    if (0 <= oldCol) updateItem(oldRow, oldCol);
    if (0 <= c) updateItem(r, c);
  }
  if (notify && target) target->tryHandle(this, FXSEL(SEL_SELECTED, message), &current);
}

void ThemeTable::acceptInput(FXbool notify) {
  if (!editor) return;
  // input is copied first, so the target receives the edited range after cancelInput has closed
  // the editor. When no cell is current, the edit's own row is marked modified instead.
  const FXTableRange range = input;
  setRowModified(current.row >= 0 ? current.row : input.fm.row, TRUE);
  setItemFromControl(input.fm.row, input.fm.col, editor);
  cancelInput();
  if (notify && target) target->tryHandle(this, FXSEL(SEL_REPLACED, message), const_cast<FXTableRange*>(&range));
}

void ThemeTable::selectAndShow(FXint row, FXint col) {
  setCurrentItem(row, col, TRUE);
  if (current.row < 0 || current.col < 0) return;
  // When the row below is out of view, it is scrolled in, which also brings the current row into
  // view.
  if (current.row + 1 < nrows && !isItemVisible(current.row + 1, current.col)) {
    makePositionVisible(current.row + 1, current.col);
  } else {
    makePositionVisible(current.row, current.col);
  }
}

void ThemeTable::moveTo(FXint row, FXint col) {
  setCurrentItem(row, col, TRUE);
  makePositionVisible(current.row, current.col);
}

// The row is marked before the target hears of it, which may act on the table.
void ThemeTable::userChanged(FXint row) {
  setRowModified(row, TRUE);
  if (target) target->tryHandle(this, FXSEL(SEL_REPLACED, message), nullptr);
}

void ThemeTable::cycleCell(FXint row, FXint col) {
  // Callers pass only choice or check columns. A choice cell steps to the entry after its current
  // text in the list; any other cell toggles SHOW_ICON. The row is then marked and the target
  // told.
  const TableColumn& column = columns[col];
  if (column.type == TYPE_CHOICE) {
    const FXString text = getItemText(row, col);
    setItemText(row, col, LineBool::choiceAfter(column.choices, column.choices.find(text)), FALSE);
  } else {
    const ThemeTableItem* item = itemAt(row, col);
    setItemIcon(row, col, !(item && item->hasRowFlag(ThemeTableItem::SHOW_ICON)), FALSE);
  }
  userChanged(row);
}

// ------------------------------------------------------------------- keys

FXint ThemeTable::nextShownColumn(FXint from, FXint step) const {
  // Zero-width columns count as hidden. The search starts at from itself and gives -1 when nothing
  // is found in that direction.
  for (FXint c = from; 0 <= c && c < ncols; c += step) {
    if (getColumnWidth(c) > 0) return c;
  }
  return -1;
}

// The nearest row from row in direction step that is shown and whose cell
// in col holds an item other than the current one; -1 when there is none.
FXint ThemeTable::nextShownRow(FXint row, FXint col, FXint step) const {
  const FXTableItem* from = cells[row * ncols + col];
  for (FXint r = row + step; 0 <= r && r < nrows; r += step) {
    const FXTableItem* item = cells[r * ncols + col];
    // Skipping slots that hold the same item steps over a cell spanning several rows.
    if (getRowHeight(r) > 0 && item && item != from) return r;
  }
  return -1;
}

long ThemeTable::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  FXTextField* field = dynamic_cast<FXTextField*>(editor);
  const FXbool haveCell = 0 <= current.row && current.row < nrows && 0 <= current.col && current.col < ncols;
  const FXTableItem* item = haveCell ? cells[current.row * ncols + current.col] : nullptr;
  switch (event->code) {
    // Without an editor, Backspace clears an enabled cell directly and marks its row changed.
    case KEY_BackSpace:
      if (editor) {
        FXTable::onKeyPress(sender, sel, ptr);
      } else if (haveCell && isItemEnabled(current.row, current.col)) {
        setItemText(current.row, current.col, FXString::null, FALSE);
        userChanged(current.row);
      }
      return 1;
    case KEY_Tab: case KEY_ISO_Left_Tab: case KEY_Return: case KEY_KP_Enter: case KEY_Escape:
      // Without an editor these keys return 0, leaving them unhandled by the table.
      return editor ? FXTable::onKeyPress(sender, sel, ptr) : 0;
    case KEY_Left: case KEY_KP_Left: {
      // Inside a text editor, Left moves the text cursor until it reaches the start; only then
      // does the current cell move. Right works the same way at the end of the text.
      if (field && field->getCursorPos() != 0) return FXTable::onKeyPress(sender, sel, ptr);
      const FXint col = nextShownColumn(current.col - 1, -1);
      if (col >= 0) moveTo(current.row, col);
      return 1;
    }
    case KEY_Right: case KEY_KP_Right: {
      if (field && field->getCursorPos() != field->getText().length()) return FXTable::onKeyPress(sender, sel, ptr);
      const FXint col = nextShownColumn(current.col + 1, 1);
      if (col >= 0) moveTo(current.row, col);
      return 1;
    }
    case KEY_Home: case KEY_KP_Home: {
      const FXint col = nextShownColumn(0, 1);
      if (col >= 0) moveTo(current.row, col);
      return 1;
    }
    case KEY_End: case KEY_KP_End: {
      const FXint col = nextShownColumn(ncols - 1, -1);
      // With a single column, End does nothing.
      if (ncols > 1 && col >= 0) moveTo(current.row, col);
      return 1;
    }
    case KEY_Up: case KEY_KP_Up: case KEY_Down: case KEY_KP_Down: {
      const bool up = event->code == KEY_Up || event->code == KEY_KP_Up;
      // With no item in the current cell, the key is rewritten as Tab and left unhandled.
      if (!item) {
        event->code = KEY_Tab;
        return 0;
      }
      const FXint row = nextShownRow(current.row, current.col, up ? -1 : 1);
      if (row < 0) {
        // Out of the table, as Shift+Tab or Tab would go.
        event->code = KEY_Tab;
        if (up) event->state |= SHIFTMASK;
        return 0;
      }
      moveTo(row, current.col);
      return 1;
    }
    case KEY_Page_Up: case KEY_KP_Page_Up: case KEY_Page_Down: case KEY_KP_Page_Down: {
      const FXint page = defRowHeight > 0 ? getViewportHeight() / defRowHeight : 0;
      const bool up = event->code == KEY_Page_Up || event->code == KEY_KP_Page_Up;
      // Moves a page less three rows. A 400-pixel viewport with 20-pixel rows is 20 rows, so from
      // row 30 Page Up goes to row 13 and Page Down to row 47, at most nrows, which setCurrentItem
      // clamps to the last row.
      const FXint row = up ? FXMAX(0, current.row + 3 - page) : FXMIN(nrows, current.row + page - 3);
      moveTo(row, current.col);
      return 1;
    }
    case KEY_Delete: case KEY_KP_Delete:
      // Delete only passes the current position to the target; the table hides nothing by itself.
      if (target) target->tryHandle(this, FXSEL(SEL_DELETED, message), &current);
      return 1;
    case KEY_Super_L:
      return 1;
    default:
      // Function keys go unhandled; any other key edits only an enabled current cell.
      if (KEY_F1 <= event->code && event->code <= KEY_F16) return 0;
      if (!haveCell || !isItemEnabled(current.row, current.col)) return 1;
      return typeKey(sender, sel, event);
  }
}

// A key typed into the current cell, by the rules of its column's type.
long ThemeTable::typeKey(FXObject* sender, FXSelector sel, FXEvent* event) {
  const FXint type = getColumnType(current.col);
  FXTextField* field = dynamic_cast<FXTextField*>(editor);
  FXString& text = event->text;
  const FXchar c = text.empty() ? '\0' : text[0];
  switch (type) {
    case TYPE_UPPER:
      // Letters with the high bit set are refused. ASCII letters are upper-cased in the event text
      // before the toolkit inserts it, and other keys pass only when mapDigitRow accepts them or
      // they are listed in upperPunctuation.
      if (Ascii::isLetter(c) && !(c & 0x80)) {
        text.upper();
      } else if (!mapDigitRow(text, event->code) && !upperPunctuation(c)) {
        return 1;
      }
      return FXTable::onKeyPress(sender, sel, event);
    case TYPE_TEXT:
      // A backslash is refused in a text column.
      return c == '\\' ? 1 : FXTable::onKeyPress(sender, sel, event);
    case TYPE_INTEGER:
      return mapDigitRow(text, event->code) ? FXTable::onKeyPress(sender, sel, event) : 1;
    case TYPE_REAL:
      // decimalKey sees the editor's current text, and dateKey below sees the cursor position, or
      // -1 when the editor is not a text field.
      return decimalKey(text, event->code, field ? field->getText() : FXString::null) == TypedKey::Pass
                 ? FXTable::onKeyPress(sender, sel, event)
                 : 1;
    case TYPE_DATE:
      return dateKey(text, event->code, field ? field->getCursorPos() : -1) == TypedKey::Pass
                 ? FXTable::onKeyPress(sender, sel, event)
                 : 1;
    case TYPE_CHOICE:
    case TYPE_CHECK:
      // Space cycles a choice or check cell; every other key is swallowed.
      if (event->code == KEY_space || event->code == KEY_KP_Space) cycleCell(current.row, current.col);
      return 1;
    default:
      return 1;
  }
}

// ------------------------------------------------------------ mouse, focus

long ThemeTable::onLeftBtnRelease(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  const FXint row = rowHeader->getItemAt(event->win_y - rowHeader->getY());
  const FXint col = colHeader->getItemAt(event->win_x - colHeader->getX());
  // quietRelease is true only while the toolkit's release handler runs. Any click message handled
  // meanwhile for a release outside the cells is swallowed by onClicked, onDoubleClicked and
  // onQuietClick.
  quietRelease = row < 0 || row >= nrows || col < 0 || col >= ncols;
  const long handled = FXTable::onLeftBtnRelease(sender, sel, ptr);
  quietRelease = FALSE;
  return handled;
}

long ThemeTable::onClicked(FXObject* sender, FXSelector sel, void* ptr) {
  if (quietRelease) return 1;
  // A single click on an enabled choice or check cell cycles it and goes no further.
  if (0 <= current.row && current.row < nrows && 0 <= current.col && current.col < ncols &&
      isItemEnabled(current.row, current.col)) {
    const FXint type = getColumnType(current.col);
    if (type == TYPE_CHOICE || type == TYPE_CHECK) {
      cycleCell(current.row, current.col);
      return 1;
    }
  }
  return FXTable::handle(sender, sel, ptr);
}

long ThemeTable::onDoubleClicked(FXObject* sender, FXSelector sel, void* ptr) {
  if (quietRelease) return 1;
  if (0 <= current.row && current.row < nrows && 0 <= current.col && current.col < ncols &&
      isItemEnabled(current.row, current.col)) {
    const FXint type = getColumnType(current.col);
    // Choice and check cells have already changed on the single click, so the double click is not
    // passed on for them.
    if (type != TYPE_CHOICE && type != TYPE_CHECK) FXTable::handle(sender, sel, ptr);
  }
  return 1;
}

long ThemeTable::onQuietClick(FXObject* sender, FXSelector sel, void* ptr) {
  return quietRelease ? 1 : FXTable::handle(sender, sel, ptr);
}

long ThemeTable::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  // FXWindow's handler is called, not FXTable's, so the table sets the item's focus itself and
  // repaints only the current row.
  FXWindow::onFocusIn(sender, sel, ptr);
  if (0 <= current.row && current.row < nrows && 0 <= current.col && current.col < ncols &&
      cells[current.row * ncols + current.col]) {
    cells[current.row * ncols + current.col]->setFocus(TRUE);
  }
  updateRow(current.row);
  return 1;
}

long ThemeTable::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  FXWindow::onFocusOut(sender, sel, ptr);
  // Losing focus commits an open edit and tells the target.
  if (editor) acceptInput(TRUE);
  if (0 <= current.row && current.row < nrows && 0 <= current.col && current.col < ncols &&
      cells[current.row * ncols + current.col]) {
    cells[current.row * ncols + current.col]->setFocus(FALSE);
  }
  updateRow(current.row);
  return 1;
}

ThemeTable::~ThemeTable() {
  delete backBuffer;
}
