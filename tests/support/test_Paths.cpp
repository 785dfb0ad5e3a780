/*
 * Tests initPaths, which fills the shared globals programFolder and desktopFolder from argv[0] and
 * HOME and sets the locale. It also tests sleepMs and installFolderPath. The fixture points HOME
 * at a fresh temporary folder and restores HOME and both globals afterwards, because initPaths
 * overwrites state that other tests read. The parameterised suites show the rules: the desktop is
 * "Bureau", then "Desktop", else the home folder itself. The program folder is argv[0]'s folder
 * with slashes, where "./" is resolved against the working folder.
 */
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"
#include "common/Wait.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

// Points HOME at a fresh folder and puts HOME and both folders back afterwards.
class PathsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("HOME");
    // Remembering whether HOME existed lets TearDown unset it, instead of setting it to an empty
    // string.
    hadHome = old != nullptr;
    if (old) oldHome = old;
    // Saved before any test calls initPaths, which overwrites both globals.
    savedProgram = programFolder;
    savedDesktop = desktopFolder;
    setHome(dir.path());
  }
  void TearDown() override {
    if (hadHome) setenv("HOME", oldHome.c_str(), 1);
    else unsetenv("HOME");
    programFolder = savedProgram;
    desktopFolder = savedDesktop;
  }
  void setHome(const std::string& home) { setenv("HOME", home.c_str(), 1); }
  void runWith(const char* program) {
    // The vector ends with nullptr, as the argv that main receives does.
    const char* argv[] = {program, nullptr};
    initPaths(argv);
  }

  TempDir dir;
  bool hadHome = false;
  std::string oldHome;
  FXString savedProgram, savedDesktop;
};

// Used to expand the "@" marker in the expected program folders.
std::string cwd() { return fs::current_path().string(); }

struct DesktopCase {
  std::vector<std::string> folders;  // made below the home folder
  std::vector<std::string> files;    // plain files below the home folder
  std::string expected;              // below the home folder; empty for the home folder itself
};

std::ostream& operator<<(std::ostream& os, const DesktopCase& c) {
  os << "folders:";
  for (const auto& f : c.folders) os << ' ' << f;
  os << " files:";
  for (const auto& f : c.files) os << ' ' << f;
  return os << " -> '" << c.expected << "'";
}

class DesktopChoice : public PathsTest, public ::testing::WithParamInterface<DesktopCase> {};

}  // namespace

TEST_P(DesktopChoice, PicksFirstExistingFolder) {
  const DesktopCase& c = GetParam();
  for (const auto& f : c.folders) fs::create_directory(dir.file(f));
  // Plain files named like the candidate folders must not count: only directories qualify.
  for (const auto& f : c.files) std::ofstream(dir.file(f)) << "x";
  runWith("/opt/selvar/install_selvar");
  // An empty expectation means the home folder itself, for example when neither candidate folder
  // exists.
  std::string expected = c.expected.empty() ? dir.path() : dir.file(c.expected);
  EXPECT_EQ(expected, desktopFolder.text());
}

// When both folders exist, "Bureau" wins. A file called "Bureau" is skipped in favour of the
// "Desktop" folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopChoice,
    ::testing::Values(DesktopCase{{"Bureau", "Desktop"}, {}, "Bureau"},
                      DesktopCase{{"Desktop"}, {}, "Desktop"},
                      DesktopCase{{"Bureau"}, {}, "Bureau"},
                      DesktopCase{{}, {}, ""},
                      DesktopCase{{"Desktop"}, {"Bureau"}, "Desktop"},
                      DesktopCase{{}, {"Bureau", "Desktop"}, ""}));

TEST_F(PathsTest, HomeWithBackslashesUsesSlashes) {
  fs::create_directories(dir.file("a/b/Desktop"));
  // HOME is spelled with backslashes. The desktop found must still come back as dir/a/b/Desktop
  // with forward slashes.
  setHome(dir.path() + "\\a\\b");
  runWith("x");
  EXPECT_EQ(dir.file("a/b/Desktop"), desktopFolder.text());
}

namespace {

struct ProgramCase {
  const char* argv0;     // null: no argument vector at all
  std::string expected;  // "@" at the start stands for the working folder
};

std::ostream& operator<<(std::ostream& os, const ProgramCase& c) {
  return os << "'" << (c.argv0 ? c.argv0 : "(null)") << "' -> '" << c.expected << "'";
}

class ProgramFolder : public PathsTest, public ::testing::WithParamInterface<ProgramCase> {};

}  // namespace

