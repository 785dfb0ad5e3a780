// The "divers" page: scroll bars at both ends, a themed text, splitters
// with and without a picture, tab books with top and left tabs, and check
// buttons over a background picture.

#include "GalleryPage.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/ThemeSplitter.h"
#include "lib/libguitheme/layout/ThemeTabBook.h"
#include "lib/libguitheme/layout/ThemeTabItem.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeCheckButton.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"
#include "lib/libguitheme/widgets/ThemeText.h"

using namespace FX;

namespace {

// Both fixed flags make the widths and heights passed to the constructors below stick, rather than
// the widgets' own default sizes.
const FXuint fixedSize = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;

// A bar scrolled to its first end, between its ends, or to its last end.
void addBar(FXComposite* parent, FXuint orientation, FXint w, FXint h, FXint where) {
  ThemeScrollBar* bar = new ThemeScrollBar(parent, nullptr, 0, orientation | fixedSize, 0, 0, w, h);
  bar->setRange(100);
  bar->setPage(20);
  // With a range of 100 and a page of 20, the highest position is 80. So where 0, 1 and 2 give 0,
  // 40 and 80: the thumb at the start, in the middle and flush against the end.
  bar->setPosition(where == 0 ? 0 : where == 1 ? 40 : 80);
  // The end flags are set apart from the position. A horizontal bar takes left and right, a
  // vertical one top and bottom; where 1 clears both.
  const bool horizontal = (orientation & SCROLLBAR_HORIZONTAL) != 0;
  if (horizontal) {
    bar->setAtLeft(where == 0);
    bar->setAtRight(where == 2);
  } else {
    bar->setAtTop(where == 0);
    bar->setAtBottom(where == 2);
  }
}

void buildScrolling(FXComposite* frame) {
  // The three vertical bars go side by side, 10 pixels apart, while the three horizontal ones
  // stack straight in the panel.
  ThemeHorizontalFrame* verticals = new ThemeHorizontalFrame(frame, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0);
  for (FXint where = 0; where < 3; ++where) addBar(verticals, SCROLLBAR_VERTICAL, 15, 110, where);
  for (FXint where = 0; where < 3; ++where) addBar(frame, SCROLLBAR_HORIZONTAL, 200, 15, where);
  new ThemeLabel(frame, "Texte", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  ThemeText* text = new ThemeText(frame, nullptr, 0, fixedSize | TEXT_WORDWRAP, 0, 0, 200, 110);
  FXString lines;
  // Fourteen numbered lines plus a last one with no trailing newline, fifteen in all, in a box
  // fixed at 200 by 110.
  for (int i = 1; i <= 14; ++i) lines.append(FXStringFormat("Ligne %d du texte thémé\n", i));
  lines.append("Dernière ligne");
  text->setText(lines);
}

void splitterPane(ThemeSplitter* splitter, const char* text) {
  // A fixed width of 90 gives each pane of the horizontal splitter its starting share.
  ThemeVerticalFrame* pane = new ThemeVerticalFrame(splitter, LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0, 0, 90, 0,
                                                    6, 6, 6, 6);
  new ThemeLabel(pane, text, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
}

void buildSplitters(FXComposite* frame, Theming* theme) {
  new ThemeLabel(frame, "Sans image", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  // A horizontal splitter of fixed height 90, whose two panes sit side by side across an 8 pixel
  // bar.
  ThemeSplitter* bare = new ThemeSplitter(frame, nullptr, 0, SPLITTER_HORIZONTAL | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT,
                                          0, 0, 0, 90);
  bare->setBarSize(8);
  splitterPane(bare, "Gauche");
  splitterPane(bare, "Droite");
  new ThemeLabel(frame, "Avec image", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  ThemeSplitter* pictured = new ThemeSplitter(frame, nullptr, 0,
                                              SPLITTER_VERTICAL | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 150);
  pictured->setBarSize(8);
  // The vertical splitter gets the same picture as the top tab book's page, onglet_haut_corps, and
  // a null second image.
  pictured->setImages(theme->onglet_haut_corps, nullptr);
  // The top pane is fixed at 60 of the splitter's 150 pixels; the bottom one fills the rest.
  ThemeVerticalFrame* top = new ThemeVerticalFrame(pictured, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 60,
                                                   6, 6, 6, 6);
  new ThemeLabel(top, "Haut", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  ThemeVerticalFrame* bottom = new ThemeVerticalFrame(pictured, LAYOUT_FILL, 0, 0, 0, 0, 6, 6, 6, 6);
  new ThemeLabel(bottom, "Bas", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
}

// Tab books without padding: their pages start where the page picture
// does. Tabs shaded with the scheme's blue (current) and grey (others).
void addTab(ThemeTabBook* book, const char* text, FXuint options, const char* content) {
  ThemeTabItem* tab = new ThemeTabItem(book, text, nullptr, options);
  // Each tab gets its own gradient objects, copied from entries of the current scheme's table; the
  // active one is the scheme's scrollThumbGradient entry.
  tab->setActiveGradient(new ThemeGradient(currentScheme->gradients[currentScheme->scrollThumbGradient]));
  tab->setInactiveGradient(new ThemeGradient(currentScheme->gradients[13]));
  // In a tab book each tab item is followed by its page, so the page must be created right after
  // its tab.
  ThemeVerticalFrame* page = new ThemeVerticalFrame(book, LAYOUT_FILL, 0, 0, 0, 0, 10, 10, 10, 10);
  new ThemeLabel(page, content, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
}

// Three tabs, each with a page showing its text.
ThemeTabBook* addBook(FXComposite* frame, FXuint bookOptions, FXuint tabOptions, ThemeImage* picture,
                      const char* const (&tabs)[3], const char* const (&texts)[3]) {
  // The book is fixed at 150 pixels high and its four trailing paddings are zero.
  ThemeTabBook* book = new ThemeTabBook(frame, nullptr, 0, bookOptions | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT,
                                        0, 0, 0, 150, 0, 0, 0, 0);
  book->setPageImage(picture);
  // The array reference types make both lists exactly three long, so this loop cannot run past
  // them.
  for (int i = 0; i < 3; ++i) addTab(book, tabs[i], tabOptions, texts[i]);
  return book;
}

void buildTabs(FXComposite* frame, Theming* theme) {
  ThemeTabBook* top = addBook(frame, TABBOOK_TOPTABS, TAB_TOP_NORMAL, theme->onglet_haut_corps,
                              {"Vente", "Achat", "Stock"}, {"Onglets en haut", "Deuxième page", "Troisième page"});
  // The top book opens on its second tab, Achat, so the shading of a current tab in mid-row shows.
  // The left book stays on its first.
  top->setCurrent(1);
  addBook(frame, TABBOOK_LEFTTABS, TAB_LEFT_NORMAL, theme->onglet_gauche_corps, {"Client", "Caisse", "Article"},
          {"Onglets à gauche", "Page de la caisse", "Page des articles"});

}

void buildChecks(FXComposite* frame) {
  // Four looks of a check with text: unchecked, checked, indeterminate (MAYBE), and checked but
  // disabled.
  new ThemeCheckButton(frame, "Non cochée");
  (new ThemeCheckButton(frame, "Cochée"))->setCheck(TRUE);
  (new ThemeCheckButton(frame, "Indéterminée"))->setCheck(MAYBE);
  ThemeCheckButton* off = new ThemeCheckButton(frame, "Inactive, cochée");
  off->setCheck(TRUE);
  off->disable();
  // The toolkit lays out a plus box without room for a text: it goes beside.
  for (FXbool open : {FALSE, TRUE}) {
    // Each plus box shares a row with its label, 2 pixels apart.
    ThemeHorizontalFrame* line = new ThemeHorizontalFrame(frame, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0);
    (new ThemeCheckButton(line, FXString::null, nullptr, 0, CHECKBUTTON_PLUS))->setCheck(open);
    new ThemeLabel(line, open ? "Moins : dépliée" : "Plus : repliée", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  }
}

}  // namespace

void buildDiversPage(FXComposite* page, const GalleryKit& kit) {
  Theming* theme = kit.theme;
  // Four panels side by side, 12 pixels apart: 240 + 220 + 250 + 200 plus three gaps of 12 comes
  // to 946 pixels.
  ThemeHorizontalFrame* row = new ThemeHorizontalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0);
  buildScrolling(kit.panel(row, theme->groupbox, "Défilement et texte", 240));
  buildSplitters(kit.panel(row, theme->back_menu, "Séparateurs", 220), theme);
  buildTabs(kit.panel(row, theme->groupbox, "Onglets", 250), theme);
  buildChecks(kit.panel(row, theme->back_menu, "Cases à cocher", 200));
}
