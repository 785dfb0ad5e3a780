/*
 * Tests Theming's loading of widget and icon pictures from archives that the project's
 * theme-sample tool writes into a temporary program folder. The log is sent to a file in that
 * folder so that messages can be counted. The tests cover tables filled completely, sliced
 * pictures scaled with their marks, entries listed more than once, missing entries, missing or
 * corrupt archives, and reloading while live widgets share pixels. Further tests write their own
 * archives with FXArchiveCustom to push pictures past the per-kind and whole-theme size caps, and
 * one test checks the colours given to the application.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/TempDir.h"
#include "common/gui/GuiTestApp.h"
#include <fox-1.6/FXJPGImage.h>
#include <fox-1.6/FXPNGImage.h>

#include "archive/FXArchiveCustom.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "support/Log.h"

using namespace FX;

namespace {

// The sliced button's file name. Its H and V numbers are the marks the scaling test expects, and
// the picture's width and height close each list.
const char* const bouton = "bouton.H15.H65.V18.V25.V40.V46.png";

// Turns a brace list into the vector type compared against getHMarks and getVMarks.
std::vector<FXint> marks(std::initializer_list<FXint> list) { return std::vector<FXint>(list); }

// Draw the sample theme into folder/theme with the project's tool, leaving
// out the named files.
bool writeSampleTheme(const std::string& folder, const std::set<std::string>& omitted) {
  // Each omitted name becomes an --omit option of the sample tool, and success is the tool's zero
  // exit status.
  std::string command = std::string(SELVAR_BINARY_DIR) + "/bin/theme-sample '" + folder + "'";
  for (const std::string& name : omitted) command += " --omit '" + name + "'";
  return std::system(command.c_str()) == 0;
}

size_t countOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  // The search restarts one past each match, so overlapping matches count: "aa" is found twice in
  // "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class ThemeLoading : public ::testing::Test {
protected:
  // The log goes to theme.log inside the temporary folder. TearDown resets the path to null so
  // that later tests do not write into a folder that is being removed.
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    setLogPath(folder.file("theme.log").c_str());
  }
  void TearDown() override {
    setLogPath(FXString::null);
  }
  std::string log() const { return readFile(folder.file("theme.log")); }
  // The program's folder the theme lies below.
  FXString program() const { return folder.path().c_str(); }

  TempDir folder;
  FXApp* app = nullptr;
};

// With nothing omitted, every member named in the four tables must end up pointing to an image
// that holds pixels: 74 + 25 + 5 + 36 = 140 entries in all.
TEST_F(ThemeLoading, SampleThemeFillsEveryMemberTheTablesName) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  EXPECT_TRUE(theme.loadWidgets(app, program()));
  EXPECT_TRUE(theme.loadIcons(app, program()));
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
  // No entry may have been reported missing.
  EXPECT_EQ(log().find("introuvable"), std::string::npos);
}

// The sample's 100 x 60 button picture, decoded then scaled by 0.41 with its marks:
// 15, 65, 100 -> 6, 26, 41 and 18, 25, 40, 46, 60 -> 7, 10, 16, 18, 24.
TEST_F(ThemeLoading, SlicedPicturesScaleWithTheirMarks) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  ASSERT_TRUE(theme.loadWidgets(app, program()));
  ASSERT_NE(theme.bouton, nullptr);
  // Sizes and marks are truncated after scaling: 60 x 0.41 = 24.6 gives 24, and 46 x 0.41 = 18.86
  // gives 18. The minimum size equals the full scaled size.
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
  // The home page's width is above 990, so its last mark is the width itself and follows the fixed
  // marks 10, 20, 980 and 990.
  EXPECT_EQ(theme.accueil->getHMarks(), marks({10, 20, 980, 990, w}));
  EXPECT_EQ(theme.accueil->getVMarks(), marks({10, 20, h}));
  // Listed three times: three separate pictures.
  ASSERT_NE(theme.bouton_titre1_3, nullptr);
  // A repeated entry must give a separate object, not a second pointer to the same one.
  EXPECT_NE(theme.bouton_titre1, theme.bouton_titre1_3);
}

TEST_F(ThemeLoading, AnEntryListedTwiceFillsTwoMembers) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  ASSERT_TRUE(theme.loadIcons(app, program()));
  ASSERT_NE(theme.fournisseur_retour, nullptr);
  ASSERT_NE(theme.fournisseur_retour_2, nullptr);
  EXPECT_NE(theme.fournisseur_retour, theme.fournisseur_retour_2);
  EXPECT_EQ(theme.fournisseur_retour->getWidth(), theme.fournisseur_retour_2->getWidth());
  // The _4 suffix marks a fourth listing of the same picture, which must be filled too.
  EXPECT_NE(theme.prixnet_inactif_4, nullptr);
  // Small icons are scaled harder than icons.
  ASSERT_NE(theme.client_vente_petit, nullptr);
  EXPECT_LT(theme.client_vente_petit->getWidth(), theme.client_vente->getWidth());
}

TEST_F(ThemeLoading, MissingEntriesAreLoggedAndLeftNull) {
  // Four files are omitted, but both loads still succeed. Each omitted member stays null while its
  // neighbours, such as bouton_dessus, still load.
  ASSERT_TRUE(writeSampleTheme(folder.path(),
                               {bouton, "entete.jpg", "divers_quitter.png", "fournisseur_fournisseur.png"}));
  Theming theme;
  EXPECT_TRUE(theme.loadWidgets(app, program()));
  EXPECT_TRUE(theme.loadIcons(app, program()));
  EXPECT_EQ(theme.bouton, nullptr);
  EXPECT_EQ(theme.entete, nullptr);
  EXPECT_EQ(theme.divers_quitter, nullptr);
  EXPECT_EQ(theme.fournisseur_fournisseur_petit, nullptr);
  EXPECT_NE(theme.bouton_dessus, nullptr);
  const std::string text = log();
  // Each kind of entry has its own message, and each message appears exactly once.
  EXPECT_EQ(countOf(text, std::string("Widget redimentionnable introuvable ") + bouton), 1u) << text;
  EXPECT_EQ(countOf(text, "Widget introuvable entete.jpg"), 1u) << text;
  EXPECT_EQ(countOf(text, "Icone introuvable divers_quitter.png"), 1u) << text;
  // A missing small icon is silent.
  EXPECT_EQ(text.find("fournisseur_fournisseur"), std::string::npos) << text;
}

TEST_F(ThemeLoading, MissingIconArchiveIsLoggedOnce) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  // Without icon.z the load fails. The failure is logged once for the archive, with no message for
  // each icon.
  std::remove(folder.file("theme/icon.z").c_str());
  Theming theme;
  EXPECT_FALSE(theme.loadIcons(app, program()));
  const std::string text = log();
  EXPECT_EQ(countOf(text, "Theming::loadIcon : missing icon file"), 1u) << text;
  EXPECT_EQ(text.find("Icone introuvable"), std::string::npos) << text;
  EXPECT_EQ(theme.divers_quitter, nullptr);
}

TEST_F(ThemeLoading, NoWidgetArchiveLoadsNothingNotEvenTheHomePicture) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  // A widget.z that is not an archive fails the whole load, so even the home picture is not
  // loaded. The test repeats the check with the file removed altogether.
  writeFile(folder.file("theme/widget.z"), "not an archive");
  Theming theme;
  EXPECT_FALSE(theme.loadWidgets(app, program()));
  EXPECT_EQ(theme.fond_accueil, nullptr);
  EXPECT_EQ(theme.bouton, nullptr);
  std::remove(folder.file("theme/widget.z").c_str());
  EXPECT_FALSE(theme.loadWidgets(app, program()));
}

// Widgets built from a theme share the pixels of its pictures (a container
// without marks, the icon of a label). Loading the theme again must leave
// those pixels alive: the container's background here is large enough to
// be handed back to the system when freed, so reading it would crash even
// without the address sanitizer.
TEST_F(ThemeLoading, LoadingAgainKeepsThePixelsLiveWidgetsShow) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  Theming theme;
  ASSERT_TRUE(theme.loadWidgets(app, program()));
  ASSERT_TRUE(theme.loadIcons(app, program()));
  ASSERT_NE(theme.fond_accueil, nullptr);
  ASSERT_NE(theme.message_info, nullptr);
  FXMainWindow* window = new FXMainWindow(app, "Theme", nullptr, nullptr, DECOR_ALL, 0, 0, 400, 300);
  ThemeVerticalFrame* frame = new ThemeVerticalFrame(window, LAYOUT_FILL);
  // The frame's background and the label's icon come from theme pictures, and the test below
  // checks that the frame shares the picture's pixels.
  frame->setBack(theme.fond_accueil);
  ThemeLabel* label = new ThemeLabel(frame, "Information", theme.message_info);
  window->create();
  window->show(PLACEMENT_DEFAULT);
  app->repaint();
  EventPause::run(app, 50);
  ASSERT_NE(frame->getBack(), nullptr);
  const FXColor* shared = frame->getBack()->getData();
  ASSERT_EQ(shared, theme.fond_accueil->getData()) << "the picture without marks is shared";
  const FXColor corner = shared[0];
  ThemeImage* first = theme.fond_accueil;

  // After the reload the members point to new pictures, but the pixels the frame shares must still
  // read as before, both right away and after a new layout and repaint.
  ASSERT_TRUE(theme.loadWidgets(app, program()));
  ASSERT_TRUE(theme.loadIcons(app, program()));
  EXPECT_NE(theme.fond_accueil, first) << "a new picture in the member";
  EXPECT_EQ(frame->getBack()->getData()[0], corner);
  label->move(30, 40);
  frame->layout();
  label->update();
  app->repaint();
  EventPause::run(app, 50);
  EXPECT_EQ(frame->getBack()->getData()[0], corner);
  delete window;
}

using Picture = std::pair<std::string, std::pair<FXint, FXint>>;

// One picture file of a single colour, JPEG or PNG by its name.
bool writePicture(const std::string& path, FXint w, FXint h) {
  // The pixel count is computed in size_t. A name ending in "jpg" is saved as a JPEG at quality
  // 75, and anything else is saved as a PNG.
  std::vector<FXColor> pixels(static_cast<size_t>(w) * h, FXRGBA(40, 80, 120, 255));
  FXFileStream out;
  if (!out.open(path.c_str(), FXStreamSave)) return false;
  const bool jpeg = path.size() > 3 && path.compare(path.size() - 3, 3, "jpg") == 0;
  const bool ok = jpeg ? fxsaveJPG(out, pixels.data(), w, h, 75) : fxsavePNG(out, pixels.data(), w, h);
  out.close();
  return ok;
}

// Stage pictures as files and archive them as the theme loader reads them.
bool writeArchive(const std::string& folder, const std::string& target, const std::vector<Picture>& pictures) {
  // Pictures are written to a staging folder, every file in it is archived through the "*"
  // pattern, and the staging folder is then removed.
  const std::string staging = folder + "/staging";
  if (!FXDir::create(staging.c_str())) return false;
  for (const Picture& p : pictures) {
    if (!writePicture(staging + "/" + p.first, p.second.first, p.second.second)) return false;
  }
  FXFileStream out;
  if (!out.open(target.c_str(), FXStreamSave)) return false;
  FXArchiveCustom archive;
  const bool ok = archive.open(&out) && archive.fromDir(staging.c_str(), "*");
  archive.close();
  out.close();
  FXFile::removeFiles(staging.c_str(), true);
  return ok;
}

// A picture larger than its kind allows is refused from its header, before
// anything is decoded, and logged; the rest of the theme loads.
TEST_F(ThemeLoading, PictureAboveItsKindsSizeIsRefusedAndLogged) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  // Here 1024 x 1024 = 1048576 pixels exceeds the icon cap of 512 x 512, while divers_nouveau is
  // exactly at the cap and must load.
  const FXint side = 1024;  // above an icon's largest, 512 x 512
  ASSERT_GT(static_cast<FXlong>(side) * side, Theming::maxIconPixels);
  ASSERT_TRUE(writeArchive(folder.path(), folder.file("theme/icon.z"),
                           {{"divers_quitter.png", {side, side}}, {"divers_nouveau.png", {512, 512}}}));
  Theming theme;
  ASSERT_TRUE(theme.loadIcons(app, program()));
  ASSERT_NE(theme.divers_quitter, nullptr);
  // A refused picture still fills its member, but with an image of width 1 and no pixels.
  EXPECT_EQ(theme.divers_quitter->getData(), nullptr);
  EXPECT_EQ(theme.divers_quitter->getWidth(), 1);
  ASSERT_NE(theme.divers_nouveau, nullptr);
  ASSERT_NE(theme.divers_nouveau->getData(), nullptr);
  // 0.41 x 512 = 209.92, which truncates to 209.
  EXPECT_EQ(theme.divers_nouveau->getWidth(), static_cast<FXint>(0.41f * 512));
  const std::string text = log();
  EXPECT_EQ(countOf(text, "Theming::loadIcons : picture too large (1024x1024) divers_quitter.png"), 1u) << text;
  EXPECT_EQ(text.find("divers_nouveau"), std::string::npos) << text;
}

// Each picture within its kind's size, but together above what a theme may
// hold: five widget pictures of 4096 x 1024 (80 MB) and the sliced home
// band of 2048 x 1024 (8 MB) fit in 96 MB, a home picture of 4096 x 2048
// (32 MB) loaded last no longer does. It is refused and logged.
TEST_F(ThemeLoading, ThemeTotalIsCappedWithALoggedRefusal) {
  ASSERT_TRUE(writeSampleTheme(folder.path(), {}));
  // The arithmetic below assumes 4 bytes per pixel. Each widget picture is 4096 x 1024 x 4 = 16
  // MB, five of them make 80 MB, and the 2048 x 1024 band adds 8 MB, for 88 MB. The 32 MB home
  // picture would bring the total to 120 MB, above the 96 MB cap.
  ASSERT_EQ(Theming::maxThemeBytes, FXlong(96) << 20);
  std::vector<Picture> pictures;
  // This Theming instance is used only to read the entry names from its tables.
  Theming names;
  for (const ThemingEntry& entry : names.widgets()) pictures.push_back({entry.name.text(), {4096, 1024}});
  const std::string band = names.slicedWidgets()[0].name.text();
  pictures.push_back({band, {2048, 1024}});
  ASSERT_TRUE(writeArchive(folder.path(), folder.file("theme/widget.z"), pictures));
  ASSERT_TRUE(writePicture(folder.file("theme/accueil.jpg"), 4096, 2048));
  Theming theme;
  ASSERT_TRUE(theme.loadWidgets(app, program()));
  for (const ThemingEntry& entry : theme.widgets()) {
    ASSERT_NE(*entry.member, nullptr);
    EXPECT_NE((*entry.member)->getData(), nullptr) << entry.name.text();
  }
  ASSERT_NE(theme.accueil, nullptr);
  // The band is the first sliced entry, and it keeps its 2048 width because the home page keeps
  // its size.
  EXPECT_EQ(theme.accueil->getWidth(), 2048);
  ASSERT_NE(theme.fond_accueil, nullptr);
  EXPECT_EQ(theme.fond_accueil->getData(), nullptr);
  // The refused picture adds nothing to the bytes the theme holds.
  EXPECT_EQ(theme.heldBytes(), (FXlong(80) << 20) + (FXlong(8) << 20));
  const std::string text = log();
  EXPECT_EQ(countOf(text, "Theming::loadWidgets : theme too large, picture left out accueil.jpg"), 1u) << text;
}

TEST_F(ThemeLoading, ColoursGoToTheApplication) {
  Theming theme;
  const FXColor kept[] = {app->getBaseColor(), app->getForeColor(), app->getBorderColor(), app->getSelforeColor(),
                          app->getSelbackColor(), app->getTipforeColor(), app->getTipbackColor()};
  // setColors fills the colours table and pushes seven of its colours to the application.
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
  // The application's original colours are put back afterwards. EXPECT does not abort the test, so
  // this restore runs even when a check fails.
  app->setBaseColor(kept[0]);
  app->setForeColor(kept[1]);
  app->setBorderColor(kept[2]);
  app->setSelforeColor(kept[3]);
  app->setSelbackColor(kept[4]);
  app->setTipforeColor(kept[5]);
  app->setTipbackColor(kept[6]);
}

}  // namespace
