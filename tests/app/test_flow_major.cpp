// An update that allows the major version, against real local servers.
#include "app/FlowHarness.h"

using namespace FX;
using namespace flow;

namespace {

class MajorFlow : public FlowWindow {
protected:
  MajorFlow() : FlowWindow({"install_selvar", updateFolder(), "Boutique", "1"}) {}

  void SetUp() override {
    // The update folder is emptied and recreated before the harness starts, so files left by an
    // earlier test cannot change what the wizard reads there.
    fs::remove_all(updateFolder());
    fs::create_directories(updateFolder());
    FlowWindow::SetUp();
    if (IsSkipped()) return;
    // Both packages come from the same tree and differ only in version.txt, which holds 12 or 14,
    // so the file found in the folder after the run tells which package was extracted.
    for (int version : {12, 14}) {
      writeFile(tree + "/version.txt", std::to_string(version));
      ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/maj" + std::to_string(version) + ".zip"));
    }
  }

  void serveVersions(int version, int versionMax) {
    // Both packages are always listed; only the shop's version and the highest offered version
    // change: 12 and 14 give both choices, 12 and 12 leave only the minor one.
    serveCatalogue(catalogue("Boutique", 0x08, version, versionMax,
                             {{12, servers->ftp.hostPort() + "/maj12.zip"},
                              {14, servers->ftp.hostPort() + "/maj14.zip"}}));
  }

  void choose(FXRadioButton* radio, FXSelector id) {
    // setCheck only changes the button's state; the command is then sent to the installer as a
    // click would, so its handler updates the warning label.
    radio->setCheck(TRUE);
    installer->handle(radio, FXSEL(SEL_COMMAND, id), nullptr);
  }

  std::string target() const override { return updateFolder() + "/"; }
};

// The text holds five newlines, the same count as the blank text that choosing the minor update
// leaves in the label.
const char warning[] =
    "\n\nAttention : les mises à jour MAJEURE peuvent nécessiter\n"
    "une reconfiguration du magasin et la formation des utilisateurs.\n"
    "Vous devez planifier cette mise à jour avec votre partenaire.\n";

TEST_F(MajorFlow, MajorChoiceInstallsTheLatestVersion) {
  serveVersions(12, 14);
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), 1) << result();
  EXPECT_EQ(std::string(installer->versionLabel->getText().text()),
            "Ce magasin utilise 'Selvar Donalys Plus' version 12.\n\n\nVous pouvez installer :");
  EXPECT_EQ(installer->minorRadio->getText(), "La mise à jour mineure\nen version 12");
  EXPECT_EQ(installer->majorRadio->getText(), "La mise à jour MAJEURE\nen version 14");
  EXPECT_TRUE(installer->majorRadio->isEnabled());
  // Choosing major, then minor, then major again checks that each choice replaces the label's text
  // rather than keeping the first one.
  choose(installer->majorRadio, Installer::ID_MAJOR);
  EXPECT_EQ(installer->warningLabel->getText(), warning);
  choose(installer->minorRadio, Installer::ID_MINOR);
  EXPECT_EQ(installer->warningLabel->getText(), "\n\n\n\n\n");
  choose(installer->majorRadio, Installer::ID_MAJOR);
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), 2);
  EXPECT_NE(requests().find("read_fichier?version=14&system=win32"), std::string::npos);
  accept();
  next();
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(readFile(target() + "version.txt"), "14");
  EXPECT_TRUE(fs::exists(target() + "installer_u"));
}

TEST_F(MajorFlow, SameVersionLeavesOnlyTheMinorChoice) {
  serveVersions(12, 12);
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), 1) << result();
  EXPECT_FALSE(installer->majorRadio->isEnabled());
  EXPECT_TRUE(installer->minorRadio->getCheck());
  EXPECT_EQ(installer->majorRadio->getText(), "La mise à jour MAJEURE\nen version 12");
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), 2);
  EXPECT_NE(requests().find("read_fichier?version=12&system=win32"), std::string::npos);
  EXPECT_EQ(requests().find("read_fichier?version=14"), std::string::npos);
}

}  // namespace
