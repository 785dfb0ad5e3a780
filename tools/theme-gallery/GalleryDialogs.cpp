// The dialogs page: message boxes of each kind and button count, the wait
// dialog over a long piece of work, and a window that stacks pages.

#include "GalleryPage.h"
#include "lib/libguitheme/dialogs/Patienter2.h"
#include "lib/libguitheme/dialogs/QMessageBox.h"
#include "lib/libguitheme/dialogs/ThemeMainWindow.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeButton2.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

// A named namespace: the stream operators FXDECLARE adds to each class
// would be unused functions in an unnamed one.
namespace dialogs_page {

const FXuint buttonOptions = BUTTON_NORMAL | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_X;

ThemeButton* themed(ThemeButton* button, Theming* theme) {
  button->setBack(theme->bouton, theme->bouton_dessus, theme->bouton_enfonce, theme->bouton_inactif);
  return button;
}

ThemeButton* themedButton(FXComposite* parent, const FXString& text, FXObject* target, FXSelector sel,
                          Theming* theme, FXint width = 200) {
  return themed(new ThemeButton(parent, text, target, sel, buttonOptions, 0, 0, width, 34), theme);
}

// Commands of the stacking demo's buttons to its window.
enum DemoCommand : FXSelector { ID_DEMO_BACK = ThemeMainWindow::ID_LAST, ID_DEMO_FORWARD };

// One page of the stacking demo: a heading, a field that keeps its focus
// across pushes, and the buttons that push the next page or pop this one.
class DemoPage : public ThemeVerticalFrame {
public:
  DemoPage(FXComposite* parent, Theming* theme, FXObject* window, FXint number, FXint count)
      : ThemeVerticalFrame(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 24, 24, 20, 20, 10, 12) {
    setBack(theme->groupbox);
    new ThemeLabel(this, FXStringFormat("Page %d sur %d", number, count), nullptr, LABEL_NORMAL | LAYOUT_FILL_X);
    new ThemeLabel(this, "Le champ garde le focus quand une page le recouvre.", nullptr,
                   JUSTIFY_LEFT | LAYOUT_FILL_X);
    ThemeTextField* field = new ThemeTextField(this, 24, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X,
                                               0, 0, 0, 0, 2, 2, 2, 2);
    field->setText(FXStringFormat("Champ de la page %d", number));
    ThemeHorizontalFrame* buttons = new ThemeHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_BOTTOM | PACK_UNIFORM_WIDTH,
                                                             0, 0, 0, 0, 0, 0, 0, 0, 12, 0);
    // Buttons that never take the focus, so that the field keeps it.
    if (number > 1) {
      themed(new ThemeButton2(buttons, "Retour", window, ID_DEMO_BACK, buttonOptions, 0, 0, 140, 34),
             theme);
    }
    if (number < count) {
      themed(new ThemeButton2(buttons, "Page suivante", window, ID_DEMO_FORWARD, buttonOptions, 0, 0,
                              140, 34),
             theme);
    }
  }
};

// A themed main window with three pages; the buttons push and pop them.
class PageDemo : public ThemeMainWindow {
  FXDECLARE(PageDemo)
protected:
  PageDemo() {}
  std::vector<DemoPage*> demoPages; // Bottom page first
public:
  enum { ID_BACK = ID_DEMO_BACK, ID_FORWARD = ID_DEMO_FORWARD, ID_LAST };

  PageDemo(FXApp* app, Theming* theme) : ThemeMainWindow(app, "Fenêtre à pages") {
    resize(420, 260);
    for (FXint i = 1; i <= 3; ++i) demoPages.push_back(new DemoPage(this, theme, this, i, 3));
  }
  void create() override {
    ThemeMainWindow::create();
    for (DemoPage* page : demoPages) declarerFenetre(page);
    empilerVisible(demoPages.front());
    show(PLACEMENT_SCREEN);
  }
  long onCmdBack(FXObject*, FXSelector, void*) {
    if (pageCount() > 1) depilerVisible(TRUE);
    return 1;
  }
  long onCmdForward(FXObject*, FXSelector, void*) {
    const size_t shown = static_cast<size_t>(pageCount());
    if (shown < demoPages.size()) empilerVisible(demoPages[shown]);
    return 1;
  }
};

