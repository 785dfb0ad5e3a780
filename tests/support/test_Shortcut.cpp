/*
 * Tests createShortcutOn, which puts a ".lnk" link and a ".desktop" launcher named after the
 * description into a desktop folder. Each parameterised test installs a small shell script as the
 * program, under a folder name with spaces, quotes, shell characters or non-ASCII text. It then
 * checks the link with lnkinfo, or starts the launcher with gio and waits for the script to record
 * its start path. These tests skip when their tool is absent. Other tests check the Exec and Icon
 * quoting, replacing an earlier shortcut, and the failure statuses.
 */
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/TempDir.h"
#include "common/Wait.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

// Looks only in these three folders, not along PATH.
bool haveTool(const char* name) {
  for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
    if (::access((std::string(folder) + name).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a program without a shell and returns its standard output and status.
std::string run(const std::vector<std::string>& args, int& status) {
  // The child sends its standard output into the pipe and closes both ends, so the parent sees
  // end-of-file once the child exits.
  int out[2];
  if (::pipe(out) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // All output is read before waitpid, so a child that writes more than the pipe holds cannot
  // block forever.
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, &status, 0);
  return text;
}

// A desktop and an installation folder named by the test.
class ShortcutTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    fs::create_directory(dir.file("Bureau"));
    desktop = dir.file("Bureau").c_str();
  }

  // An installed program that records the path it was started as; the
  // record appears whole, by renaming, so its presence means it is written.
  std::string install(const std::string& name) {
    std::string folder = dir.file(name);
    fs::create_directories(folder);
    // $0 is the path the program was started as, so the record shows exactly what the launcher
    // ran.
    std::ofstream(folder + "/install_selvar")
        << "#!/bin/sh\nprintf '%s' \"$0\" > '" << dir.file("started.part") << "' && mv '"
        << dir.file("started.part") << "' '" << dir.file("started") << "'\n";
    // Gives the owner execute permission, which the launcher needs in order to run the script.
    fs::permissions(folder + "/install_selvar", fs::perms::owner_all);
    return folder;
  }
  // Both file names come from the description "Logiciel Selvar".
  std::string link() const { return dir.file("Bureau/Logiciel Selvar.lnk"); }
  std::string launcher() const { return dir.file("Bureau/Logiciel Selvar.desktop"); }

  TempDir dir;
  FXString desktop;
};

// Spaces, quotes, shell metacharacters, a backslash, non-ASCII text, and leading and trailing
// spaces.
const std::vector<std::string> folderNames = {
    "selvar_vendara", "dossier été", "l'atelier \"Noël\"", "prix $HOME `id` a\\b", "日本 €", "  espaces  "};

}  // namespace

TEST_P(ShortcutTest, LnkinfoReadsTargetDescriptionAndIcon) {
  if (!haveTool("lnkinfo")) GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
  std::string folder = install(GetParam());
  ASSERT_EQ(ShortcutStatus::Written, createShortcutOn(desktop, folder.c_str(), "install_selvar", "Logiciel Selvar"));

  int status = -1;
  std::string report = run({"lnkinfo", link()}, status);
  ASSERT_EQ(0, status) << report;
  auto fields = lnkinfoFields(report);
  // lnkinfo must report the target as the folder plus "/install_selvar", and the icon as
  // "selvar.ico" in the same folder.
  EXPECT_EQ(folder + "/install_selvar", fields["Local path"]) << report;
  EXPECT_EQ("Logiciel Selvar", fields["Description"]) << report;
  EXPECT_EQ(folder + "/selvar.ico", fields["Icon location"]) << report;
  EXPECT_EQ("0", fields["Icon index"]) << report;
}

