/*
 * Lists the gallery's pages in the order of their buttons and finds a page by its command-line
 * name.
 */
#include <cstring>

#include "GalleryPage.h"

void buildBasicsPage(FX::FXComposite* page, const GalleryKit& kit);
void buildDialogsPage(FX::FXComposite* page, const GalleryKit& kit);
void buildDiversPage(FX::FXComposite* page, const GalleryKit& kit);
void buildMenusPage(FX::FXComposite* page, const GalleryKit& kit);
void buildTablePage(FX::FXComposite* page, const GalleryKit& kit);

const GalleryPage galleryPages[] = {
  {"base", "Étiquettes, boutons, champs", buildBasicsPage},
  {"dialogues", "Dialogues", buildDialogsPage},
  {"menus", "Menus, listes", buildMenusPage},
  {"tableau", "Tableau de saisie", buildTablePage},
  {"divers", "Défilement, onglets, cases", buildDiversPage},
};

const int galleryPageCount = sizeof(galleryPages) / sizeof(galleryPages[0]);

int galleryPageIndex(const char* name) {
  for (int i = 0; i < galleryPageCount; ++i) {
    // The comparison is exact and case-sensitive, and the first match wins. name must not be null.
    if (std::strcmp(galleryPages[i].name, name) == 0) return i;
  }
  return -1;
}
