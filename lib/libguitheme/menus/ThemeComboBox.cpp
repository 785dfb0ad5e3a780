/*
 * Replaces the toolkit combo box's field, arrow and drop-down with themed parts and sends keys,
 * clicks and focus changes between them. The constructor swaps the parts, and the typed getters
 * rely on that swap. While the drop-down is shown, onKeyPress handles navigation and passes
 * everything else to the field. Enter and list clicks both end in onListClicked, which closes the
 * drop-down and reports the pick.
 */
#include "lib/libguitheme/menus/ThemeComboBox.h"

#include <fox-1.6/fxkeys.h>

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/menus/ThemeList2.h"
#include "lib/libguitheme/menus/ThemeMenuButton2.h"
#include "lib/libguitheme/menus/ThemePopup.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

FXDEFMAP(ThemeComboBox) ThemeComboBoxMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeComboBox::onKeyPress),
  FXMAPFUNC(SEL_CLICKED, ThemeComboBox::ID_LIST, ThemeComboBox::onListClicked),
  FXMAPFUNC(SEL_COMMAND, ThemeComboBox::ID_LIST, ThemeComboBox::onListClicked),
  FXMAPFUNC(SEL_FOCUSOUT, 0, ThemeComboBox::onFocusOut),
  FXMAPFUNC(SEL_LEFTBUTTONPRESS, ThemeComboBox::ID_ARROW, ThemeComboBox::onArrowPress),
};

FXIMPLEMENT(ThemeComboBox, FXComboBox, ThemeComboBoxMap, ARRAYNUMBER(ThemeComboBoxMap))

