// The menus page: a menu bar with panes, commands and cascades, menu
// buttons, a list with themed scroll bars and combo boxes.

#include "GalleryPage.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/menus/ThemeComboBox.h"
#include "lib/libguitheme/menus/ThemeMenuBar.h"
#include "lib/libguitheme/menus/ThemeMenuButton.h"
#include "lib/libguitheme/menus/ThemeMenuCascade.h"
#include "lib/libguitheme/menus/ThemeMenuCommand.h"
#include "lib/libguitheme/menus/ThemeMenuPane.h"
#include "lib/libguitheme/menus/ThemeMenuTitle.h"
#include "lib/libguitheme/menus/themelist.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

namespace {

// Entries of the scheme's gradient table the menus are shaded with.
const FXint titleShade = 14;
const FXint itemShade = 2;
const FXint buttonShade = 1;
const FXint buttonPostedShade = 2;

// A hidden child of the page that deletes the page's popup panes with it:
// the panes' items unhook their accelerators from their owner's table,
// which must still be there.
class PaneKeeper : public FXFrame {
public:
  // Zero fixed size and hide() keep the keeper from taking room, and as a child of the page it is
  // deleted with the page.
  explicit PaneKeeper(FXComposite* page) : FXFrame(page, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT) { hide(); }
  // The keeper owns the panes it holds, so copying it would delete them twice.
  PaneKeeper(const PaneKeeper&) = delete;
  PaneKeeper& operator=(const PaneKeeper&) = delete;
  ThemeMenuPane* keep(ThemeMenuPane* pane) {
    panes.append(pane);
    return pane;
  }
  ~PaneKeeper() override {
    // Panes are deleted in reverse order of keeping. In fileMenu the recent pane is kept before
    // the file pane, so the file pane, whose cascade points at recent, goes first.
    for (FXint i = panes.no() - 1; i >= 0; --i) delete panes[i];
  }
private:
  // The list holds only pointers, so the destructor's loop is what deletes the panes.
  FXObjectListOf<ThemeMenuPane> panes;
};

// buildMenusPage must set this before any pane is made, since makePane calls through it without a
// check. Each call of buildMenusPage replaces it.
PaneKeeper* keeper = nullptr;

ThemeGradient* shade(FXint index) {
  // Each call makes a new gradient copied from that entry of the current scheme, so no two widgets
  // share one object.
  return new ThemeGradient(currentScheme->gradients[index]);
}

ThemeMenuPane* makePane(FXWindow* owner) {
  // Every popup pane of this page goes through the keeper, including those of the menu buttons.
  ThemeMenuPane* pane = keeper->keep(new ThemeMenuPane(owner));
  pane->setItemGradient(shade(itemShade));
  pane->setItemColors(currentScheme->labelTextColor, currentScheme->appForeColor);
  return pane;
}

// The file menu, with a cascade of recent files and a disabled command.
ThemeMenuPane* fileMenu(FXWindow* owner) {
  // The recent pane is built first because the cascade that opens it takes the pane at
  // construction.
  ThemeMenuPane* recent = makePane(owner);
  new ThemeMenuCommand(recent, "inventaire_2026.csv");
  new ThemeMenuCommand(recent, "clients.csv");
  ThemeMenuPane* file = makePane(owner);
  // The tab splits the label from the accelerator text shown on the right; the ampersand marks the
  // mnemonic letter.
  new ThemeMenuCommand(file, "&Nouveau\tCtrl-N");
  new ThemeMenuCommand(file, "&Ouvrir…\tCtrl-O");
  new ThemeMenuCascade(file, "&Récents", nullptr, recent);
  new FXMenuSeparator(file);
  (new ThemeMenuCommand(file, "&Imprimer\tCtrl-P"))->disable();
  new ThemeMenuCommand(file, "&Quitter\tCtrl-Q");
  return file;
}

// labels must hold at least count entries; each becomes a command of a new pane kept by the
// keeper.
ThemeMenuPane* simpleMenu(FXWindow* owner, const char* const* labels, int count) {
  ThemeMenuPane* pane = makePane(owner);
  for (int i = 0; i < count; ++i) new ThemeMenuCommand(pane, labels[i]);
  return pane;
}

void buildMenus(FXComposite* frame) {
  ThemeMenuBar* bar = new ThemeMenuBar(frame, LAYOUT_FILL_X | FRAME_RAISED);
  bar->setTitleGradient(shade(titleShade));
  // The third title colour is the bar's own background colour.
  bar->setTitleColors(currentScheme->labelTextColor, currentScheme->appForeColor, bar->getBackColor());
  static const char* const edit[] = {"&Copier\tCtrl-C", "Co&ller\tCtrl-V", "&Rechercher\tCtrl-F"};
  static const char* const help[] = {"À &propos"};
  new ThemeMenuTitle(bar, "&Fichier", nullptr, fileMenu(bar));
  new ThemeMenuTitle(bar, "É&dition", nullptr, simpleMenu(bar, edit, 3));
  new ThemeMenuTitle(bar, "&Aide", nullptr, simpleMenu(bar, help, 1));

  // A pane's items laid out in place, the second one highlighted.
  new ThemeLabel(frame, "Aperçu d'un menu ouvert", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  // A plain frame rather than a pane, so these items are always laid out on the page instead of
  // popping up.
  FXVerticalFrame* sample = new FXVerticalFrame(frame, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X,
                                                0, 0, 0, 0, 2, 2, 2, 2, 0, 0);
  sample->setBackColor(currentScheme->appBaseColor);
  const char* const items[] = {"&Nouveau\tCtrl-N", "&Ouvrir…\tCtrl-O", "&Imprimer\tCtrl-P"};
  ThemeMenuCommand* highlighted = nullptr;
  for (int i = 0; i < 3; ++i) {
    ThemeMenuCommand* item = new ThemeMenuCommand(sample, items[i], nullptr, nullptr, 0, LAYOUT_FILL_X);
    item->setActiveGradient(shade(itemShade));
    item->setTextColor(currentScheme->labelTextColor);
    item->setSelTextColor(currentScheme->appForeColor);
    // Only the pointer is kept here; the focus is given after the loop, once every item exists.
    if (i == 1) highlighted = item;
    if (i == 2) item->disable();
  }
  // A cascade with no pane: it only shows how a cascade entry is drawn.
  new ThemeMenuCascade(sample, "&Récents", nullptr, nullptr, LAYOUT_FILL_X);
  // Giving the second item the focus is what draws it highlighted.
  highlighted->setFocus();

  new ThemeLabel(frame, "Boutons de menu", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  static const char* const actions[] = {"Dupliquer", "Archiver", "Supprimer"};
  const FXuint fixed = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;
  // Each menu button gets a fresh pane of the same three actions, owned by the panel frame, at a
  // fixed 150 by 26.
  ThemeMenuButton* down = new ThemeMenuButton(frame, "Actions", nullptr, simpleMenu(frame, actions, 3),
                                              FRAME_RAISED | MENUBUTTON_DOWN | ICON_AFTER_TEXT | fixed,
                                              0, 0, 150, 26);
  // Two new gradients per button, one for the normal look and one for when its menu is posted.
  down->setGradients(shade(buttonShade), shade(buttonPostedShade));
  ThemeMenuButton* right = new ThemeMenuButton(frame, "Vers la droite", nullptr, simpleMenu(frame, actions, 3),
                                               FRAME_RAISED | MENUBUTTON_RIGHT | ICON_AFTER_TEXT | fixed,
                                               0, 0, 150, 26);
  right->setGradients(shade(buttonShade), shade(buttonPostedShade));
  ThemeMenuButton* off = new ThemeMenuButton(frame, "Inactif", nullptr, simpleMenu(frame, actions, 3),
                                             FRAME_RAISED | MENUBUTTON_DOWN | ICON_AFTER_TEXT | fixed,
                                             0, 0, 150, 26);
  off->setGradients(shade(buttonShade), shade(buttonPostedShade));
  off->disable();
}

void buildList(FXComposite* frame) {
  ThemeList* list = new ThemeList(frame, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT,
                                  0, 0, 0, 260);
  for (FXint i = 1; i <= 40; ++i) {
    // Every third item, where i % 3 is 0, gets a long suffix: i = 3 gives "Article n° 3 (référence
    // longue)".
    list->appendItem("Article n° " + FXStringVal(i) + (i % 3 ? FXString::null : FXString(" (référence longue)")));
  }
  // Indexes count from zero: item 4 is "Article n° 5" and goes grey, while item 2, "Article n° 3",
  // becomes current.
  list->disableItem(4);
  list->setCurrentItem(2);
}

void buildCombos(FXComposite* frame) {
  static const char* const editions[] = {"Donalys", "Donalys Plus", "Vendara", "Vendara Plus"};
  new ThemeLabel(frame, "Édition", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  // An editable combo twenty columns wide, whose text is then set to one of its own entries.
  ThemeComboBox* edition = new ThemeComboBox(frame, 20, nullptr, 0, COMBOBOX_NORMAL | LAYOUT_FILL_X);
  for (const char* name : editions) edition->appendItem(name);
  edition->setText("Vendara Plus");
  new ThemeLabel(frame, "Mois", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  static const char* const months[] = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                       "août", "septembre", "octobre", "novembre", "décembre"};
  // A static combo: its text can only be chosen from the twelve months, not typed.
  ThemeComboBox* month = new ThemeComboBox(frame, 12, nullptr, 0, COMBOBOX_STATIC | LAYOUT_FILL_X);
  for (const char* name : months) month->appendItem(name);
  month->setText("juillet");
  new ThemeLabel(frame, "Inactive", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  ThemeComboBox* off = new ThemeComboBox(frame, 12, nullptr, 0, COMBOBOX_NORMAL | LAYOUT_FILL_X);
  off->appendItem("Standard");
  off->setText("Standard");
  off->disable();
}

}  // namespace

void buildMenusPage(FXComposite* page, const GalleryKit& kit) {
  Theming* theme = kit.theme;
  // The keeper must exist before the panels are built, because every makePane call in them goes
  // through it.
  keeper = new PaneKeeper(page);
  ThemeHorizontalFrame* row = new ThemeHorizontalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0);
  buildMenus(kit.panel(row, theme->groupbox, "Menus", 300));
  buildList(kit.panel(row, theme->back_menu, "Liste", 260));
  buildCombos(kit.panel(row, theme->groupbox, "Listes déroulantes", 260));
}
