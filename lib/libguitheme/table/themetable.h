#ifndef SELVAR_THEMETABLE_H
#define SELVAR_THEMETABLE_H

#include <fox-1.6/fx.h>

#include <vector>

#include "lib/libguitheme/table/TableColumn.h"

class ThemeTableItem;

namespace FX {
class ThemeImageJPG;
}

/*
 * The data-entry grid of the themed library: the toolkit's table where
 * every column has a type (TYPE_*) that decides the keys it takes, what a
 * click or Space does to a cell and how the column sorts when its header
 * is clicked.
 *
 * Rows carry flags in their first cell (ThemeTableItem): modified, marked,
 * alert, and the height to give the row back after a sort, so that hidden
 * rows (height 0) stay hidden. The first and the last row can be made fixed
 * rows that are never sorted or hidden (setFirstRowIsData and
 * setLastRowIsData with false).
 *
 * Painting: alternating row colours, the whole current row highlighted
 * while the table has the focus, all drawn into an off-screen image copied
 * to the screen in one operation. The column header is a ThemeHeader.
 * Column widths the user sets are kept in the settings given to
 * setSettings, one unsigned entry per column named by its index.
 *
 * Messages to the target: SEL_SELECTED with the current position when the
 * current cell moves, SEL_REPLACED when the user changes a cell,
 * SEL_DELETED on Delete, and the toolkit's clicks. Up and Down past the
 * first or last visible row move the focus out of the table, as Shift+Tab
 * and Tab do.
 */