TEST_P(ShortcutTest, LauncherStartsTheTarget) {
  if (!haveTool("gio")) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  std::string folder = install(GetParam());
  ASSERT_EQ(ShortcutStatus::Written, createShortcutOn(desktop, folder.c_str(), "install_selvar", "Logiciel Selvar"));

  struct stat st;
  ASSERT_EQ(0, ::stat(launcher().c_str(), &st));
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  std::string entry = readFile(launcher());
  // Position 0 means the group header is the file's very first line.
  EXPECT_EQ(0u, entry.find("[Desktop Entry]\n")) << entry;
  EXPECT_NE(std::string::npos, entry.find("\nType=Application\n")) << entry;
  EXPECT_NE(std::string::npos, entry.find("\nName=Logiciel Selvar\n")) << entry;

  int status = -1;
  // gio returns once the program has started. The script's record is awaited separately, up to
  // 10000 ms.
  run({"gio", "launch", launcher()}, status);
  ASSERT_EQ(0, status) << entry;
  // The launched program runs on its own.
  ASSERT_TRUE(waitUntil([&] { return fs::exists(dir.file("started")); }, 10000)) << entry;
  EXPECT_EQ(folder + "/install_selvar", readFile(dir.file("started"))) << entry;
}

INSTANTIATE_TEST_SUITE_P(Shortcut, ShortcutTest, ::testing::ValuesIn(folderNames));

TEST_F(ShortcutTest, LauncherQuotesEveryReservedCharacter) {
  ASSERT_EQ(ShortcutStatus::Written,
            createShortcutOn(desktop, "/opt/a b/\"q\"/$v/`c`/x\\y/50%", "prog", "Logiciel Selvar"));
  std::string entry = readFile(launcher());
  EXPECT_NE(std::string::npos,
            entry.find("\nExec=\"/opt/a b/\\\\\"q\\\\\"/\\\\$v/\\\\`c\\\\`/x\\\\\\\\y/50%%/prog\"\n"))
      << entry;
  // Icon is not quoted: only its backslash is doubled, and "%" stays single.
  EXPECT_NE(std::string::npos, entry.find("\nIcon=/opt/a b/\"q\"/$v/`c`/x\\\\y/50%/selvar.ico\n")) << entry;
}

TEST_F(ShortcutTest, ReplacesAnEarlierShortcut) {
  ASSERT_EQ(ShortcutStatus::Written, createShortcutOn(desktop, "/opt/first", "prog", "Logiciel Selvar"));
  ASSERT_EQ(ShortcutStatus::Written, createShortcutOn(desktop, "/opt/second", "prog", "Logiciel Selvar"));
  std::string entry = readFile(launcher());
  // The second call rewrites the launcher, leaving no trace of the first target.
  EXPECT_EQ(std::string::npos, entry.find("first")) << entry;
  EXPECT_NE(std::string::npos, entry.find("Exec=\"/opt/second/prog\"")) << entry;
}

TEST_F(ShortcutTest, MissingDesktopFails) {
  EXPECT_EQ(ShortcutStatus::NotSaved,
            createShortcutOn(dir.file("absent").c_str(), "/opt/selvar", "prog", "Logiciel Selvar"));
  // A missing desktop folder is not created.
  EXPECT_FALSE(fs::exists(dir.file("absent")));
}

TEST_F(ShortcutTest, UnwritableLauncherRemovesTheLink) {
  // A folder occupying the launcher's name makes writing the launcher fail. The link already
  // written must then be deleted.
  fs::create_directory(launcher());
  EXPECT_EQ(ShortcutStatus::NotSaved, createShortcutOn(desktop, "/opt/selvar", "prog", "Logiciel Selvar"));
  EXPECT_FALSE(fs::exists(link()));
}

TEST_F(ShortcutTest, UnencodablePathFailsBeforeWriting) {
  // Bytes that are not UTF-8 fail with NotBuilt before anything reaches the desktop folder.
  EXPECT_EQ(ShortcutStatus::NotBuilt, createShortcutOn(desktop, "/opt/\xff\xfe", "prog", "Logiciel Selvar"));
  EXPECT_TRUE(fs::is_empty(dir.file("Bureau")));
}
