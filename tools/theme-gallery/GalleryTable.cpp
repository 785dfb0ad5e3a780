// The table page: a data-entry table with one column of each type, filled
// with a few hundred rows, some hidden, marked or in alert.

#include <fox-1.6/fx.h>
#include <fox-1.6/FXJPGImage.h>

#include <cstdio>
#include <vector>

#include "GalleryPage.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/table/ThemeTableItem.h"
#include "lib/libguitheme/table/themetable.h"

using namespace FX;

namespace {

const FXint rowCount = 300;

// Small JPEG files of one colour each, for the picture column; they live as
// long as the program, as the cells' data must.
struct JpegFile {
  FXuchar* bytes;
  FXlong length;
};

const std::vector<JpegFile>& pictures() {
  static std::vector<JpegFile> files;
  if (files.empty()) {
    const FXColor colors[] = {FXRGB(0xC0, 0x39, 0x2B), FXRGB(0x27, 0xAE, 0x60), FXRGB(0x29, 0x80, 0xB9),
                              FXRGB(0xF3, 0x9C, 0x12)};
    for (FXColor color : colors) {
      std::vector<FXColor> pixels(32 * 32, color);
      FXMemoryStream out;
      out.open(FXStreamSave, nullptr);
      fxsaveJPG(out, pixels.data(), 32, 32, 80);
      FXuchar* bytes = nullptr;
      FXuval size = 0;
      out.takeBuffer(bytes, size);
      out.close();
      files.push_back(JpegFile{bytes, static_cast<FXlong>(size)});
    }
  }
  return files;
}

}  // namespace

void buildTablePage(FXComposite* page, const GalleryKit& kit) {
  Theming* theme = kit.theme;
  ThemeHorizontalFrame* row = new ThemeHorizontalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0);
  FXComposite* panel = kit.panel(row, theme->groupbox, "Tableau de saisie", 900);
  ThemeTable* table = new ThemeTable(panel, nullptr, 0, LAYOUT_FILL);
  table->addCol(0, "Code", 9, ThemeTable::TYPE_UPPER);
  table->addCol(1, "Libellé", 18, ThemeTable::TYPE_TEXT);
  table->addCol(2, "Quantité", 8, ThemeTable::TYPE_INTEGER, FXTableItem::RIGHT);
  table->addCol(3, "Prix", 8, ThemeTable::TYPE_REAL, FXTableItem::RIGHT);
  table->addCol(4, "Date", 10, ThemeTable::TYPE_DATE);
  table->addCol(5, "Payé", 6, ThemeTable::TYPE_CHOICE, 0);
  table->addCol(6, "Livré", 5, ThemeTable::TYPE_CHECK, 0);
  table->addCol(7, "Photo", 6, ThemeTable::TYPE_PICTURE, 0);
  table->setColumnChoices(5, ";Oui;Non;");
  table->setColumnIcon(6, theme->etat_cocher);
  table->setLastRowIsData(FALSE);
  table->appendRows(rowCount + 1);

  static const char* const products[] = {"Pain de campagne", "Lait entier", "Beurre doux", "Farine T55",
                                         "Sucre en poudre", "Sel de Guérande", "Huile d'olive", "Café moulu"};
  // A fixed sequence, so that every run shows the same rows.
  FXuint seed = 2024;
  auto next = [&seed](FXuint n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<FXint>((seed >> 8) % n);
  };
  char text[32];
  for (FXint r = 0; r < rowCount; ++r) {
    std::snprintf(text, sizeof text, "ART%04d", next(10000));
    table->setItem(r, 0, text);
    table->setItem(r, 1, products[next(8)]);
    table->setItem(r, 2, FXStringVal(1 + next(40)));
    std::snprintf(text, sizeof text, "%d.%02d", 1 + next(60), next(100));
    table->setItem(r, 3, text);
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", 1 + next(28), 1 + next(12), 2020 + next(6));
    table->setItem(r, 4, text);
    table->setItem(r, 5, next(3) ? "Oui" : "Non");
    table->setItemIcon(r, 6, next(4) == 0);
    const JpegFile& picture = pictures()[next(static_cast<FXuint>(pictures().size()))];
    table->setItemPicture(r, 7, picture.bytes, picture.length);
    if (next(17) == 0) table->itemAt(r, 0)->setRowFlag(ThemeTableItem::ROW_ALERT, TRUE);
    if (next(23) == 0) table->itemAt(r, 0)->setRowFlag(ThemeTableItem::ROW_MARKED, TRUE);
  }
  for (FXint r = 40; r < rowCount; r += 50) table->hideRow(r);
  // The fixed last row: the total of the rows shown, kept in place by sorting.
  table->setItem(rowCount, 1, "Total");
  table->setItem(rowCount, 2, FXStringVal(table->sumColumnInt(2)));
  table->setRowEnabled(rowCount, FALSE);
  table->sortByColumn(4, TRUE);
}
