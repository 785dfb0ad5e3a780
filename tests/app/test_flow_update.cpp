// An update without the major choice, against real local servers.
#include "app/FlowHarness.h"

using namespace FX;
using namespace flow;

namespace {

class UpdateFlow : public FlowWindow {
protected:
  UpdateFlow() : FlowWindow({"install_selvar", updateFolder(), "Boutique", "0"}) {}

  void SetUp() override {
    fs::remove_all(updateFolder());
    fs::create_directories(updateFolder());
    FlowWindow::SetUp();
    if (IsSkipped()) return;
    writeFile(tree + "/version.txt", "12");
    ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/maj12.zip"));
    serveCatalogue(catalogue("Boutique", 0x20, 12, 14,
                             {{12, servers->ftp.hostPort() + "/maj12.zip\\r"},
                              {14, servers->ftp.hostPort() + "/maj14.zip"}}));
  }

  std::string target() const override { return updateFolder() + "/"; }
};

const char updated[] =
    "La mise à jour de SELVAR est terminée correctement.\n\n"
    "Cliquer sur 'Fermer' et relancer le logiciel.";

TEST_F(UpdateFlow, LicenceIsSkippedAndTheCurrentVersionInstalled) {
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), 1) << result();
  EXPECT_EQ(std::string(installer->versionLabel->getText().text()),
            "Ce magasin utilise 'Selvar Vendara Plus' version 12.\n\n\n"
            "Vous allez installer la dernière version de Selvar 12.");
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), 3);
  EXPECT_FALSE(installer->nextButton->isEnabled());
  EXPECT_FALSE(installer->cancelButton->isEnabled());
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), updated);
  EXPECT_EQ(installer->packageName, "maj12.zip");
  EXPECT_EQ(readFile(target() + "version.txt"), "12");
  EXPECT_EQ(readFile(target() + "docs/lisezmoi.txt"), packageFiles().at("docs/lisezmoi.txt"));
  EXPECT_TRUE(fs::exists(target() + "installer_u"));
  EXPECT_EQ(fs::file_size(target() + "installer_u"), 0u);
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
  EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  EXPECT_NE(requests().find("read_fichier?version=12&system=win32"), std::string::npos);
  fermer();
  EXPECT_FALSE(fs::exists(target() + "maj12.zip"));
}

TEST_F(UpdateFlow, ExistingMarkerIsLeftUntouched) {
  writeFile(target() + "installer_u", "mise à jour précédente");
  next();
  next();
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), updated);
  EXPECT_EQ(readFile(target() + "installer_u"), "mise à jour précédente");
}

}  // namespace