ThemeComboBox::ThemeComboBox(FXComposite* p, FXint cols, FXObject* tgt, FXSelector sel, FXuint opts,
                             FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXComboBox(p, cols, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  setThemeKind(this, KIND_COMBOBOX);
  // Read before the field is deleted, so the replacement keeps the same editable state.
  const FXbool editable = field->isEditable();
  // The toolkit's list lives in its pane and goes with it.
  delete field;
  delete button;
  delete pane;
  // The pane must exist before the list that lives in it and before the arrow that posts it.
  pane = new ThemePopup(this, FRAME_SUNKEN | FRAME_RAISED);
  pane->setBackColor(currentScheme->appBackColor);
  list = new ThemeList2(pane, this, ID_LIST,
                        LIST_BROWSESELECT | LIST_AUTOSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y | HSCROLLER_NEVER);
  list->setNumVisible(7);
  ThemeTextField* text = new ThemeTextField(this, cols, this, ID_TEXT, FRAME_SUNKEN | FRAME_RAISED,
                                            0, 0, 0, 0, pl, pr, pt, pb);
  text->setBorderMask(ThemeTextField::BORDER_OPEN_RIGHT);
  text->setEditable(editable);
  field = text;
  // The arrow's popup is the new pane, so posting and unposting go through this button.
  ThemeMenuButton2* arrow = new ThemeMenuButton2(this, FXString::null, nullptr, pane,
                                                 FRAME_RAISED | MENUBUTTON_ATTACH_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
  // The arrow reports its presses here, as the field reports its clicks.
  arrow->setTarget(this);
  arrow->setSelector(ID_ARROW);
  const ThemeGradient* table = currentScheme->gradients;
  // Each gradient is built as a new ThemeGradient from the scheme's table entry. The table must
  // already be filled, which is why the combo box is built after applyScheme.
  arrow->setGradients(new ThemeGradient(table[currentScheme->comboGradient]),
                      new ThemeGradient(table[currentScheme->comboHoverGradient]));
  button = arrow;
  // The field and arrow draw their own frames, so the combo box draws none.
  setFrameStyle(FRAME_NONE);
}

void ThemeComboBox::aboutToDropDown() {}

// The combo box takes the focus and, before its drop-down opens, gets the
// chance to fill it; the press is left unhandled, so that the arrow goes
// on to open or close the drop-down.
long ThemeComboBox::onArrowPress(FXObject*, FXSelector, void* ptr) {
  // Focusing first makes the combo box, and not some other window, receive the keys typed while
  // the drop-down is open.
  if (!hasFocus()) handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
  if (!isPaneShown() && isEnabled()) aboutToDropDown();
  return 0;
}

// These casts hold because the constructor always replaces field, button and list with themed
// objects.
ThemeTextField* ThemeComboBox::getField() const {
  return static_cast<ThemeTextField*>(field);
}

ThemeMenuButton* ThemeComboBox::getButton() const {
  return static_cast<ThemeMenuButton*>(button);
}

ThemeList* ThemeComboBox::getList() const {
  return static_cast<ThemeList*>(list);
}

void ThemeComboBox::adaptToBackground(FXComposite* container) {
  // The combo box's own position in the container is the offset for both parts.
  getField()->adaptToBackground(container, xpos, ypos);
  getButton()->adaptToBackground(container, xpos, ypos);
}

FXbool ThemeComboBox::isPaneShown() const {
  return pane->shown();
}

FXint ThemeComboBox::appendItem(const FXString& text, void* ptr) {
  // FALSE suppresses notification. recalc then asks for a new layout, because the default size can
  // depend on the items.
  const FXint index = getList()->appendItem(text, nullptr, ptr, FALSE);
  recalc();
  return index;
}

void ThemeComboBox::clearItems() {
  list->clearItems(FALSE);
  recalc();
}

void ThemeComboBox::setFont(FXFont* fnt) {
  field->setFont(fnt);
}

FXString ThemeComboBox::getTrimmedText() const {
  return getField()->getTrimmedText();
}

FXString ThemeComboBox::getEscapedText() const {
  return getField()->getEscapedText();
}

void ThemeComboBox::stepCurrent(FXint step) {
  // With 5 items and current item 4, a step of 1 gives 5, which is rejected. With no current item
  // (-1), a step of 1 selects item 0, and a step of -1 gives -2, which is rejected.
  const FXint next = list->getCurrentItem() + step;
  if (next < 0 || next >= list->getNumItems()) return;
  list->setCurrentItem(next, TRUE);
  list->makeItemVisible(next);
}

long ThemeComboBox::onKeyPress(FXObject*, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (pane->shown()) {
    switch (event->code) {
      case KEY_Return:
      case KEY_KP_Enter:
        // The index travels in the pointer, as it does for a real list click, so onListClicked and
        // the target see the same message.
        handle(this, FXSEL(SEL_CLICKED, ID_LIST), reinterpret_cast<void*>(static_cast<FXival>(list->getCurrentItem())));
        return 1;
      case KEY_Escape:
        // Only the arrow can unpost the pane it posted.
        button->handle(this, FXSEL(SEL_COMMAND, FXMenuButton::ID_UNPOST), nullptr);
        return 1;
      case KEY_Up:
      case KEY_Page_Up:
        stepCurrent(-1);
        return 1;
      case KEY_Down:
      case KEY_Page_Down:
        stepCurrent(1);
        return 1;
      default:
        break;
    }
  }
  // The field's own filter: refused characters, arrows to focus moves,
  // Enter to the window, the length limit.
  return field->handle(this, sel, ptr);
}

long ThemeComboBox::onListClicked(FXObject*, FXSelector sel, void* ptr) {
  // Both SEL_COMMAND and SEL_CLICKED close the drop-down, but only a click picks an item.
  button->handle(this, FXSEL(SEL_COMMAND, FXMenuButton::ID_UNPOST), nullptr);
  if (FXSELTYPE(sel) == SEL_CLICKED) {
    const FXint current = list->getCurrentItem();
    if (current >= 0) {
      // ptr is passed through unchanged, so the target receives the index carried by the list's
      // message or by onKeyPress. The FALSE in the field update sends no notification.
      if (target) target->tryHandle(this, FXSEL(SEL_SELECTED, message), ptr);
      else field->setText(list->getItemText(current), FALSE);
    }
  }
  return 1;
}

// The focused part (the text field) loses the focus with the combo box.
long ThemeComboBox::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  // getFocus is the child that holds the focus inside the combo box.
  if (getFocus()) getFocus()->handle(this, FXSEL(SEL_FOCUSOUT, 0), ptr);
  FXWindow::onFocusOut(sender, sel, ptr);
  return 1;
}
