/*
 * Checks the installer started with a folder, a shop and "0". A slash is appended to the folder,
 * both fields are locked, and the welcome text speaks of an update. No minor or major choice is
 * built, and after the focus timer the focus goes to Suivant.
 */
#include "app/InstallerHarness.h"

using namespace FX;

namespace {

class Update : public InstallerWindow {
protected:
  Update() : InstallerWindow({"install_selvar", "d:/magasin", "Boutique", "0"}) {}
};

TEST_F(Update, TakesFolderAndShopFromTheCommandLine) {
  EXPECT_EQ(installer->folderField->getText(), "d:/magasin/");
  EXPECT_FALSE(installer->folderField->isEnabled());
  EXPECT_EQ(installer->shopField->getText(), "Boutique");
  EXPECT_FALSE(installer->shopField->isEnabled());
  EXPECT_NE(installer->welcomeLabel->getText().find("mise à jour"), -1);
  EXPECT_EQ(installer->switcher->getCurrent(), 0);
}

TEST_F(Update, OffersNoUpdateChoice) {
  EXPECT_EQ(installer->minorRadio, nullptr);
  EXPECT_EQ(installer->majorRadio, nullptr);
  EXPECT_EQ(installer->versionMatrix->numChildren(), 0);
  EXPECT_EQ(installer->warningLabel->getText(), " ");
}

TEST_F(Update, SuivantTakesTheFocusAfterTheTimer) {
  EXPECT_TRUE(installer->nextButton->isDefault());
  waitForFocusTimer();
  EXPECT_EQ(focusedWidget(installer), installer->nextButton);
  EXPECT_TRUE(installer->nextButton->isDefault());
}

}  // namespace
