#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "lib/libguitheme/dialogs/Patienter2.h"
#include "lib/libguitheme/dialogs/ThemeMainWindow.h"
#include "lib/libguitheme/engine/ColorScheme.h"

using namespace FX;

namespace {

// A page that counts the open and close notices it receives.
class Page : public FXVerticalFrame {
public:
  Page(FXComposite* parent, const char* name)
      : FXVerticalFrame(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y),
        first(new FXTextField(this, 10)), second(new FXTextField(this, 10)) {
    first->setText(name);
  }
  long handle(FXObject* sender, FXSelector sel, void* ptr) override {
    if (sel == FXSEL(SEL_OPENED, 0)) ++opened;
    if (sel == FXSEL(SEL_CLOSED, 0)) ++closed;
    return FXVerticalFrame::handle(sender, sel, ptr);
  }
  FXTextField* first;
  FXTextField* second;
  int opened = 0;
  int closed = 0;
};

class IdleStop : public FXObject {
public:
  FXuint done = 0;
  long handle(FXObject*, FXSelector, void*) override {
    done = 1;
    return 1;
  }
};

class PageStack : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new ThemeMainWindow(app, "Pages");
    window->position(0, 0, 320, 240);
    window->create();
    window->show(PLACEMENT_DEFAULT);
    pageA = new Page(window, "A");
    pageB = new Page(window, "B");
    window->declarerFenetre(pageA);
    window->declarerFenetre(pageB);
  }
  void TearDown() override { delete window; }

  // Pending events, then the idle work (the shell's layout): a chore
  // runs only once the loop has been idle.
  void settle() {
    app->flush(TRUE);
    app->runWhileEvents();
    IdleStop stop;
    app->addChore(&stop, 0);
    app->runUntil(stop.done);
  }

  FXApp* app = nullptr;
  ThemeMainWindow* window = nullptr;
  Page* pageA = nullptr;
  Page* pageB = nullptr;
};

TEST_F(PageStack, DeclaringCreatesAndHidesThePage) {
  EXPECT_NE(pageA->id(), FXID());
  EXPECT_FALSE(pageA->shown());
  EXPECT_FALSE(pageB->shown());
  EXPECT_EQ(window->fenetreVisible(), nullptr);
}

TEST_F(PageStack, PushCoversThePageAndPopUncoversIt) {
  window->empilerVisible(pageA);
  EXPECT_TRUE(pageA->shown());
  EXPECT_EQ(pageA->opened, 1);
  window->empilerVisible(pageB);
  EXPECT_FALSE(pageA->shown());
  EXPECT_TRUE(pageB->shown());
  EXPECT_EQ(pageB->opened, 1);
  EXPECT_EQ(window->fenetreVisible(), pageB);

  EXPECT_EQ(window->depilerVisible(TRUE), pageB);
  EXPECT_EQ(pageB->closed, 1);
  EXPECT_FALSE(pageB->shown());
  EXPECT_TRUE(pageA->shown());
  EXPECT_EQ(pageA->closed, 0);
  EXPECT_EQ(window->fenetreVisible(), pageA);
}

TEST_F(PageStack, PoppingTheLastPageLeavesNoneAndAnEmptyStackGivesNull) {
  window->empilerVisible(pageA);
  EXPECT_EQ(window->depilerVisible(TRUE), pageA);
  EXPECT_FALSE(pageA->shown());
  EXPECT_EQ(pageA->closed, 1);
  EXPECT_EQ(window->fenetreVisible(), nullptr);
  // An empty stack still takes the focus away, and nothing else.
  FXTextField* loose = new FXTextField(window, 5);
  loose->create();
  loose->setFocus();
  EXPECT_EQ(window->depilerVisible(TRUE), nullptr);
  EXPECT_EQ(pageA->closed, 1);
  EXPECT_EQ(window->getFocus(), nullptr);
  EXPECT_FALSE(loose->hasFocus());
}

