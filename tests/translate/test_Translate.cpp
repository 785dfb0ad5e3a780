/*
 * Tests FXTranslate in four ways: catalogues loaded from an archive and used as the application's
 * translator, the catalogue parser on its own, extraction of tr texts from a source tree into a
 * template, and the selvar-translate tool end to end. One FXApp serves every test through a global
 * gtest environment. Each TranslateTest points the diagnostic log at a file in its own temporary
 * folder, so a test can check what was logged. archiveWith packs a lang/NAME.txt catalogue into an
 * FXArchiveCustom archive, and pairsOf turns parsed catalogue text into a sorted map for
 * comparison.
 */
#include "translate/FXTranslate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "archive/ArchiveTestUtil.h"
#include "archive/FXArchiveCustom.h"
#include "common/Files.h"
#include "common/TempDir.h"
#include "support/Log.h"

using namespace FX;

namespace {

// One toolkit application for the whole program: the toolkit allows one.
class ApplicationEnvironment : public ::testing::Environment {
public:
  // gtest calls SetUp before the first test and TearDown after the last, so the application
  // outlives every test.
  void SetUp() override { app = new FXApp("test_translate", "Selvar"); }
  void TearDown() override {
    delete app;
    app = nullptr;
  }
  static FXApp* app;
};

FXApp* ApplicationEnvironment::app = nullptr;
// gtest takes ownership of the environment. The constant exists only so that the registration runs
// at namespace scope, before main starts the tests.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

FXApp* application() {
  return ApplicationEnvironment::app;
}

std::map<std::string, std::string> pairsOf(const std::string& text) {
  FXStringDict dict;
  FXTranslate::parseCatalogue(text.c_str(), dict);
  std::map<std::string, std::string> pairs;
  // Walks the dictionary's positions with first() and next() until size(). Copying into a std::map
  // makes the comparison independent of the dictionary's order.
  for (FXint pos = dict.first(); pos < dict.size(); pos = dict.next(pos)) pairs[dict.key(pos)] = dict.data(pos);
  return pairs;
}

class TranslateTest : public ::testing::Test {
protected:
  // The log goes into the test's own folder so readFile can inspect it. TearDown resets the path
  // with an empty string before dir is destroyed.
  void SetUp() override { setLogPath(dir.file("log.txt").c_str()); }
  void TearDown() override { setLogPath(""); }

  // Archive holding lang/NAME.txt with the given catalogue text.
  std::string archiveWith(const std::string& name, const std::string& catalogue) {
    writeFile(dir.file("pack/lang/" + name + ".txt"), catalogue);
    // An extra entry that is not under lang/, so load has to pick the catalogue by its name.
    writeFile(dir.file("pack/readme"), "not a catalogue");
    std::string path = dir.file(name + ".z");
    EXPECT_TRUE(archivetest::packFolder<FXArchiveCustom>(dir.file("pack"), path));
    // The staging folder is removed, so a second archiveWith in the same test packs only its own
    // catalogue. LoadReplacesTheCatalogue depends on this: otherwise en.txt would also end up in
    // the de archive.
    std::filesystem::remove_all(dir.file("pack"));
    return path;
  }

