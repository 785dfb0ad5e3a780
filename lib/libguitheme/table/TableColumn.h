#ifndef SELVAR_TABLECOLUMN_H
#define SELVAR_TABLECOLUMN_H

#include <fox-1.6/fx.h>

namespace FX {
class ThemeImage;
}

/*
 * What the themed table knows of one column: its type (which keys it
 * takes, what a click does, how it sorts), the choice list of a choice
 * column, how the cells of rows added later start out, and the column's
 * icon composed over the four backgrounds a cell can have.
 */
struct TableColumn {
  FX::FXString     choices;               ///< ";A;B;" list of a choice column
  FX::FXbool       editable = TRUE;       ///< Cells of rows added later are enabled
  FX::FXuint       justify = FX::FXTableItem::LEFT;  ///< Justification of cells of rows added later
  FX::FXint        type = 0;              ///< Column type (ThemeTable::TYPE_*)
  FX::ThemeImage*  icons[4] = {};         ///< Icon over the odd-row, even-row, current-row and selection colours; owned

  TableColumn() = default;
  TableColumn(TableColumn&& other) noexcept;
  TableColumn& operator=(TableColumn&& other) noexcept;
  TableColumn(const TableColumn&) = delete;
  TableColumn& operator=(const TableColumn&) = delete;

  /// Free the four icons
  void clearIcons();

  ~TableColumn() { clearIcons(); }
};

#endif
