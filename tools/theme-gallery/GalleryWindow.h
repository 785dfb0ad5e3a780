#ifndef SELVAR_TOOLS_GALLERYWINDOW_H
#define SELVAR_TOOLS_GALLERYWINDOW_H

#include <fox-1.6/fx.h>

class Theming;

namespace FX {
class ThemeImage;
}

/*
 * The widget gallery: every themed container, label, button, text field
 * and typed line of the skin library over the pictures of a loaded theme,
 * in each of their looks. With a screenshot path it saves what it shows as
 * a PNG file once painted, and closes.
 */
class GalleryWindow : public FX::FXMainWindow {
  FXDECLARE(GalleryWindow)
protected:
  FX::FXString shotPath;    // Where the screenshot goes; empty for none
  FX::FXFont*  bannerFont;  // Font of the window's title line, owned
  FX::FXFont*  headingFont; // Font of the panels' headings, owned
protected:
  GalleryWindow() : bannerFont(nullptr), headingFont(nullptr) {}
  FX::FXComposite* panel(FX::FXComposite* parent, FX::ThemeImage* picture, const char* heading);
private:
  GalleryWindow(const GalleryWindow&) = delete;
  GalleryWindow& operator=(const GalleryWindow&) = delete;
  void buildLabels(FX::FXComposite* panel, Theming* theme);
  void buildButtons(FX::FXComposite* panel, Theming* theme);
  void buildFields(FX::FXComposite* panel);
public:
  long onTimeoutShot(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers
  enum {
    ID_SHOT = FX::FXMainWindow::ID_LAST,
    ID_LAST
  };

  /// Build the gallery over a loaded theme; with a path, save a screenshot
  GalleryWindow(FX::FXApp* app, Theming* theme, const FX::FXString& screenshot);

  /// Create and show the window, planning the screenshot when asked for
  virtual void create();

  /// Save what the window shows as a PNG file; false when it cannot be written
  bool saveScreenshot(const FX::FXString& path);

  /// Delete the fonts
  virtual ~GalleryWindow();
};

#endif
