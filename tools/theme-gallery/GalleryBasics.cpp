// The first page: the themed labels, buttons, text fields and typed lines.

#include "GalleryPage.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themematrix.h"
#include "lib/libguitheme/widgets/ButtonStart.h"
#include "lib/libguitheme/widgets/LineBool.h"
#include "lib/libguitheme/widgets/LineDate.h"
#include "lib/libguitheme/widgets/LineFloat.h"
#include "lib/libguitheme/widgets/LineHeure.h"
#include "lib/libguitheme/widgets/LineInteger.h"
#include "lib/libguitheme/widgets/LineTextMaj.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeButton2.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

// With both flags set, the width and height passed to each constructor (180 by 34 below) are used
// instead of the widget's default size.
const FXuint fixedSize = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;

// The state pictures of the theme's buttons, in one call.
void giveStates(ThemeButton* button, Theming* theme) {
  button->setBack(theme->bouton, theme->bouton_dessus, theme->bouton_enfonce, theme->bouton_inactif);
}

// The widgets are created with new and never deleted here: the FOX parent owns its children and
// deletes them with itself.
void buildLabels(FXComposite* frame, Theming* theme) {
  new ThemeLabel(frame, "Icône avant le texte", theme->gestion_client, ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X);
  new ThemeLabel(frame, "Icône après, à droite", theme->gestion_caisse, ICON_AFTER_TEXT | JUSTIFY_RIGHT | LAYOUT_FILL_X);
  // Setting both JUSTIFY_LEFT and JUSTIFY_RIGHT spreads the icon and the text to the two edges of
  // the label.
  new ThemeLabel(frame, "Icône et texte écartés", theme->gestion_stock,
                 ICON_BEFORE_TEXT | JUSTIFY_LEFT | JUSTIFY_RIGHT | LAYOUT_FILL_X);
  // With no JUSTIFY flag at all, the icon and the text stay centred.
  new ThemeLabel(frame, "Centrés", theme->message_info, ICON_BEFORE_TEXT | LAYOUT_FILL_X);
  ThemeLabel* off = new ThemeLabel(frame, "Étiquette inactive", theme->message_warning,
                                   ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X);
  // Disabled after construction so that the label shows the theme's inactive rendering.
  off->disable();
  // Four columns take the eight icons below in two rows, filled column by column along each row.
  ThemeMatrix* icons = new ThemeMatrix(frame, 4, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 4, 0, 6, 6);
  ThemeImage* sample[] = {theme->client_vente, theme->fournisseur_achat, theme->caisse_caisse, theme->stock_article,
                          theme->divers_sauvegarde, theme->divers_quitter, theme->message_erreur, theme->etat_cocher};
  // An empty text leaves each label showing its icon alone.
  for (ThemeImage* icon : sample) new ThemeLabel(icons, FXString::null, icon, LABEL_NORMAL);
}

void buildButtons(FXComposite* frame, Theming* theme) {
  const FXuint opts = BUTTON_NORMAL | fixedSize | LAYOUT_CENTER_X;
  giveStates(new ThemeButton(frame, "Bouton normal", nullptr, 0, opts, 0, 0, 180, 34), theme);
  ThemeButton* iconed = new ThemeButton(frame, "Avec icône", nullptr, 0, opts | ICON_BEFORE_TEXT, 0, 0, 180, 34);
  iconed->setIcon2(theme->client_vente_petit, theme->client_devis_petit, theme->client_retour_petit);
  giveStates(iconed, theme);
  ThemeButton* pressed = new ThemeButton(frame, "Enfoncé", nullptr, 0, opts, 0, 0, 180, 34);
  giveStates(pressed, theme);
  // Put into STATE_DOWN after it has been given its pictures, so the button shows as pressed
  // without being clicked.
  pressed->setState(STATE_DOWN);
  ThemeButton* off = new ThemeButton(frame, "Inactif", nullptr, 0, opts, 0, 0, 180, 34);
  giveStates(off, theme);
  off->disable();
  // ThemeButton2 is accepted by giveStates, which takes a ThemeButton pointer, so it derives from
  // ThemeButton.
  giveStates(new ThemeButton2(frame, "Sans focus", nullptr, 0, opts, 0, 0, 180, 34), theme);
  // This one is taller, 44 rather than 34, and gets its own two-picture setBack instead of
  // giveStates, both pictures being bouton_fx_dessus.
  ButtonStart* start = new ButtonStart(frame, "Démarrer", theme->divers_changer_vendeur, nullptr, 0,
                                       opts | ICON_BEFORE_TEXT, 0, 0, 180, 44);
  start->setBack(theme->bouton_fx_dessus, theme->bouton_fx_dessus);
}

void buildFields(FXComposite* frame) {
  // Two columns, so the grid is built as label and field pairs in order; adding or removing a
  // single widget would shift every later pair into the wrong column.
  ThemeMatrix* grid = new ThemeMatrix(frame, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 8, 7);
  const FXuint field = FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_COLUMN | LAYOUT_FILL_X;
  new ThemeLabel(grid, "Texte", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  (new ThemeTextField(grid, 20, nullptr, 0, field, 0, 0, 0, 0, 2, 2, 2, 2))->setText("Vendara Plus");
  new ThemeLabel(grid, "Inactif", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  ThemeTextField* off = new ThemeTextField(grid, 20, nullptr, 0, field, 0, 0, 0, 0, 2, 2, 2, 2);
  off->setText("c:/selvar_vendara/");
  off->disable();
  new ThemeLabel(grid, "Entier", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  (new LineInteger(grid, 8, nullptr, 0, field))->setText("42");
  new ThemeLabel(grid, "Décimal", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  (new LineFloat(grid, 10, nullptr, 0, field))->setValue(12.5);
  new ThemeLabel(grid, "Date", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  (new LineDate(grid, 11, nullptr, 0, field))->setText("14/07/2026");
  new ThemeLabel(grid, "Heure", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  (new LineHeure(grid, 6, nullptr, 0, field))->setText("09:30");
  new ThemeLabel(grid, "Oui / Non", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  // LineBool is left with no initial value.
  new LineBool(grid, 6, nullptr, 0, field);
  new ThemeLabel(grid, "Majuscules", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  (new LineTextMaj(grid, 20, nullptr, 0, field))->setText("MAGASIN");
}

}  // namespace

// kit.panel wraps each group in a titled panel over the given picture and returns the composite
// into which the build functions put their widgets. The three panels sit side by side in one frame
// that fills the page.
void buildBasicsPage(FXComposite* page, const GalleryKit& kit) {
  Theming* theme = kit.theme;
  ThemeHorizontalFrame* row = new ThemeHorizontalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0);
  buildLabels(kit.panel(row, theme->groupbox, "Étiquettes"), theme);
  buildButtons(kit.panel(row, theme->back_menu, "Boutons"), theme);
  buildFields(kit.panel(row, theme->groupbox, "Champs et lignes typées"));
}
