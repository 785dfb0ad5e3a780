/*
 * Checks the installer window started with only the program name, a fresh installation: its first
 * page, the default folder under the test's home, the shop field's filter and length cap, focus
 * and default button, size and centring, the embedded pictures and licence text, and the exclusive
 * licence radios. A radio click is imitated by setting its check, then sending the matching
 * command to the window. Two free functions, the edition name for a flags value and the main
 * executable's name, are checked on their own.
 */
#include <ostream>

#include "app_resources.h"
#include "app/InstallerHarness.h"
#include "support/Platform.h"

using namespace FX;

namespace {

class FreshInstall : public InstallerWindow {
protected:
  FreshInstall() : InstallerWindow({"install_selvar"}) {}
};

TEST_F(FreshInstall, StartsOnTheShopPageWithTheDefaultFolder) {
  EXPECT_EQ(installer->switcher->getCurrent(), 0);
  EXPECT_EQ(installer->folderField->getText(), defaultInstallFolder());
  EXPECT_EQ(installer->folderField->getText(), FXString(home->path().c_str()) + "/selvar_vendara/");
  EXPECT_FALSE(installer->folderField->isEnabled());
  EXPECT_TRUE(installer->shopField->isEnabled());
  EXPECT_TRUE(installer->shopField->isEditable());
  EXPECT_EQ(installer->shopField->getText(), "");
  EXPECT_NE(installer->welcomeLabel->getText().find("installation"), -1);
  EXPECT_EQ(installer->shopLabel->getText(), "Nom du magasin");
  EXPECT_EQ(installer->folderLabel->getText(), "Dossier d'installation");
  EXPECT_EQ(installer->minorRadio, nullptr);
  EXPECT_EQ(installer->majorRadio, nullptr);
  EXPECT_EQ(installer->versionMatrix->numChildren(), 0);
  EXPECT_EQ(installer->warningLabel->getText(), " ");
}

// The shop field gets the focus only once the timer has fired, so the wait must come before the
// check.
TEST_F(FreshInstall, ShopFieldTakesTheFocusAfterTheTimer) {
  waitForFocusTimer();
  EXPECT_EQ(focusedWidget(installer), installer->shopField);
  EXPECT_TRUE(installer->shopField->hasFocus());
}

// Suivant stays the default button even after the focus moves to the shop field, and it lies to
// the right of Annuler.
TEST_F(FreshInstall, SuivantStaysTheDefaultButton) {
  EXPECT_TRUE(installer->nextButton->isDefault());
  waitForFocusTimer();
  EXPECT_TRUE(installer->nextButton->isDefault());
  EXPECT_FALSE(installer->cancelButton->isDefault());
  EXPECT_EQ(installer->nextButton->getText(), "Suivant");
  EXPECT_EQ(installer->cancelButton->getText(), "Annuler");
  EXPECT_GT(installer->nextButton->getX(), installer->cancelButton->getX());
}

TEST_F(FreshInstall, TypedNameGoesThroughTheFieldFilter) {
  waitForFocusTimer();
  const struct { FXuint code; const char* text; } keys[] = {
    {KEY_M, "M"}, {KEY_a, "a"}, {KEY_semicolon, ";"}, {KEY_g, "g"}, {KEY_bar, "|"}, {KEY_backslash, "\\"},
  };
  for (const auto& key : keys) press(key.code, key.text);
  EXPECT_EQ(installer->shopField->getText(), "Mag");
  for (int i = 0; i < 40; ++i) press(KEY_x, "x");
  EXPECT_EQ(installer->shopField->getText().length(), 29);
}

// Pending events run first so the placement is applied. On a 1920-pixel-wide root the expected x
// is (1920 - 800) / 2 = 560. The height is at least that of the 452-pixel banner.
TEST_F(FreshInstall, WindowIs800WideAndCentred) {
  app->runWhileEvents();
  FXWindow* root = app->getRootWindow();
  EXPECT_EQ(installer->getWidth(), 800);
  EXPECT_EQ(installer->getX(), (root->getWidth() - installer->getWidth()) / 2);
  EXPECT_EQ(installer->getY(), (root->getHeight() - installer->getHeight()) / 2);
  EXPECT_GE(installer->getHeight(), 452);
}

TEST_F(FreshInstall, PicturesAndContractAreEmbedded) {
  EXPECT_EQ(installer->getIcon(), installer->bigIcon);
  EXPECT_EQ(installer->getMiniIcon(), installer->miniIcon);
  EXPECT_EQ(installer->bigIcon->getWidth(), 128);
  EXPECT_EQ(installer->bigIcon->getHeight(), 128);
  EXPECT_EQ(installer->miniIcon->getWidth(), 128);
  EXPECT_EQ(installer->banner->getWidth(), 199);
  EXPECT_EQ(installer->banner->getHeight(), 452);
  EXPECT_EQ(installer->contractText->getText(), selvarContract);
  EXPECT_NE(installer->contractText->getText().find("CONTRAT DE LICENCE"), -1);
}

// setCheck changes only the radio it is called on. The command sent after it is what makes the
// window uncheck the other radio.
TEST_F(FreshInstall, LicenceChoiceIsExclusive) {
  EXPECT_TRUE(installer->refuseRadio->getCheck());
  EXPECT_FALSE(installer->acceptRadio->getCheck());
  installer->acceptRadio->setCheck(TRUE);
  installer->handle(installer->acceptRadio, FXSEL(SEL_COMMAND, Installer::ID_ACCEPT), nullptr);
  EXPECT_TRUE(installer->acceptRadio->getCheck());
  EXPECT_FALSE(installer->refuseRadio->getCheck());
  installer->refuseRadio->setCheck(TRUE);
  installer->handle(installer->refuseRadio, FXSEL(SEL_COMMAND, Installer::ID_REFUSE), nullptr);
  EXPECT_FALSE(installer->acceptRadio->getCheck());
  EXPECT_TRUE(installer->refuseRadio->getCheck());
}

struct EditionCase {
  FXint flags;
  const char* name;
};

// Prints a failing case as, for example, "0x18 -> Vendara".
std::ostream& operator<<(std::ostream& out, const EditionCase& c) {
  return out << "0x" << std::hex << c.flags << " -> " << c.name;
}

class EditionName : public ::testing::TestWithParam<EditionCase> {};

// 0x30 and 0x20 both give the Plus edition, so 0x20 is tested before 0x10. 0x18 gives Vendara, so
// 0x10 is tested before 0x08. 0x04 and 0 both fall through to Donalys.
TEST_P(EditionName, FirstMatchingBitWins) {
  EXPECT_EQ(editionName(GetParam().flags), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Flags, EditionName, ::testing::Values(
    EditionCase{0x30, "Vendara Plus"},
    EditionCase{0x20, "Vendara Plus"},
    EditionCase{0x18, "Vendara"},
    EditionCase{0x10, "Vendara"},
    EditionCase{0x08, "Donalys Plus"},
    EditionCase{0x04, "Donalys"},
    EditionCase{0, "Donalys"}));

TEST(MainExecutableName, IsTheWin32Executable) {
  EXPECT_EQ(mainExecutableName(), "selvar_vendara_win32.exe");
}

}  // namespace