FXDEFMAP(PageDemo) PageDemoMap[] = {
  FXMAPFUNC(SEL_COMMAND, PageDemo::ID_BACK, PageDemo::onCmdBack),
  FXMAPFUNC(SEL_COMMAND, PageDemo::ID_FORWARD, PageDemo::onCmdForward),
};

FXIMPLEMENT(PageDemo, ThemeMainWindow, PageDemoMap, ARRAYNUMBER(PageDemoMap))

// The boxes the page offers, one button each.
enum class BoxKind { Error, Warning, Information };

struct BoxDemo {
  const char* title;
  BoxKind kind;
  FXint buttons;
};

const BoxDemo boxDemos[] = {
  {"Erreur", BoxKind::Error, 1},
  {"Avertissement", BoxKind::Warning, 1},
  {"Information", BoxKind::Information, 1},
  {"Avertissement, 2 boutons", BoxKind::Warning, 2},
  {"Information, 2 boutons", BoxKind::Information, 2},
  {"Avertissement, 3 boutons", BoxKind::Warning, 3},
  {"Information, 3 boutons", BoxKind::Information, 3},
};

const FXint boxDemoCount = static_cast<FXint>(sizeof(boxDemos) / sizeof(boxDemos[0]));

// The page's row of panels; it answers the page's buttons and opens the
// stacking demo window.
class DialogsRow : public ThemeHorizontalFrame {
  FXDECLARE(DialogsRow)
protected:
  Theming*    theme;       // The loaded theme
  ThemeLabel* resultLabel; // Last answer of a message box
  ThemeLabel* workLabel;   // Outcome of the long work
  PageDemo*   demo;        // The stacking demo, or null
protected:
  DialogsRow() : theme(nullptr), resultLabel(nullptr), workLabel(nullptr), demo(nullptr) {}
public:
  enum { ID_BOX = ThemeHorizontalFrame::ID_LAST, ID_BOX_LAST = ID_BOX + boxDemoCount - 1, ID_WORK, ID_PAGES,
         ID_DEMO_CLOSED, ID_LAST };

