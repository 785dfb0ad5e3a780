/*
 * Checks the installer started with a folder, a shop and "2". The folder keeps its single trailing
 * slash and the shop field is locked. A minor and a major radio are added to the version matrix,
 * with minor checked. Checking major shows a three-line warning, and checking minor sets the
 * warning back to five bare newlines.
 */
#include "app/InstallerHarness.h"

using namespace FX;

namespace {

class MajorUpdate : public InstallerWindow {
protected:
  MajorUpdate() : InstallerWindow({"install_selvar", "d:/magasin/", "Boutique", "2"}) {}
};

// Unlike "d:/magasin" in the plain update, this folder already ends with a slash and gets no
// second one.
TEST_F(MajorUpdate, KeepsAFolderThatEndsWithASlash) {
  EXPECT_EQ(installer->folderField->getText(), "d:/magasin/");
  EXPECT_FALSE(installer->shopField->isEnabled());
}

TEST_F(MajorUpdate, OffersTheMinorChoiceChecked) {
  ASSERT_NE(installer->minorRadio, nullptr);
  ASSERT_NE(installer->majorRadio, nullptr);
  EXPECT_EQ(installer->minorRadio->getParent(), installer->versionMatrix);
  EXPECT_EQ(installer->majorRadio->getParent(), installer->versionMatrix);
  EXPECT_TRUE(installer->minorRadio->getCheck());
  EXPECT_FALSE(installer->majorRadio->getCheck());
  EXPECT_EQ(installer->minorRadio->getBackColor(), FXRGBA(255, 255, 255, 255));
  EXPECT_EQ(installer->warningLabel->getText(), "\n\n\n\n\n");
}

TEST_F(MajorUpdate, MajorChoiceShowsTheWarningAndMinorBlanksIt) {
  installer->majorRadio->setCheck(TRUE);
  installer->handle(installer->majorRadio, FXSEL(SEL_COMMAND, Installer::ID_MAJOR), nullptr);
  EXPECT_FALSE(installer->minorRadio->getCheck());
  EXPECT_EQ(installer->warningLabel->getText(),
            "\n\nAttention : les mises à jour MAJEURE peuvent nécessiter\n"
            "une reconfiguration du magasin et la formation des utilisateurs.\n"
            "Vous devez planifier cette mise à jour avec votre partenaire.\n");
  installer->minorRadio->setCheck(TRUE);
  installer->handle(installer->minorRadio, FXSEL(SEL_COMMAND, Installer::ID_MINOR), nullptr);
  EXPECT_FALSE(installer->majorRadio->getCheck());
  EXPECT_EQ(installer->warningLabel->getText(), "\n\n\n\n\n");
}

}  // namespace
