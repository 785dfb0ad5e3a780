#ifndef SELVAR_TOOLS_GALLERYWINDOW_H
#define SELVAR_TOOLS_GALLERYWINDOW_H

#include <fox-1.6/fx.h>

class Theming;

class ThemeSwitcher;


/*
 * The widget gallery: the themed widgets of the skin library over the
 * pictures of a loaded theme, in each of their looks, on pages chosen by a
 * row of buttons (the pages are listed in GalleryPage.h). With a screenshot
 * path it saves what it shows as a PNG file once painted, and closes.
 */
class GalleryWindow : public FX::FXMainWindow {
  FXDECLARE(GalleryWindow)
protected:
  FX::FXString shotPath;    // Where the screenshot goes; empty for none
  FX::FXFont*  bannerFont;  // Font of the window's title line, owned
  FX::FXFont*  headingFont; // Font of the panels' headings, owned
  ThemeSwitcher* pages;     // One child per gallery page
protected:
  GalleryWindow() : bannerFont(nullptr), headingFont(nullptr), pages(nullptr) {}
private:
  GalleryWindow(const GalleryWindow&) = delete;
  GalleryWindow& operator=(const GalleryWindow&) = delete;
public:
  long onTimeoutShot(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPage(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers
  enum {
    ID_SHOT = FX::FXMainWindow::ID_LAST,
    ID_PAGE,                      // ID_PAGE + i shows page i
    ID_PAGE_LAST = ID_PAGE + 63,
    ID_LAST
  };

  /// Build the gallery over a loaded theme, showing the page at that index
  /// first; with a path, save a screenshot of it
  GalleryWindow(FX::FXApp* app, Theming* theme, FX::FXint firstPage, const FX::FXString& screenshot);

  /// Create and show the window, planning the screenshot when asked for
  virtual void create();

  /// Save what the window shows as a PNG file; false when it cannot be written
  bool saveScreenshot(const FX::FXString& path);

  /// Delete the fonts
  virtual ~GalleryWindow();
};

#endif
