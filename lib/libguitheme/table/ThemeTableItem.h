#ifndef SELVAR_THEMETABLEITEM_H
#define SELVAR_THEMETABLEITEM_H

#include <fox-1.6/fx.h>

namespace FX {
class ThemeImageJPG;
}

/*
 * A cell of the themed table. Besides the toolkit item's text and
 * justification it carries flag bits: SHOW_ICON for the cell itself (the
 * column's icon is shown; in a check column it is the check mark), and in
 * the first cell of a row the row's flags (ROW_ALERT, ROW_MODIFIED,
 * ROW_MARKED) and the height to give the row back after a sort (0 for a
 * hidden row). A cell of a picture column keeps the thumbnail it decoded
 * from its data on first drawing; the data is a JPEG file whose length the
 * cell is given with it (ThemeTable::setItemPicture).
 */
class ThemeTableItem : public FX::FXTableItem {
  FXDECLARE(ThemeTableItem)
protected:
  FX::FXuint          rowState;   // Flag bits (SHOW_ICON, ROW_*)
  FX::FXint           rowHeight;  // First cell of a row: height to restore
  FX::ThemeImageJPG*  picture;    // Thumbnail of a picture cell, owned
  FX::FXlong          pictureLength;  // Bytes of the JPEG file the data points to; 0 when unknown
protected:
  ThemeTableItem() : rowState(0), rowHeight(0), picture(nullptr), pictureLength(0) {}
private:
  ThemeTableItem(const ThemeTableItem&) = delete;
  ThemeTableItem& operator=(const ThemeTableItem&) = delete;
public:
  /// Flag bits
  enum {
    SHOW_ICON    = 0x100,   ///< The cell shows its column's icon
    ROW_ALERT    = 0x1000,  ///< The row's text is red
    ROW_MODIFIED = 0x4000,  ///< The row was changed by the user or hidden
    ROW_MARKED   = 0x8000   ///< The row is painted in the selection colours
  };

  /// Construct a right-justified cell, as the toolkit's
  ThemeTableItem(const FX::FXString& text, FX::FXIcon* ic = nullptr, void* ptr = nullptr);

  /// The text, without a copy
  const FX::FXString& getLabel() const { return label; }

  /// Flag bits
  FX::FXuint getRowState() const { return rowState; }

  /// Replace the flag bits
  void setRowState(FX::FXuint bits) { rowState = bits; }

  /// Set or clear some flag bits
  void setRowFlag(FX::FXuint bits, FX::FXbool on) { rowState = on ? (rowState | bits) : (rowState & ~bits); }

  /// True when all the given bits are set
  FX::FXbool hasRowFlag(FX::FXuint bits) const { return (rowState & bits) == bits; }

  /// Height the row gets back after a sort (first cell of a row)
  FX::FXint getRowHeight() const { return rowHeight; }

  /// Change the height kept for the row
  void setRowHeight(FX::FXint h) { rowHeight = h; }

  /// The thumbnail of a picture cell, or null
  FX::ThemeImageJPG* getPicture() const { return picture; }

  /// Take over a thumbnail, freeing the previous one
  void setPicture(FX::ThemeImageJPG* image);

  /// Length in bytes of the JPEG file the data points to; 0 when unknown
  FX::FXlong getPictureLength() const { return pictureLength; }

  /// Give the length of the JPEG file the data points to
  void setPictureLength(FX::FXlong length) { pictureLength = length; }

  /// Draw the icon given (or none) and the text in the colour given, placed
  /// in (x, y, w, h) by the item's justification, as the toolkit item places
  /// its own icon and text; the item's own icon is not drawn
  void drawLabel(const FX::FXTable* table, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                 FX::FXImage* image, FX::FXColor color) const;

  /// Free the thumbnail
  virtual ~ThemeTableItem();
};

#endif
