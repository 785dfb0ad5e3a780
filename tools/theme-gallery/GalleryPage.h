#ifndef SELVAR_TOOLS_GALLERYPAGE_H
#define SELVAR_TOOLS_GALLERYPAGE_H

#include <fox-1.6/fx.h>

#include "GalleryKit.h"

/*
 * One page of the gallery: its name on the command line (--page NAME), the
 * title on its button and the function that fills it. The pages are listed
 * once, in galleryPages (GalleryPages.cpp); each builder lives in a file of
 * its own.
 */
struct GalleryPage {
  const char* name;
  const char* title;
  void (*build)(FX::FXComposite* page, const GalleryKit& kit);
};

/// Every page, in the order of their buttons
extern const GalleryPage galleryPages[];

/// Number of entries of galleryPages
extern const int galleryPageCount;

/// Index of the page of that name, -1 when there is none
int galleryPageIndex(const char* name);

#endif