  TempDir dir;
};

// Covers #/; comment lines, a blank line, an empty translation (Fermer), a second Suivant pair
// that must not win, and a last pair cut off inside its translation. That leaves 3 pairs: Suivant,
// Annuler and Fermer.
const char* const englishCatalogue =
    "# Installeur, anglais\n"
    "msgid =\"Suivant\"\n"
    "msgstr=\"Next\"\n"
    "\n"
    "msgid =\"Annuler\"\n"
    "msgstr=\"Cancel\"\n"
    "; pas encore traduit\n"
    "msgid =\"Fermer\"\n"
    "msgstr=\"\"\n"
    "msgid =\"Suivant\"\n"
    "msgstr=\"Later\"\n"
    "msgid =\"Magasin inconnu\"\n"
    "msgstr=\"Unknown sh";

TEST_F(TranslateTest, CatalogueFromArchiveTranslatesThroughTheApplication) {
  std::string archive = archiveWith("en", englishCatalogue);
  FXTranslate* translator = new FXTranslate(application());
  ASSERT_TRUE(translator->load(archive.c_str(), "en"));
  FXTranslator* original = application()->getTranslator();
  application()->setTranslator(translator);
  const FXTranslator* tr = application()->getTranslator();

  EXPECT_STREQ(tr->tr("Installer", "Suivant"), "Next");       // the first translation stays
  EXPECT_STREQ(tr->tr(nullptr, "Annuler", "bouton"), "Cancel");
  const char* untranslated = "Fermer";
  // EXPECT_EQ compares pointers: for an empty translation, tr hands back the very message pointer
  // it was given.
  EXPECT_EQ(tr->tr(nullptr, untranslated), untranslated);     // empty translation
  EXPECT_STREQ(tr->tr(nullptr, "Magasin inconnu"), "Magasin inconnu");  // cut-off last pair
  EXPECT_STREQ(tr->tr(nullptr, "suivant"), "suivant");         // case-sensitive
  EXPECT_STREQ(tr->tr(nullptr, "Absent"), "Absent");
  // Fermer's empty translation still counts as a pair; the cut-off Magasin pair does not.
  EXPECT_EQ(translator->count(), 3);
  // The toolkit does not delete a translator it replaces: put its own back.
  application()->setTranslator(original);
  delete translator;
  // A successful load and lookup write nothing to the log.
  EXPECT_EQ(readFile(dir.file("log.txt")), "");
}

TEST_F(TranslateTest, LoadReplacesTheCatalogue) {
  FXTranslate translator(application());
  ASSERT_TRUE(translator.load(archiveWith("en", englishCatalogue).c_str(), "en"));
  // Bare quoted pairs, with no msgid/msgstr keys, load as well.
  ASSERT_TRUE(translator.load(archiveWith("de", "\"Annuler\" \"Abbrechen\"").c_str(), "de"));
  EXPECT_STREQ(translator.tr(nullptr, "Annuler"), "Abbrechen");
  EXPECT_STREQ(translator.tr(nullptr, "Suivant"), "Suivant");
  // Only the German pair remains, so the English catalogue was dropped and not merged.
  EXPECT_EQ(translator.count(), 1);

  // An empty entry loads an empty catalogue.
  ASSERT_TRUE(translator.load(archiveWith("vide", "").c_str(), "vide"));
  EXPECT_EQ(translator.count(), 0);
}

TEST_F(TranslateTest, LoadFailures) {
  FXTranslate translator(application());
  std::string archive = archiveWith("en", englishCatalogue);

  // A missing file and a file that is no archive both fail without writing anything to the log.
  EXPECT_FALSE(translator.load(dir.file("absent.z").c_str(), "en"));
  writeFile(dir.file("other.z"), "this is no archive at all");
  EXPECT_FALSE(translator.load(dir.file("other.z").c_str(), "en"));
  EXPECT_EQ(readFile(dir.file("log.txt")), "");

  // The reason goes to the log only, never to the console.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The archive holds only lang/en.txt, so "fr" finds no catalogue.
  EXPECT_FALSE(translator.load(archive.c_str(), "fr"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The reason is logged as an indented line of its own.
  EXPECT_NE(readFile(dir.file("log.txt")).find("\n  FXTranslate::load : fichier inaccessible\n"), std::string::npos);
  EXPECT_EQ(translator.count(), 0);
}

struct CatalogueCase {
  const char* name;
  const char* text;
  std::map<std::string, std::string> pairs;
};

std::ostream& operator<<(std::ostream& out, const CatalogueCase& c) {
  return out << c.name;
}

class CatalogueParse : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueParse, Pairs) {
  EXPECT_EQ(pairsOf(GetParam().text), GetParam().pairs);
}

// A comment marker counts only where a pair would start, so # after "a" is skipped and "b" becomes
// its translation. Text outside quotes is ignored, and a backslash escapes nothing. An empty
// message drops its pair together with its translation, the first translation of a message wins,
// and a last pair cut anywhere is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueParse,
    ::testing::Values(
        CatalogueCase{"template_pair", "msgid =\"Oui\"\nmsgstr=\"Yes\"\n", {{"Oui", "Yes"}}},
        CatalogueCase{"bare_pairs", "\"a\"\"b\"\t\"c\"\n\n\"d\"", {{"a", "b"}, {"c", "d"}}},
        CatalogueCase{"comments_where_a_pair_starts",
                      "# \"x\" \"y\"\n; \"z\" \"w\"\n\"a\" # stray \"b\"",
                      {{"a", "b"}}},
        CatalogueCase{"stray_text_ignored", "junk \"a\" more junk = \"b\" tail", {{"a", "b"}}},
        CatalogueCase{"no_escape", "\"say \\\"\" \"hi\"", {{"say \\", " "}}},
        CatalogueCase{"empty_message_skipped", "\"\" \"x\" \"a\" \"b\"", {{"a", "b"}}},
        CatalogueCase{"empty_translation_kept", "\"a\" \"\"", {{"a", ""}}},
        CatalogueCase{"first_translation_wins", "\"a\" \"1\" \"a\" \"2\"", {{"a", "1"}}},
        CatalogueCase{"cut_in_translation", "\"a\" \"1\" \"b\" \"2", {{"a", "1"}}},
        CatalogueCase{"cut_between", "\"a\" \"1\" \"b\" ", {{"a", "1"}}},
        CatalogueCase{"cut_in_message", "\"a\" \"1\" \"b", {{"a", "1"}}},
        CatalogueCase{"multi_line_strings", "\"a\nb\" \"c\nd\"", {{"a\nb", "c\nd"}}},
        CatalogueCase{"utf8", "\"Fermer l'installeur\" \"Schließen\"", {{"Fermer l'installeur", "Schließen"}}}));

class ExtractTest : public TranslateTest {
protected:
  // Runs extract over dir/src with the pattern, writes template.po and returns its text. The
  // default pattern, *.cpp, keeps other files out.
  std::string extracted(const std::string& pattern = "*.cpp") {
    std::string out = dir.file("template.po");
    EXPECT_TRUE(FXTranslate::extract(dir.file("src").c_str(), pattern.c_str(), out.c_str()));
    return readFile(out);
  }
};

TEST_F(ExtractTest, EachTextOnceFilesBeforeSubFolders) {
  writeFile(dir.file("src/b.cpp"),
            "setText(tr(\"Suivant\"));\n"
            "new FXButton(this, tr (\"Annuler\"), tr(\"Annuler\"));\n"
            "label(tr( \"Deux\" ), tr(\"Trois\"));\n");
  writeFile(dir.file("src/a.cpp"),
            "// tr(x) \"after a parenthesis\" is no call\n"
            "msg = tr(\"Fermer\");\n");
  writeFile(dir.file("src/zsub/c.cpp"), "tr(\"Suivant\"); tr(\"Dans un dossier\");\n");
  writeFile(dir.file("src/zsub/deeper/d.cpp"), "x = tr(\n\"not on the same line\");\ntr(\"Profond\")\n");
  writeFile(dir.file("src/asub/e.cpp"), "tr(\"Premier dossier\")");
  writeFile(dir.file("src/notes.txt"), "tr(\"Pas un source\")\n");
  writeFile(dir.file("src/.hidden/f.cpp"), "tr(\"Cache\")\n");
  writeFile(dir.file("src/open.cpp"), "tr(\"never closed\n");

  // The files of a folder come in name order before its subfolders (a.cpp, b.cpp, open.cpp, then
  // asub, then zsub and its deeper). Each text appears once, at its first place. notes.txt fails
  // the pattern, and the hidden folder is skipped. A string on the line after tr( is not taken,
  // and the unclosed one in open.cpp adds nothing.
  EXPECT_EQ(extracted(),
            "msgid =\"Fermer\"\nmsgstr=\"\"\n"
            "msgid =\"Suivant\"\nmsgstr=\"\"\n"
            "msgid =\"Annuler\"\nmsgstr=\"\"\n"
            "msgid =\"Deux\"\nmsgstr=\"\"\n"
            "msgid =\"Trois\"\nmsgstr=\"\"\n"
            "msgid =\"Premier dossier\"\nmsgstr=\"\"\n"
            "msgid =\"Dans un dossier\"\nmsgstr=\"\"\n"
            "msgid =\"Profond\"\nmsgstr=\"\"\n");
}

TEST_F(ExtractTest, LongLinesDoNotEndTheScan) {
  // A 5000-character line placed before a call: the text at its end and those on later lines must
  // still be found.
  std::string longLine(5000, 'x');
  writeFile(dir.file("src/long.cpp"),
            "tr(\"Avant\");\n" + longLine + " tr(\"Au bout\");\n" + "tr(\"Apres\");\n");
  EXPECT_EQ(extracted(),
            "msgid =\"Avant\"\nmsgstr=\"\"\n"
            "msgid =\"Au bout\"\nmsgstr=\"\"\n"
            "msgid =\"Apres\"\nmsgstr=\"\"\n");
}

TEST_F(ExtractTest, FolderLinkedBackIsWalkedOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "folder links need rights a Windows user does not have by default";
#endif
  writeFile(dir.file("src/a.cpp"), "tr(\"Un\")\n");
  writeFile(dir.file("src/sub/b.cpp"), "tr(\"Deux\")\n");
  // src/sub/up links back to src. The expected output lists each text once, so the walk neither
  // loops nor enters src a second time.
  std::filesystem::create_directory_symlink("..", dir.file("src/sub/up"));
  EXPECT_EQ(extracted(), "msgid =\"Un\"\nmsgstr=\"\"\nmsgid =\"Deux\"\nmsgstr=\"\"\n");
}

TEST_F(ExtractTest, PartlyFilledTemplateLoadsAsCatalogue) {
  writeFile(dir.file("src/a.cpp"), "tr(\"Un\"); tr(\"Deux\"); tr(\"Trois\");\n");
  std::string text = extracted();
  EXPECT_EQ(pairsOf(text), (std::map<std::string, std::string>{{"Un", ""}, {"Deux", ""}, {"Trois", ""}}));
  // The translator fills in the last text only: the others stay untranslated
  // instead of taking the next message as their translation.
  text.replace(text.rfind("msgstr=\"\""), 9, "msgstr=\"Three\"");
  EXPECT_EQ(pairsOf(text), (std::map<std::string, std::string>{{"Un", ""}, {"Deux", ""}, {"Trois", "Three"}}));
}

TEST_F(ExtractTest, UnwritableOutputFails) {
  writeFile(dir.file("src/a.cpp"), "tr(\"Un\")\n");
  // The output's folder does not exist, so writing the template fails and extract returns false.
  EXPECT_FALSE(FXTranslate::extract(dir.file("src").c_str(), "*", dir.file("missing/template.po").c_str()));
}

// The command-line tool, end to end.
std::string run(const std::string& command, int& status) {
  std::string output;
  // Stderr is merged into the captured output, so a test sees every message the tool prints.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // When popen fails, status is left untouched, which is why callers preset it (to -1).
  if (!pipe) return output;
  char chunk[512];
  size_t n;
  while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0) output.append(chunk, n);
  // pclose returns the command's wait status, which is 0 only when the tool exited with 0.
  status = pclose(pipe);
  return output;
}