struct FocusCase {
  const char* name;
  FXbool restore;
  bool expectRestored;
};

std::ostream& operator<<(std::ostream& out, const FocusCase& c) { return out << c.name; }

class PageFocus : public PageStack, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(PageFocus, PopGivesBackTheFocusOnlyWhenAsked) {
  window->empilerVisible(pageA);
  pageA->second->setFocus();
  window->empilerVisible(pageB);
  pageB->first->setFocus();
  ASSERT_EQ(focusedWidget(window), pageB->first);
  window->depilerVisible(GetParam().restore);
  if (GetParam().expectRestored) {
    EXPECT_EQ(focusedWidget(window), pageA->second);
  } else {
    // The popped page's widget lost the focus and none came back.
    EXPECT_EQ(window->getFocus(), nullptr);
    EXPECT_FALSE(pageB->first->hasFocus());
  }
}

INSTANTIATE_TEST_SUITE_P(Pop, PageFocus,
                         ::testing::Values(FocusCase{"Restore", TRUE, true}, FocusCase{"Keep", FALSE, false}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// A page pushed while nothing had the focus brings back no focus either.
TEST_F(PageStack, PushWithoutFocusRecordsNone) {
  window->empilerVisible(pageA);
  window->empilerVisible(pageB);
  pageB->first->setFocus();
  window->depilerVisible(TRUE);
  EXPECT_EQ(window->getFocus(), nullptr);
}

// A page declared before the window was ever laid out has no size yet:
// pushing it must get it laid out over the whole window.
TEST_F(PageStack, PushedPageIsLaidOutOverTheWindow) {
  window->empilerVisible(pageA);
  settle();
  window->empilerVisible(pageB);
  settle();
  EXPECT_EQ(pageB->getWidth(), window->getWidth());
  EXPECT_EQ(pageB->getHeight(), window->getHeight());
  EXPECT_GT(pageB->second->getY(), pageB->first->getY());
}

TEST_F(PageStack, ResizingGivesCoveredPagesTheNewSize) {
  window->empilerVisible(pageA);
  window->empilerVisible(pageB);
  settle();
  window->resize(500, 410);
  window->layout();
  EXPECT_EQ(pageB->getWidth(), 500);
  EXPECT_EQ(pageB->getHeight(), 410);
  EXPECT_EQ(pageA->getX(), 0);
  EXPECT_EQ(pageA->getY(), 0);
  EXPECT_EQ(pageA->getWidth(), 500);
  EXPECT_EQ(pageA->getHeight(), 410);
}

TEST_F(PageStack, PushingAnUndeclaredPageStopsTheProgram) {
  Page* stray = new Page(window, "C");
  stray->create();
  EXPECT_DEATH(window->empilerVisible(stray), "ThemeMainWindow::empilerVisible: fenêtre non déclarée\\.");
  window->retirerFenetre(pageB);
  window->empilerVisible(pageA);
  EXPECT_DEATH(window->empilerVisible(pageB), "ThemeMainWindow::empilerVisible: fenêtre non déclarée\\.");
  // Removing a page that was never declared leaves the others alone.
  window->retirerFenetre(stray);
  window->empilerVisible(pageA);
  EXPECT_EQ(window->pageCount(), 2);
}

// A close target that refuses: the window must ask it, whichever way the
// close comes, and stay.
class Refuser : public FXObject {
public:
  int asked = 0;
  long handle(FXObject*, FXSelector sel, void*) override {
    if (FXSELTYPE(sel) != SEL_CLOSE) return 0;
    ++asked;
    return 1;
  }
};

TEST_F(PageStack, CloseCommandAndRequestAskTheTarget) {
  Refuser refuser;
  window->setTarget(&refuser);
  EXPECT_EQ(window->handle(app, FXSEL(SEL_COMMAND, FXTopWindow::ID_CLOSE), nullptr), 1);
  EXPECT_EQ(window->handle(app, FXSEL(SEL_CLOSE, 0), nullptr), 1);
  EXPECT_EQ(refuser.asked, 2);
  EXPECT_TRUE(window->shown());
  window->setTarget(nullptr);
}

// The wait dialogs on screen, found among the top windows.
int waitDialogCount(FXApp* app) {
  int count = 0;
  for (FXWindow* shell = app->getRootWindow()->getFirst(); shell; shell = shell->getNext()) {
    if (shell->isMemberOf(FXMETACLASS(Patienter2))) ++count;
  }
  return count;
}

// Pixels of the label that are not the dialog's background: the message.
int textPixels(Patienter2* dialog) {
  FXWindow* label = dialog->getFirst();
  PixelProbe probe(dialog->getApp(), label->getWidth(), label->getHeight());
  probe.grab(label);
  const FXColor back = dialog->getBackColor() | FXRGBA(0, 0, 0, 255);
  int count = 0;
  for (FXint y = 0; y < label->getHeight(); ++y) {
    for (FXint x = 0; x < label->getWidth(); ++x) count += probe.at(x, y) != back;
  }
  return count;
}

using WaitDialog = PageStack;

TEST_F(WaitDialog, SecondShowReplacesTheFirst) {
  window->afficherPatienter("Première étape");
  Patienter2* first = window->getWaitDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->shown());
  window->afficherPatienter("Deuxième étape");
  EXPECT_EQ(waitDialogCount(app), 1);
  ASSERT_NE(window->getWaitDialog(), nullptr);
  EXPECT_EQ(window->getWaitDialog()->getMessage(), "Deuxième étape");
  EXPECT_TRUE(window->getWaitDialog()->shown());
  window->fermerPatienter();
  EXPECT_EQ(window->getWaitDialog(), nullptr);
  EXPECT_EQ(waitDialogCount(app), 0);
}

TEST_F(WaitDialog, EscapeAndEnterDoNotCloseIt) {
  window->afficherPatienter("Copie des fichiers");
  Patienter2* dialog = window->getWaitDialog();
  struct {
    FXuint code;
    long handled;
  } keys[] = {{KEY_Escape, 1}, {KEY_Return, 0}, {KEY_KP_Enter, 0}};
  for (const auto& key : keys) {
    FXEvent event = keyEvent(key.code);
    EXPECT_EQ(dialog->handle(dialog, FXSEL(SEL_KEYPRESS, 0), &event), key.handled) << key.code;
    event.type = SEL_KEYRELEASE;
    dialog->handle(dialog, FXSEL(SEL_KEYRELEASE, 0), &event);
    settle();
    EXPECT_TRUE(dialog->shown()) << key.code;
    EXPECT_EQ(window->getWaitDialog(), dialog);
  }
}

TEST_F(WaitDialog, WithoutDialogRefreshAndCloseDoNothing) {
  window->rafraichirPatienter();
  window->fermerPatienter();
  EXPECT_EQ(window->getWaitDialog(), nullptr);
  EXPECT_EQ(waitDialogCount(app), 0);
}

// Long work on the GUI thread: the refresh alone gets the message drawn,
// and a changed message is drawn again.
TEST_F(WaitDialog, RefreshPaintsTheMessage) {
  window->afficherPatienter("Copie des fichiers");
  Patienter2* dialog = window->getWaitDialog();
  ASSERT_TRUE(waitUntil([&] { return textPixels(dialog) > 0; }, 5000, [&] { window->rafraichirPatienter(); }));
  dialog->setMessage(" ");
  ASSERT_TRUE(waitUntil([&] { return textPixels(dialog) == 0; }, 5000, [&] { window->rafraichirPatienter(); }));
}

TEST_F(WaitDialog, LongerMessageWidensTheDialogAboutItsCentre) {
  // Room on both sides: the dialog widens about its centre while it stays on the screen.
  window->position(400, 300, 320, 240);
  window->afficherPatienter("Copie");
  Patienter2* dialog = window->getWaitDialog();
  settle();
  const FXint centre = dialog->getX() + dialog->getWidth() / 2;
  const FXint narrow = dialog->getWidth();
  dialog->setMessage("Copie des fichiers du magasin dans le dossier d'installation");
  settle();
  FXWindow* label = dialog->getFirst();
  EXPECT_GT(dialog->getWidth(), narrow);
  EXPECT_GE(label->getWidth(), label->getDefaultWidth());
  EXPECT_NEAR(dialog->getX() + dialog->getWidth() / 2, centre, 1);
  // A shorter message keeps the width: the dialog does not jump about.
  const FXint wide = dialog->getWidth();
  dialog->setMessage("Fin");
  settle();
  EXPECT_EQ(dialog->getWidth(), wide);
}

// What the dialog shows, read back from the X server without letting the
// event loop run: true when the message is drawn whole (ink in the columns
// of its last characters, centred as the label centres it) and everything
// outside the label's band is the dialog's background (no strip of stale
// pixels). The label fills the dialog inside its padding of 10.
::testing::AssertionResult showsWhole(Patienter2* dialog, const FXString& message) {
  const FXint w = dialog->getWidth(), h = dialog->getHeight();
  const FXint rootWidth = dialog->getRoot()->getWidth();
  if (dialog->getX() < 0 || dialog->getX() + w > rootWidth) {
    return ::testing::AssertionFailure() << "the dialog leaves the screen: " << dialog->getX() << ", " << w;
  }
  PixelProbe probe(dialog->getApp(), w, h);
  probe.grab(dialog);
  const FXColor back = dialog->getBackColor() | FXRGBA(0, 0, 0, 255);
  FXFont* font = dialog->getApp()->getNormalFont();
  const FXint textWidth = font->getTextWidth(message);
  const FXint textRight = 10 + (w - 20 + textWidth) / 2;
  const FXint top = 10, bottom = h - 10;
  int ink = 0;
  for (FXint y = top; y < bottom; ++y) {
    for (FXint x = FXMAX(textRight - 8, 0); x < FXMIN(textRight + 1, w); ++x) ink += probe.at(x, y) != back;
  }
  if (ink == 0) return ::testing::AssertionFailure() << "no ink at the end of \"" << message.text() << "\"";
  for (FXint y = 0; y < h; ++y) {
    for (FXint x = 0; x < w; ++x) {
      const bool band = x >= 10 && x < w - 10 && y >= top && y < bottom;
      if (!band && probe.at(x, y) != back) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of " << w << "x" << h << " is "
                                             << hexColor(probe.at(x, y)) << ", not the background "
                                             << hexColor(back) << " (\"" << message.text() << "\")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The intended pattern: busy work on the GUI thread, the loop never idle,
// with only setMessage and rafraichirPatienter between the steps. After
// each refresh the dialog shows its current message whole, also after the
// message has widened it, and stays on the screen although its owner sits
// in the screen's corner.
TEST_F(WaitDialog, BusyWorkBetweenRefreshesShowsEveryStep) {
  const char* steps[] = {"Copie", "Copie des fichiers du magasin dans le dossier d'installation",
                         "Mise \xC3\xA0 jour des articles, des clients et des fournisseurs du magasin", "Fin"};
  window->afficherPatienter(steps[0]);
  Patienter2* dialog = window->getWaitDialog();
  for (const char* step : steps) {
    if (step != steps[0]) dialog->setMessage(step);
    window->rafraichirPatienter();
    EXPECT_TRUE(showsWhole(dialog, step));
    // The work of the step: no event is handled meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_GT(dialog->getWidth(), 320) << "the messages widened the dialog beyond its owner";
}

TEST_F(WaitDialog, DeletingTheWindowDeletesTheDialog) {
  window->afficherPatienter("Sauvegarde");
  delete window;
  window = nullptr;
  EXPECT_EQ(waitDialogCount(app), 0);
}

} // namespace
