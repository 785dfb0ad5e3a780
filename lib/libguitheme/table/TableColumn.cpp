/*
 * Move-only column record: moving copies the plain fields and hands the four owned icons over by
 * swapping.
 */
#include "lib/libguitheme/table/TableColumn.h"

#include <utility>

#include "lib/libguitheme/engine/ThemeImage.h"

using namespace FX;

TableColumn::TableColumn(TableColumn&& other) noexcept
    : choices(other.choices), editable(other.editable), justify(other.justify), type(other.type) {
  // This object's icons start null, so the swap leaves the source with none to free.
  for (int i = 0; i < 4; ++i) std::swap(icons[i], other.icons[i]);
}

TableColumn& TableColumn::operator=(TableColumn&& other) noexcept {
  if (this != &other) {
    clearIcons();
    choices = other.choices;
    editable = other.editable;
    justify = other.justify;
    type = other.type;
    for (int i = 0; i < 4; ++i) std::swap(icons[i], other.icons[i]);
  }
  return *this;
}

void TableColumn::clearIcons() {
  for (ThemeImage*& icon : icons) {
    delete icon;
    icon = nullptr;
  }
}