TEST_F(TranslateTest, CommandExtractsAndChecks) {
#ifdef _WIN32
  GTEST_SKIP() << "drives the tool through a POSIX shell's quoting";
#endif
  const std::string tool = std::string(SELVAR_BINARY_DIR) + "/bin/selvar-translate";
  writeFile(dir.file("src/a.cpp"), "tr(\"Suivant\"); tr(\"Annuler\");\n");
  std::filesystem::create_directory(dir.file("pack"));
  int status = -1;
  // Each path is single-quoted for the shell. A successful extract prints nothing.
  EXPECT_EQ(run(tool + " extract '" + dir.file("src") + "' '*.cpp' '" + dir.file("pack/en.txt") + "'", status), "");
  EXPECT_EQ(status, 0);
  std::string text = readFile(dir.file("pack/en.txt"));
  EXPECT_EQ(text, "msgid =\"Suivant\"\nmsgstr=\"\"\nmsgid =\"Annuler\"\nmsgstr=\"\"\n");

  text.replace(text.find("msgstr=\"\""), 9, "msgstr=\"Next\"");
  text.replace(text.find("msgstr=\"\""), 9, "msgstr=\"Cancel\"");
  writeFile(dir.file("pack/en.txt"), text);
  ASSERT_TRUE(archivetest::packFolder<FXArchiveCustom>(dir.file("pack"), dir.file("lang.z")));
  // check reports the catalogue entry's name and its pair count.
  EXPECT_EQ(run(tool + " check '" + dir.file("lang.z") + "' en", status), "en.txt: 2 pairs\n");
  EXPECT_EQ(status, 0);

  // No fr.txt exists in the archive, so check fails and names the catalogue it could not load.
  std::string missing = run(tool + " check '" + dir.file("lang.z") + "' fr", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(missing.find("cannot load the catalogue fr.txt"), std::string::npos) << missing;
  // A missing source folder and an unknown command both end with a non-zero status.
  run(tool + " extract '" + dir.file("nowhere") + "' '*' '" + dir.file("out.po") + "'", status);
  EXPECT_NE(status, 0);
  run(tool + " bogus", status);
  EXPECT_NE(status, 0);
}

}  // namespace
