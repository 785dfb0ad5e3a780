#include "lib/libguitheme/dialogs/ThemeMainWindow.h"

#include <algorithm>

#include "lib/libguitheme/dialogs/Patienter2.h"

using namespace FX;

FXDEFMAP(ThemeMainWindow) ThemeMainWindowMap[] = {
  FXMAPFUNC(SEL_COMMAND, FXTopWindow::ID_CLOSE, ThemeMainWindow::onCmdClose),
  FXMAPFUNC(SEL_CLOSE, 0, ThemeMainWindow::onCmdClose),
};

FXIMPLEMENT(ThemeMainWindow, FXMainWindow, ThemeMainWindowMap, ARRAYNUMBER(ThemeMainWindowMap))

namespace {

// Pages are few: the arrays grow by a few entries, not by doubling.
const size_t growthStep = 6;

void append(std::vector<FXWindow*>& list, FXWindow* window) {
  if (list.size() == list.capacity()) list.reserve(list.size() + growthStep);
  list.push_back(window);
}

} // namespace

ThemeMainWindow::ThemeMainWindow() : waitDialog(nullptr) {}

ThemeMainWindow::ThemeMainWindow(FXApp* a, const FXString& title, FXIcon* ic, FXIcon* mi, FXuint opts)
    : FXMainWindow(a, title, ic, mi, opts, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), waitDialog(nullptr) {}

// close() may delete the window: nothing is touched after it.
long ThemeMainWindow::onCmdClose(FXObject*, FXSelector, void*) {
  close(TRUE);
  return 1;
}

void ThemeMainWindow::layout() {
  FXMainWindow::layout();
  for (size_t i = 0; i + 1 < visibleStack.size(); ++i) visibleStack[i]->position(0, 0, width, height);
}

void ThemeMainWindow::declarerFenetre(FXWindow* page) {
  append(declaredWindows, page);
  if (!page->id()) page->create();
  page->hide();
}

void ThemeMainWindow::retirerFenetre(FXWindow* page) {
  auto at = std::find(declaredWindows.begin(), declaredWindows.end(), page);
  if (at != declaredWindows.end()) declaredWindows.erase(at);
}

void ThemeMainWindow::empilerVisible(FXWindow* page) {
  if (std::find(declaredWindows.begin(), declaredWindows.end(), page) == declaredWindows.end()) {
    fxerror("%s::empilerVisible: fenêtre non déclarée.\n", getClassName());
  }
  FXWindow* focused = nullptr;
  if (!visibleStack.empty()) {
    for (FXWindow* chain = getFocus(); chain; chain = chain->getFocus()) focused = chain;
    visibleStack.back()->hide();
  }
  append(focusStack, focused);
  append(visibleStack, page);
  page->handle(this, FXSEL(SEL_OPENED, 0), nullptr);
  page->show();
  // Showing a child does not lay it out, and a page declared before the
  // first layout has no size yet.
  recalc();
}

FXWindow* ThemeMainWindow::depilerVisible(FXbool restoreFocus) {
  if (getFocus()) getFocus()->killFocus();
  if (visibleStack.empty()) return nullptr;
  FXWindow* focused = focusStack.back();
  focusStack.pop_back();
  FXWindow* page = visibleStack.back();
  page->handle(this, FXSEL(SEL_CLOSED, 0), nullptr);
  visibleStack.pop_back();
  page->hide();
  if (!visibleStack.empty()) {
    if (focused && restoreFocus) focused->setFocus();
    visibleStack.back()->show();
    recalc();
  }
  return page;
}

FXWindow* ThemeMainWindow::fenetreVisible() const {
  return visibleStack.empty() ? nullptr : visibleStack.back();
}

void ThemeMainWindow::afficherPatienter(const FXString& text) {
  delete waitDialog;
  waitDialog = nullptr;
  waitDialog = new Patienter2(this, text);
}

// Long work never leaves the loop idle, and the toolkit lays windows out
// and answers the server's exposures only through its loop: the dialog is
// laid out at once (a longer message has widened it), the server is waited
// for so that its exposures of the new size are in, the dialog's events
// are handled, and what is still marked for painting is painted now.
void ThemeMainWindow::rafraichirPatienter() {
  if (!waitDialog) return;
  waitDialog->layout();
  getApp()->flush(TRUE);
  getApp()->runModalWhileEvents(waitDialog);
  getApp()->repaint();
  getApp()->flush(TRUE);
}

void ThemeMainWindow::fermerPatienter() {
  delete waitDialog;
  waitDialog = nullptr;
}

ThemeMainWindow::~ThemeMainWindow() {
  delete waitDialog;
}