class ThemeTable : public FX::FXTable {
  FXDECLARE(ThemeTable)
protected:
  FX::FXColor              cellBackColor;      // Background of the cell being drawn
  std::vector<TableColumn> columns;            // One descriptor per column
  FX::FXint                lastFixedColumn;    // Columns kept in place when scrolling sideways (-1: none)
  FX::FXbool               firstRowIsData;     // False: row 0 is fixed
  FX::FXbool               lastRowIsData;      // False: the last row is fixed
  FX::FXbool               sortOnHeaderClick;  // A header click sorts
  FX::FXColor              altRowColor;        // Background of even rows
  FX::FXColor              rowColor;           // Background of odd rows
  FX::FXColor              currentRowColor;    // Background of the current row while focused
  FX::FXSettings*          settings;           // Where column widths are kept, or null
  FX::FXString             settingsSection;    // Section of those entries
  FX::FXImage*             backBuffer;         // Off-screen image of the table's size
  FX::FXbool               quietRelease;       // The release being handled sends no clicks
protected:
  ThemeTable();
  virtual void moveContents(FX::FXint x, FX::FXint y);
  virtual void drawCell(FX::FXDC& dc, FX::FXint sr, FX::FXint er, FX::FXint sc, FX::FXint ec);
  virtual void drawContents(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h);
  virtual FX::FXTableItem* createItem(const FX::FXString& text, FX::FXIcon* icon, void* ptr);
  ThemeTableItem* firstCell(FX::FXint row) const;
  bool collapseRow(FX::FXint row);
  ThemeTableItem* makeItem(FX::FXint row, FX::FXint col);
  void addColumn(FX::FXint col, const FX::FXString& title, FX::FXint pixels, FX::FXint type, FX::FXuint justify,
                 FX::FXbool editable, const char* operation);
  FX::FXint addRows(FX::FXint first, FX::FXint count);
  void userChanged(FX::FXint row);
  void cycleCell(FX::FXint row, FX::FXint col);
  void moveTo(FX::FXint row, FX::FXint col);
  FX::FXint nextShownColumn(FX::FXint from, FX::FXint step) const;
  FX::FXint nextShownRow(FX::FXint row, FX::FXint col, FX::FXint step) const;
  long typeKey(FX::FXObject* sender, FX::FXSelector sel, FX::FXEvent* event);
  void updateRow(FX::FXint row);
  void drawCellBackground(FX::FXDC& dc, FX::FXint row, FX::FXint col, FX::FXint x, FX::FXint y, FX::FXint w,
                          FX::FXint h);
  FX::FXImage* columnIcon(FX::FXint col) const;
  void drawPicture(FX::FXDC& dc, ThemeTableItem* item, FX::FXint row, FX::FXint col, FX::FXint x, FX::FXint y,
                   FX::FXint w, FX::FXint h);
  std::vector<FX::FXint> sortedOrder(FX::FXint col, FX::FXint first, FX::FXint count, FX::FXbool ascending) const;
  void reorderRows(FX::FXint first, const std::vector<FX::FXint>& order);
  void placeRowHeights();
private:
  ThemeTable(const ThemeTable&) = delete;
  ThemeTable& operator=(const ThemeTable&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void*);
  long onClicked(FX::FXObject*, FX::FXSelector, void*);
  long onDoubleClicked(FX::FXObject*, FX::FXSelector, void*);
  long onQuietClick(FX::FXObject*, FX::FXSelector, void*);
  long onFocusIn(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
  long onHeaderCommand(FX::FXObject*, FX::FXSelector, void*);
  long onHeaderChanged(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Column types
  enum {
    TYPE_UPPER   = 0,  ///< Upper-case text: letters, digits and some punctuation
    TYPE_TEXT    = 1,  ///< Any text but the backslash
    TYPE_INTEGER = 2,  ///< Digits; sorts by value
    TYPE_REAL    = 3,  ///< Digits and one decimal point; sorts by value
    TYPE_DATE    = 4,  ///< DD/MM/YYYY, slashes inserted while typing; sorts by date
    TYPE_CHOICE  = 5,  ///< Space or a click moves to the next choice of the column's list
    TYPE_CHECK   = 8,  ///< Space or a click toggles the check mark
    TYPE_PICTURE = 9   ///< JPEG thumbnail of the bytes given by setItemPicture
  };

  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXTable::ID_LAST
  };

  /// Construct an empty table with the toolkit table's arguments; a colour
  /// scheme must have been applied
  ThemeTable(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = 0,
             FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
             FX::FXint pl = FX::DEFAULT_MARGIN, FX::FXint pr = FX::DEFAULT_MARGIN,
             FX::FXint pt = FX::DEFAULT_MARGIN, FX::FXint pb = FX::DEFAULT_MARGIN);

  /// Create the table and its off-screen image
  virtual void create();

  /// Lay out, then size the off-screen image to the table
  virtual void layout();

  /// Accept an open editor's text into its cell; the row becomes modified
  virtual void acceptInput(FX::FXbool notify = FALSE);

  /// Move the current cell (clamped to the table), repainting whole rows;
  /// the target gets SEL_SELECTED with the position when notify is set
  virtual void setCurrentItem(FX::FXint r, FX::FXint c, FX::FXbool notify = FALSE);

  /// Remove every row; no current cell and no sort arrow remain
  virtual void removeAllRows();

  /// Give a column an icon (null for none), shown in cells with SHOW_ICON
  virtual void setColumnIcon(FX::FXint col, FX::FXImage* image);

  /// Sort the data rows by a column; the header shows the direction
  virtual void sortByColumn(FX::FXint col, FX::FXbool ascending);

  /// Define column col (at most one past the last), width in widths of "C";
  /// empties the rows
  void addCol(FX::FXint col, const FX::FXString& title, FX::FXint chars, FX::FXint type,
              FX::FXuint justify = FX::FXTableItem::LEFT, FX::FXbool editable = TRUE);

  /// The same with the width in pixels
  void addColWidth(FX::FXint col, const FX::FXString& title, FX::FXint pixels, FX::FXint type,
                   FX::FXuint justify = FX::FXTableItem::LEFT, FX::FXbool editable = TRUE);

  /// Remove every row and every column
  void removeAllColumns();

  /// Add count rows at the end; the first new row (0 when count is 0)
  FX::FXint appendRows(FX::FXint count);

  // The table's own insertRows hides the toolkit's on purpose: rows added
  // through the table get the column rules and answer the first new row.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  /// Add count rows before row first; first (0 when count is 0)
  FX::FXint insertRows(FX::FXint first, FX::FXint count);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

  /// Set a cell's text and data, without notifying the target
  void setItem(FX::FXint row, FX::FXint col, const FX::FXString& text, void* data = nullptr);

  /// Give a picture cell the JPEG file it shows: length bytes, which stay
  /// the caller's and must outlive the cell. The thumbnail is made from
  /// them on first drawing; a file that cannot be read paints an empty
  /// cell, and so does data set without a length
  void setItemPicture(FX::FXint row, FX::FXint col, const void* bytes, FX::FXlong length);

  /// A thumbnail fitting a square of side pixels, decoded from length bytes
  /// of a JPEG file and reading none beyond them; null when they cannot be
  /// read. The device image is not created
  static FX::ThemeImageJPG* makeThumbnail(FX::FXApp* app, const void* bytes, FX::FXlong length, FX::FXint side);

  /// Show or hide a cell's column icon (the check mark of a check column)
  void setItemIcon(FX::FXint row, FX::FXint col, FX::FXbool show, FX::FXbool notify = FALSE);

  /// Choice list of a choice column, written ";A;B;"
  void setColumnChoices(FX::FXint col, const FX::FXString& list);

  /// Choice list of a column
  FX::FXString getColumnChoices(FX::FXint col) const;

  /// Type of a column (TYPE_*), -1 outside the table
  FX::FXint getColumnType(FX::FXint col) const;

  /// Background colours of even and odd rows
  void setRowColors(FX::FXColor even, FX::FXColor odd);

  /// Background of the current row while the table has the focus
  void setCurrentRowColor(FX::FXColor color);

  /// Background of even rows
  FX::FXColor getAltRowColor() const { return altRowColor; }

  /// Background of odd rows
  FX::FXColor getRowColor() const { return rowColor; }

  /// Background of the current row while focused
  FX::FXColor getCurrentRowColor() const { return currentRowColor; }

  /// False makes row 0 a fixed row: not sorted, never hidden
  void setFirstRowIsData(FX::FXbool data) { firstRowIsData = data; }

  /// False makes the last row a fixed row: not sorted, never hidden, not
  /// looked at by isModified
  void setLastRowIsData(FX::FXbool data) { lastRowIsData = data; }

  /// False makes header clicks do nothing
  void setSortOnHeaderClick(FX::FXbool sort) { sortOnHeaderClick = sort; }

  /// Set or clear a row's modified flag; the row's first cell
  ThemeTableItem* setRowModified(FX::FXint row, FX::FXbool modified);

  /// True when a data row was modified
  FX::FXbool isModified() const;

  /// Hide a row (height 0); it becomes modified. Fixed rows stay
  void hideRow(FX::FXint row);

  /// Hide the current row and move to the nearest visible row below, else above
  void deleteCurrentRow();

  /// Enable or disable every cell of a row
  void setRowEnabled(FX::FXint row, FX::FXbool enabled);

  /// Enable or disable every cell
  void setAllEnabled(FX::FXbool enabled);

  /// True for a missing cell, an unchecked check cell, or blank text
  FX::FXbool isCellEmpty(FX::FXint row, FX::FXint col) const;

  /// The trimmed text; "0" for an empty number cell
  FX::FXString getCellValue(FX::FXint row, FX::FXint col) const;

  /// Sum of the visible rows' texts read as integers
  FX::FXint sumColumnInt(FX::FXint col) const;

  /// Sum of the visible rows' texts read as decimal numbers
  FX::FXdouble sumColumnReal(FX::FXint col) const;

  /// Rows whose height is above 0
  FX::FXint visibleRowCount() const;

  /// The cell, or null outside the table
  ThemeTableItem* itemAt(FX::FXint row, FX::FXint col) const;

  /// The slot holding a cell; a fatal error outside the table
  FX::FXTableItem*& getCell(FX::FXint row, FX::FXint col);

  /// Row of a slot returned by getCell
  FX::FXint getRow(FX::FXTableItem*& slot) const;

  /// Column of a slot returned by getCell
  FX::FXint getCol(FX::FXTableItem*& slot) const;

  /// Keep column widths in a section of these settings, and apply those kept
  void setSettings(FX::FXSettings* store, const FX::FXString& section);

  /// Make a cell current (notifying) and show it, with the next row when there is one
  void selectAndShow(FX::FXint row, FX::FXint col);

  /// Free the off-screen image and the column descriptors
  virtual ~ThemeTable();
};

#endif
