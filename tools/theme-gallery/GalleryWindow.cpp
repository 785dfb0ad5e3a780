#include "GalleryWindow.h"

#include <fox-1.6/FXPNGImage.h>

#include <cstdio>

#include "GalleryPage.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/ThemeSwitcher.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

// Every button id from ID_PAGE to ID_PAGE_LAST goes to onCmdPage, and the screenshot timer to
// onTimeoutShot.
FXDEFMAP(GalleryWindow) GalleryWindowMap[] = {
  FXMAPFUNC(SEL_TIMEOUT, GalleryWindow::ID_SHOT, GalleryWindow::onTimeoutShot),
  FXMAPFUNCS(SEL_COMMAND, GalleryWindow::ID_PAGE, GalleryWindow::ID_PAGE_LAST, GalleryWindow::onCmdPage),
};

FXIMPLEMENT(GalleryWindow, FXMainWindow, GalleryWindowMap, ARRAYNUMBER(GalleryWindowMap))

namespace {

// Time left to the window system to map and paint before the screenshot.
const FXuint shotDelay = 400;

}  // namespace

GalleryWindow::GalleryWindow(FXApp* app, Theming* theme, FXint firstPage, const FXString& screenshot)
    : FXMainWindow(app, "Galerie du thème", nullptr, nullptr, DECOR_ALL, 0, 0, 1060, 600), shotPath(screenshot),
      bannerFont(new FXFont(app, "helvetica", 14, FXFont::Bold)),
      headingFont(new FXFont(app, "helvetica", 11, FXFont::Bold)), pages(nullptr) {
  // The ids leave room for 64 pages; button i sends ID_PAGE + i.
  FXASSERT(galleryPageCount <= ID_PAGE_LAST - ID_PAGE + 1);
  ThemeVerticalFrame* root = new ThemeVerticalFrame(this, LAYOUT_FILL, 0, 0, 0, 0, 18, 18, 14, 14, 10, 12);
  root->setBack(theme->page_pied);
  ThemeLabel* banner = new ThemeLabel(root, "Galerie des widgets du thème", theme->logoselvar,
                                      ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X);
  banner->setFont(bannerFont);
  ThemeHorizontalFrame* choice = new ThemeHorizontalFrame(root, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0);
  pages = new ThemeSwitcher(root, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0);
  // Every builder gets the same theme and heading font; the window owns the font and deletes it in
  // its destructor.
  const GalleryKit kit{theme, headingFont};
  for (FXint i = 0; i < galleryPageCount; ++i) {
    ThemeButton* button = new ThemeButton(choice, galleryPages[i].title, this, ID_PAGE + i,
                                          BUTTON_NORMAL | LAYOUT_FIX_HEIGHT, 0, 0, 0, 30, 14, 14, 2, 2);
    button->setBack(theme->bouton, theme->bouton_dessus, theme->bouton_enfonce, theme->bouton_inactif);
    ThemeVerticalFrame* page = new ThemeVerticalFrame(pages, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Page i is created in the switcher in the same order as button i, so child index and button
    // offset match.
    galleryPages[i].build(page, kit);
  }
  // firstPage is not range-checked here; main passes either 0 or an index found by
  // galleryPageIndex.
  pages->setCurrent(firstPage);
}

void GalleryWindow::create() {
  FXMainWindow::create();
  show(PLACEMENT_SCREEN);
  // A screenshot is planned only when a path was given, after the window has been created and
  // shown.
  if (!shotPath.empty()) getApp()->addTimeout(this, ID_SHOT, shotDelay);
}

long GalleryWindow::onCmdPage(FXObject*, FXSelector sel, void*) {
  // The page index is the id's offset: a button sending ID_PAGE + 2 shows the switcher's third
  // child.
  pages->setCurrent(FXSELID(sel) - ID_PAGE);
  return 1;
}

long GalleryWindow::onTimeoutShot(FXObject*, FXSelector, void*) {
  // The app repaints before the window is read back, then exits with 0 when the PNG was written
  // and 1 otherwise.
  getApp()->repaint();
  const bool saved = saveScreenshot(shotPath);
  if (!saved) std::fprintf(stderr, "theme-gallery: cannot write %s\n", shotPath.text());
  getApp()->exit(saved ? 0 : 1);
  return 1;
}

// The window with its child windows, copied from the screen.
bool GalleryWindow::saveScreenshot(const FXString& path) {
  FXImage shot(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, width, height);
  shot.create();
  {
    FXDCWindow dc(&shot);
    // Not clipping children lets the copy take in every child window, not only the main window's
    // own surface.
    dc.clipChildren(FALSE);
    dc.drawArea(this, 0, 0, width, height, 0, 0);
  }
  shot.restore();
  // Each pixel is forced fully opaque before encoding, so the PNG carries no transparency.
  for (FXint i = 0; i < width * height; ++i) shot.getData()[i] |= FXRGBA(0, 0, 0, 255);
  FXFileStream out;
  // When the file cannot be opened, nothing is written and the caller reports the failure.
  if (!out.open(path, FXStreamSave)) return false;
  const bool ok = fxsavePNG(out, shot.getData(), width, height);
  out.close();
  return ok;
}

GalleryWindow::~GalleryWindow() {
  delete bannerFont;
  delete headingFont;
}
