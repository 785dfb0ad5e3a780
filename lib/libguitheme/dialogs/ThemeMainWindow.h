#ifndef SELVAR_THEMEMAINWINDOW_H
#define SELVAR_THEMEMAINWINDOW_H

#include <fox-1.6/fx.h>

#include <vector>

class Patienter2;

/*
 * A main window that shows one full-window page at a time and stacks
 * them. Pages are children of the window, declared with declarerFenetre
 * (which creates and hides them) before they are shown; pushing a page
 * that was never declared stops the program. empilerVisible hides the page
 * on screen, remembers the widget that had the focus and shows the new
 * page after sending it SEL_OPENED; depilerVisible sends the top page
 * SEL_CLOSED, hides it and brings back the one below, optionally with its
 * focus. Hidden pages keep the window's full size, so an uncovered page is
 * already laid out.
 *
 * The window also owns the wait dialog (Patienter2): at most one at a
 * time, shown with afficherPatienter, painted during long work with
 * rafraichirPatienter and removed with fermerPatienter.
 */
class ThemeMainWindow : public FX::FXMainWindow {
  FXDECLARE(ThemeMainWindow)
protected:
  std::vector<FX::FXWindow*> visibleStack;    // Pages pushed, bottom first; the last is on screen
  std::vector<FX::FXWindow*> focusStack;      // Focused widget when each page was pushed, or null
  std::vector<FX::FXWindow*> declaredWindows; // Pages that may be pushed
  Patienter2*                waitDialog;      // The wait dialog, owned, or null
protected:
  ThemeMainWindow();
private:
  ThemeMainWindow(const ThemeMainWindow&) = delete;
  ThemeMainWindow& operator=(const ThemeMainWindow&) = delete;
public:
  long onCmdClose(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Construct a main window without padding or spacing
  ThemeMainWindow(FX::FXApp* a, const FX::FXString& title, FX::FXIcon* ic = nullptr, FX::FXIcon* mi = nullptr,
                  FX::FXuint opts = FX::DECOR_ALL);

  /// Lay out the page on screen, then give every page below it the full size
  virtual void layout();

  /// Allow a page to be pushed; creates it if needed and hides it
  void declarerFenetre(FX::FXWindow* page);

  /// Forget a declared page; nothing when it is not declared
  void retirerFenetre(FX::FXWindow* page);

  /// Show a declared page over the current one, remembering the focus
  void empilerVisible(FX::FXWindow* page);

  /// Take the top page off the stack and show the one below, giving back
  /// its focus when restoreFocus is true; returns the page taken off, or
  /// null when the stack was empty
  FX::FXWindow* depilerVisible(FX::FXbool restoreFocus = TRUE);

  /// The page on screen, or null
  FX::FXWindow* fenetreVisible() const;

  /// Number of pages on the stack
  FX::FXint pageCount() const { return static_cast<FX::FXint>(visibleStack.size()); }

  /// Show the wait dialog with a message, replacing the previous one
  void afficherPatienter(const FX::FXString& text);

  /// Lay out and paint the wait dialog now (a new message, a new size) and
  /// process its pending events while the other windows stay blocked; made
  /// for long work that never lets the loop go idle. Nothing without a
  /// wait dialog
  void rafraichirPatienter();

  /// Delete the wait dialog, if any
  void fermerPatienter();

  /// The wait dialog, or null
  Patienter2* getWaitDialog() const { return waitDialog; }

  /// Delete the wait dialog
  virtual ~ThemeMainWindow();
};

#endif