TEST_P(ProgramFolder, FromFirstArgument) {
  const ProgramCase& c = GetParam();
  if (c.argv0) {
    runWith(c.argv0);
  } else {
    // No argument vector at all is expected to give the working folder, just as an empty argv[0]
    // does.
    initPaths(nullptr);
  }
  std::string expected = c.expected;
  // For example "@/bin" becomes the current path followed by "/bin".
  if (!expected.empty() && expected[0] == '@') expected.replace(0, 1, cwd());
  EXPECT_EQ(expected, programFolder.text());
}

// Only a leading "./" or ".\" is resolved. "../bin" stays relative, while a bare name or a program
// at the root gives an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramFolder,
    ::testing::Values(ProgramCase{"/opt/selvar/install_selvar", "/opt/selvar"},
                      ProgramCase{"c:\\selvar vendara\\install_selvar.exe", "c:/selvar vendara"},
                      ProgramCase{"install_selvar", ""},
                      ProgramCase{"./install_selvar", "@"},
                      ProgramCase{"./bin/install_selvar", "@/bin"},
                      ProgramCase{".\\bin\\install_selvar", "@/bin"},
                      ProgramCase{"../bin/install_selvar", "../bin"},
                      ProgramCase{"/install_selvar", ""},
                      ProgramCase{"", "@"},
                      ProgramCase{nullptr, "@"}));

TEST_F(PathsTest, NumbersKeepDotWhateverTheEnvironment) {
  // Setting LC_ALL shows what initPaths takes from the environment: the character type follows it,
  // while numbers must stay "C".
  setenv("LC_ALL", "C.UTF-8", 1);
  runWith("x");
  // The locales are read before being restored, since the assertions below run after the reset.
  std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  char text[32];
  // "%.1f" writes "2.5" only while LC_NUMERIC uses a dot.
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  // Restored before the checks, so a failing check cannot leave this locale to later tests.
  std::setlocale(LC_ALL, "C");
  unsetenv("LC_ALL");
  EXPECT_EQ("C.UTF-8", ctype);
  EXPECT_EQ("C", numeric);
  EXPECT_STREQ("2.5", text);
}

TEST(Paths, SleepWaitsTheGivenTimeAndReturns) {
  // Whatever the machine's load, the sleep lasts at least its time and ends:
  // a sleep counting seconds instead of milliseconds misses the time limit.
  struct Outcome {
    std::atomic<bool> done{false};
    std::chrono::steady_clock::duration slept{};
  };
  // Shared ownership keeps the outcome alive for the thread even if the test gives up and detaches
  // it.
  auto outcome = std::make_shared<Outcome>();
  std::thread sleeper([outcome] {
    auto start = std::chrono::steady_clock::now();
    sleepMs(30);
    outcome->slept = std::chrono::steady_clock::now() - start;
    outcome->done = true;
  });
  // Waits at most 20000 ms. A sleep counting seconds would take 30 s and miss this limit.
  bool ended = waitUntil([&] { return outcome->done.load(); }, 20000);
  if (!ended) {
    sleeper.detach();  // it owns its share of the outcome
    FAIL() << "sleepMs(30) still sleeping after 20 s";
  }
  sleeper.join();
  // Only a lower bound is checked, so a loaded machine that oversleeps does not fail the test.
  EXPECT_GE(outcome->slept, std::chrono::milliseconds(30));
}

namespace {

struct FolderCase {
  const char* given;
  const char* path;
};

std::ostream& operator<<(std::ostream& os, const FolderCase& c) { return os << "'" << c.given << "'"; }

class InstallFolderPath : public ::testing::TestWithParam<FolderCase> {};

}  // namespace

// One spelling whatever the caller typed: every step appends names to it.
TEST_P(InstallFolderPath, OneSpelling) {
  // Surrounding spaces are trimmed, backslashes become slashes, repeated trailing slashes
  // collapse, and exactly one trailing slash is added. Blank input gives "".
  EXPECT_EQ(std::string(installFolderPath(GetParam().given).text()), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InstallFolderPath,
    ::testing::Values(FolderCase{"/x/boutique", "/x/boutique/"}, FolderCase{"/x/boutique/", "/x/boutique/"},
                      FolderCase{"  /x/boutique//  ", "/x/boutique/"},
                      FolderCase{"c:\\selvar_vendara\\", "c:/selvar_vendara/"},
                      FolderCase{"c:\\selvar vendara", "c:/selvar vendara/"}, FolderCase{"c:\\", "c:/"},
                      FolderCase{"/", "/"}, FolderCase{"//", "/"}, FolderCase{"", ""}, FolderCase{"   ", ""}));