  DialogsRow(FXComposite* page, const GalleryKit& kit)
      : ThemeHorizontalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0), theme(kit.theme),
        resultLabel(nullptr), workLabel(nullptr), demo(nullptr) {
    FXComposite* boxes = kit.panel(this, theme->groupbox, "Boîtes de message", 280);
    for (FXint i = 0; i < boxDemoCount; ++i) themedButton(boxes, boxDemos[i].title, this, ID_BOX + i, theme, 220);
    resultLabel = new ThemeLabel(boxes, "Résultat : aucun", nullptr, LABEL_NORMAL | LAYOUT_FILL_X);

    FXComposite* wait = kit.panel(this, theme->back_menu, "Fenêtre d'attente", 280);
    new ThemeLabel(wait, "Un travail long sur le fil de l'interface ;\nla fenêtre d'attente est redessinée\nà chaque étape.",
                   nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    themedButton(wait, "Lancer le travail", this, ID_WORK, theme, 220);
    workLabel = new ThemeLabel(wait, "Pas encore lancé", nullptr, LABEL_NORMAL | LAYOUT_FILL_X);

    FXComposite* pages = kit.panel(this, theme->groupbox, "Fenêtre à pages", 280);
    new ThemeLabel(pages, "Trois pages empilées :\n« Page suivante » en pose une,\n« Retour » la retire et rend le focus.",
                   nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    themedButton(pages, "Ouvrir la fenêtre", this, ID_PAGES, theme, 220);
  }

  long onCmdBox(FXObject*, FXSelector sel, void*) {
    const BoxDemo& box = boxDemos[FXSELID(sel) - ID_BOX];
    const FXString caption = box.title;
    const FXString text = box.buttons == 1 ? "Le fichier « selvar.cfg » est introuvable."
                                           : "Enregistrer les modifications avant de fermer ?";
    FXWindow* owner = getShell();
    const bool warn = box.kind == BoxKind::Warning;
    FXint result = 0;
    switch (box.buttons) {
      case 1:
        if (box.kind == BoxKind::Error) QMessageBox::error(owner, caption, text, "Fermer");
        if (warn) QMessageBox::warning(owner, caption, text, "Fermer");
        if (box.kind == BoxKind::Information) QMessageBox::information(owner, caption, text, "Fermer");
        break;
      case 2:
        result = warn ? QMessageBox::warning(owner, caption, text, "Oui", "Non", TRUE, -1)
                      : QMessageBox::information(owner, caption, text, "Oui", "Non", FALSE, -1);
        break;
      default:
        result = warn ? QMessageBox::warning(owner, caption, text, "Oui", "Non", "Annuler", 2, 2)
                      : QMessageBox::information(owner, caption, text, "Oui", "Non", "Annuler", 0, 2);
        break;
    }
    resultLabel->setText(FXStringFormat("Résultat : %d", result));
    return 1;
  }

  // A second or two of arithmetic in twenty steps, the wait dialog
  // refreshed between them as long work on the GUI thread does.
  long onCmdWork(FXObject*, FXSelector, void*) {
    const FXint steps = 20;
    Patienter2* dialog = new Patienter2(getShell(), "Préparation du travail…");
    FXuint sum = 0;
    for (FXint step = 1; step <= steps; ++step) {
      dialog->setMessage(FXStringFormat("Calcul en cours : étape %d sur %d", step, steps));
      getApp()->runModalWhileEvents(dialog);
      for (FXuint i = 0; i < 60000000u; ++i) sum = sum * 31u + i;
    }
    delete dialog;
    workLabel->setText(FXStringFormat("Terminé (somme %08x)", sum));
    return 1;
  }

  long onCmdPages(FXObject*, FXSelector, void*) {
    if (demo) {
      demo->raise();
      return 1;
    }
    demo = new PageDemo(getApp(), theme);
    demo->setTarget(this);
    demo->setSelector(ID_DEMO_CLOSED);
    demo->create();
    return 1;
  }

  // The demo is about to close, and deletes itself: forget it.
  long onDemoClosed(FXObject*, FXSelector, void*) {
    demo = nullptr;
    return 0;
  }

  // The demo is a main window of its own: it stays open (and keeps the
  // program running) when the gallery closes first.
  ~DialogsRow() override {
    if (demo) demo->setTarget(nullptr);
  }
};

FXDEFMAP(DialogsRow) DialogsRowMap[] = {
  FXMAPFUNCS(SEL_COMMAND, DialogsRow::ID_BOX, DialogsRow::ID_BOX_LAST, DialogsRow::onCmdBox),
  FXMAPFUNC(SEL_COMMAND, DialogsRow::ID_WORK, DialogsRow::onCmdWork),
  FXMAPFUNC(SEL_COMMAND, DialogsRow::ID_PAGES, DialogsRow::onCmdPages),
  FXMAPFUNC(SEL_CLOSE, DialogsRow::ID_DEMO_CLOSED, DialogsRow::onDemoClosed),
};

FXIMPLEMENT(DialogsRow, ThemeHorizontalFrame, DialogsRowMap, ARRAYNUMBER(DialogsRowMap))

}  // namespace dialogs_page

using namespace dialogs_page;

void buildDialogsPage(FXComposite* page, const GalleryKit& kit) {
  new DialogsRow(page, kit);
}
