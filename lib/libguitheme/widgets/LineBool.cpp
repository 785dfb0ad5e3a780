/*
 * Makes a line whose text is only ever one of the choices in a ";A;B;" list. Space or a left click
 * moves to the choice after the current one, which is found by searching the list for the current
 * text. Nothing typed enters.
 */
#include "lib/libguitheme/widgets/LineBool.h"

#include <fox-1.6/fxkeys.h>

using namespace FX;

FXDEFMAP(LineBool) LineBoolMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, LineBool::onKeyPress),
  FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, LineBool::onLeftBtnPress),
};

FXIMPLEMENT(LineBool, ThemeTextField, LineBoolMap, ARRAYNUMBER(LineBoolMap))

LineBool::LineBool() {}

LineBool::LineBool(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts)
    : ThemeTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, 2, 2, 2, 2) {
  setJustify(0);
  setChoices(";Oui;Non;");
}

void LineBool::setChoices(const FXString& list) {
  choices = list;
  setText(choiceAfter(0), FALSE);
}

FXString LineBool::choiceAfter(FXint p) const {
  return choiceAfter(choices, p);
}

FXString LineBool::choiceAfter(const FXString& list, FXint p) {
  // Example with ";Oui;Non;": p = 1, where "Oui" sits, gives a = 5 and b = 7, so "Non". p = -1 is
  // raised to 0 and gives "Oui".
  FXint a = list.find(';', FXMAX(p, 0)) + 1;
  FXint b = list.find(';', FXMAX(a, 0)) - 1;
  if (b < 0) {
    // Past the last choice: back to the first.
    a = list.find(';') + 1;
    b = list.find(';', FXMAX(a, 0)) - 1;
  }
  // A list without ";", or an empty choice such as ";;", gives the null string.
  return b >= a ? list.mid(a, b - a + 1) : FXString::null;
}

long LineBool::onKeyPress(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  // Other keys return 0 without passOn, so they type nothing.
  if (event->code != KEY_space && event->code != KEY_KP_Space) return 0;
  setText(choiceAfter(choices.find(getValueText())), TRUE);
  selectAll();
  return 1;
}

long LineBool::onLeftBtnPress(FXObject* sender, FXSelector sel, void* ptr) {
  setText(choiceAfter(choices.find(getValueText())), TRUE);
  return ThemeTextField::onLeftBtnPress(sender, sel, ptr);
}
