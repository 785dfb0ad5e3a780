// An update asked for a blank folder: it would work on the root of the disk.
#include "app/InstallerHarness.h"

using namespace FX;

namespace {

class BlankFolder : public InstallerWindow {
protected:
  BlankFolder() : InstallerWindow({"install_selvar", "  ", "Boutique", "0"}) {}
};

TEST_F(BlankFolder, IsRefusedBeforeAnythingElse) {
  EXPECT_FALSE(installer->shopField->isEnabled());
  EXPECT_EQ(installer->switcher->getCurrent(), Installer::PAGE_RESULT);
  EXPECT_NE(installer->resultLabel->getText().find("ne peut pas être un dossier d'installation."), -1)
      << installer->resultLabel->getText().text();
  EXPECT_EQ(installer->nextButton->getText(), "Fermer");
}

}  // namespace
