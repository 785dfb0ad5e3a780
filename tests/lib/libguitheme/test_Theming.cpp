/*
 * Tests loading a theme's pictures and colours into Theming, from a sample theme that the
 * project's tool draws into a temporary folder. The fixture points the program folder and the log
 * file at that folder, and restores both afterwards. Each test then drops or damages parts of the
 * sample, runs loadWidgets or loadIcons, and checks the filled members and the log text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/TempDir.h"
#include "lib/libguitheme/GuiTestApp.h"
#include "lib/libguitheme/ThemeImage.h"
#include "lib/libguitheme/Theming.h"
#include "support/Log.h"
#include "support/Paths.h"

using namespace FX;

namespace {

// The sliced button picture's file name: it is omitted by name below and must appear in the log
// message. Its H and V numbers match the marks in the scaling test.
const char* const bouton = "bouton.H15.H65.V18.V25.V40.V46.png";

// Builds the vector type that the getHMarks and getVMarks results compare equal to.
std::vector<FXint> marks(std::initializer_list<FXint> list) { return std::vector<FXint>(list); }

// Draw the sample theme into folder/theme with the project's tool, leaving
// out the named files.
bool writeSampleTheme(const std::string& folder, const std::set<std::string>& omitted) {
  // Each omitted name becomes one quoted --omit argument. The result is true only when the tool
  // exits with status 0.
  std::string command = std::string(SELVAR_BINARY_DIR) + "/bin/theme-sample '" + folder + "'";
  for (const std::string& name : omitted) command += " --omit '" + name + "'";
  return std::system(command.c_str()) == 0;
}

// Counts overlapping matches, because the search resumes one character past each hit: "aa" occurs
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class ThemeLoading : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    // The loader reads from the program folder, so it is redirected to the temporary one and the
    // old value is kept for TearDown.
    keptFolder = programFolder;
    programFolder = folder.path().c_str();
    setLogPath(folder.file("theme.log").c_str());
  }
  void TearDown() override {
    programFolder = keptFolder;
    // Resets the log path so later tests do not write into this test's folder.
    setLogPath(FXString::null);
  }
  std::string log() const { return readFile(folder.file("theme.log")); }

  TempDir folder;
  FXApp* app = nullptr;
  FXString keptFolder;
};

// Walks all four entry tables and requires each member to be loaded with pixel data. The total
// must be 74 icons, 25 small icons, 5 widgets and 36 sliced widgets, 140 in all, with no
// "introuvable" line logged.
TEST_F(ThemeLoading, SampleThemeFillsEveryMemberTheTablesName) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  EXPECT_TRUE(theme.loadWidgets(app));
  EXPECT_TRUE(theme.loadIcons(app));
  size_t filled = 0;
  for (const std::vector<ThemingEntry>* table :
       {&theme.icons(), &theme.smallIcons(), &theme.widgets(), &theme.slicedWidgets()}) {
    for (const ThemingEntry& entry : *table) {
      ASSERT_NE(*entry.member, nullptr) << entry.name.text();
      EXPECT_NE((*entry.member)->getData(), nullptr) << entry.name.text();
      ++filled;
    }
  }
  EXPECT_EQ(filled, 74u + 25u + 5u + 36u);
  ASSERT_NE(theme.fond_accueil, nullptr);
  EXPECT_EQ(theme.fond_accueil->getWidth(), 640);
  EXPECT_EQ(log().find("introuvable"), std::string::npos);
}

// The sample's 100 x 60 button picture, decoded then scaled by 0.41 with its marks:
// 15, 65, 100 -> 6, 26, 41 and 18, 25, 40, 46, 60 -> 7, 10, 16, 18, 24.
TEST_F(ThemeLoading, SlicedPicturesScaleWithTheirMarks) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  ASSERT_TRUE(theme.loadWidgets(app));
  ASSERT_NE(theme.bouton, nullptr);
  EXPECT_EQ(theme.bouton->getWidth(), 41);
  EXPECT_EQ(theme.bouton->getHeight(), 24);
  EXPECT_EQ(theme.bouton->getHMarks(), marks({6, 26, 41}));
  EXPECT_EQ(theme.bouton->getVMarks(), marks({7, 10, 16, 18, 24}));
  EXPECT_EQ(theme.bouton->getMinWidth(), 41);
  EXPECT_EQ(theme.bouton->getMinHeight(), 24);
  // The home page keeps its size and marks: they close on its size.
  ASSERT_NE(theme.accueil, nullptr);
  const FXint w = theme.accueil->getWidth();
  const FXint h = theme.accueil->getHeight();
  EXPECT_GT(w, 990);
  // The home picture's last mark on each axis equals its own width or height.
  EXPECT_EQ(theme.accueil->getHMarks(), marks({10, 20, 980, 990, w}));
  EXPECT_EQ(theme.accueil->getVMarks(), marks({10, 20, h}));
  // Listed three times: three separate pictures.
  ASSERT_NE(theme.bouton_titre1_3, nullptr);
  // The same file listed three times yields distinct objects, not one shared picture.
  EXPECT_NE(theme.bouton_titre1, theme.bouton_titre1_3);
}

TEST_F(ThemeLoading, AnEntryListedTwiceFillsTwoMembers) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  ASSERT_TRUE(theme.loadIcons(app));
  ASSERT_NE(theme.fournisseur_retour, nullptr);
  ASSERT_NE(theme.fournisseur_retour_2, nullptr);
  EXPECT_NE(theme.fournisseur_retour, theme.fournisseur_retour_2);
  EXPECT_EQ(theme.fournisseur_retour->getWidth(), theme.fournisseur_retour_2->getWidth());
  EXPECT_NE(theme.prixnet_inactif_4, nullptr);
  // Small icons are scaled harder than icons.
  ASSERT_NE(theme.client_vente_petit, nullptr);
  EXPECT_LT(theme.client_vente_petit->getWidth(), theme.client_vente->getWidth());
}

// Four files are omitted. Their members stay null while a neighbouring picture still loads, and
// each missing widget, sliced widget or icon is logged exactly once. Omitting
// fournisseur_fournisseur.png leaves the small member null but logs nothing for it.
TEST_F(ThemeLoading, MissingEntriesAreLoggedAndLeftNull) {
  ASSERT_TRUE(writeSampleTheme(folder.path(),
                               {bouton, "entete.jpg", "divers_quitter.png", "fournisseur_fournisseur.png"}));
  Theming theme;
  EXPECT_TRUE(theme.loadWidgets(app));
  EXPECT_TRUE(theme.loadIcons(app));
  EXPECT_EQ(theme.bouton, nullptr);
  EXPECT_EQ(theme.entete, nullptr);
  EXPECT_EQ(theme.divers_quitter, nullptr);
  EXPECT_EQ(theme.fournisseur_fournisseur_petit, nullptr);
  EXPECT_NE(theme.bouton_dessus, nullptr);
  const std::string text = log();
  EXPECT_EQ(countOf(text, std::string("Widget redimentionnable introuvable ") + bouton), 1u) << text;
  EXPECT_EQ(countOf(text, "Widget introuvable entete.jpg"), 1u) << text;
  EXPECT_EQ(countOf(text, "Icone introuvable divers_quitter.png"), 1u) << text;
  // A missing small icon is silent.
  EXPECT_EQ(text.find("fournisseur_fournisseur"), std::string::npos) << text;
}

// Without the icon archive, loadIcons fails with a single archive message and no per-icon lines.
TEST_F(ThemeLoading, MissingIconArchiveIsLoggedOnce) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  std::remove(folder.file("theme/icon.z").c_str());
  Theming theme;
  EXPECT_FALSE(theme.loadIcons(app));
  const std::string text = log();
  EXPECT_EQ(countOf(text, "Theming::loadIcon : missing icon file"), 1u) << text;
  EXPECT_EQ(text.find("Icone introuvable"), std::string::npos) << text;
  EXPECT_EQ(theme.divers_quitter, nullptr);
}

// A damaged widget archive and a missing one both make loadWidgets fail. Even the home background
// stays null, since it also comes from that archive.
TEST_F(ThemeLoading, NoWidgetArchiveLoadsNothingNotEvenTheHomePicture) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  writeFile(folder.file("theme/widget.z"), "not an archive");
  Theming theme;
  EXPECT_FALSE(theme.loadWidgets(app));
  EXPECT_EQ(theme.fond_accueil, nullptr);
  EXPECT_EQ(theme.bouton, nullptr);
  std::remove(folder.file("theme/widget.z").c_str());
  EXPECT_FALSE(theme.loadWidgets(app));
}

// No sample theme is written here, so setColors needs no theme files. It fills the colours table
// and the application's colours; the application's earlier colours are saved first and put back at
// the end.
TEST_F(ThemeLoading, ColoursGoToTheApplication) {
  Theming theme;
  const FXColor kept[] = {app->getBaseColor(), app->getForeColor(), app->getBorderColor(), app->getSelforeColor(),
                          app->getSelbackColor(), app->getTipforeColor(), app->getTipbackColor()};
  theme.setColors(app);
  EXPECT_EQ(theme.colors[0], 0xffdfdbd7u);
  EXPECT_EQ(theme.colors[24], 0xffbababau);
  EXPECT_EQ(app->getBaseColor(), 0xffdfdbd7u);
  EXPECT_EQ(app->getForeColor(), 0xff000000u);
  EXPECT_EQ(app->getBorderColor(), 0xffaa9ca3u);
  EXPECT_EQ(app->getSelforeColor(), 0xffffffffu);
  EXPECT_EQ(app->getSelbackColor(), 0xffd9ab86u);
  EXPECT_EQ(app->getTipforeColor(), 0xff4b0915u);
  EXPECT_EQ(app->getTipbackColor(), 0xffb8f6f6u);
  app->setBaseColor(kept[0]);
  app->setForeColor(kept[1]);
  app->setBorderColor(kept[2]);
  app->setSelforeColor(kept[3]);
  app->setSelbackColor(kept[4]);
  app->setTipforeColor(kept[5]);
  app->setTipbackColor(kept[6]);
}

}  // namespace
