// The Windows platform layer against the system itself: links read back
// through the shell's own link object, files named with accents.

#include "support/Platform.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "common/TempDir.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

std::wstring wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], n);
  return out;
}

std::wstring backslashes(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

void touch(const std::string& utf8Path) {
  std::ofstream(fs::path(wide(utf8Path)), std::ios::binary) << "x";
}

// What the shell reads back from a link file.
struct ReadLink {
  bool loaded = false;
  std::wstring path, description, icon;
  int iconIndex = -1;
};

ReadLink readLink(const std::string& linkFile) {
  ReadLink out;
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(backslashes(wide(linkFile)).c_str(), STGM_READ))) {
    wchar_t text[MAX_PATH] = {};
    out.loaded = true;
    if (link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK) out.path = text;
    if (SUCCEEDED(link->GetDescription(text, MAX_PATH))) out.description = text;
    int index = -1;
    if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &index))) {
      out.icon = text;
      out.iconIndex = index;
    }
  }
  if (file) file->Release();
  if (link) link->Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return out;
}

// Folder names a shop may well have.
struct FolderCase {
  const char* name;
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) {
  return out << c.name;
}

class WindowsShortcut : public ::testing::TestWithParam<FolderCase> {
protected:
  TempDir dir;
};

TEST_P(WindowsShortcut, ShellReadsBackTargetDescriptionAndIcon) {
  std::string folder = dir.file(GetParam().name);
  fs::create_directories(fs::path(wide(folder)));
  std::string target = folder + "/install_selvar.exe";
  touch(target);
  std::string link = dir.file("Logiciel Selvar.lnk");

  ASSERT_EQ(writeShortcut(link.c_str(), target.c_str(), "Logiciel Selvar", (folder + "/selvar.ico").c_str(), 0),
            ShortcutStatus::Written);

  ReadLink back = readLink(link);
  ASSERT_TRUE(back.loaded);
  EXPECT_EQ(back.path, backslashes(wide(target)));
  EXPECT_EQ(back.description, L"Logiciel Selvar");
  EXPECT_EQ(back.icon, backslashes(wide(folder + "/selvar.ico")));
  EXPECT_EQ(back.iconIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, WindowsShortcut,
                         ::testing::Values(FolderCase{"selvar_vendara"}, FolderCase{"Épicerie Dupont"},
                                           FolderCase{"Boulangerie Roux & fils"}));

TEST(WindowsShortcutFailure, MissingDesktopIsNotSaved) {
  TempDir dir;
  std::string target = dir.file("install_selvar.exe");
  touch(target);
  EXPECT_EQ(writeShortcut(dir.file("absent/Logiciel Selvar.lnk").c_str(), target.c_str(), "Logiciel Selvar",
                          dir.file("selvar.ico").c_str(), 0),
            ShortcutStatus::NotSaved);
  EXPECT_FALSE(fs::exists(dir.file("absent")));
}

TEST(WindowsShortcutFailure, MalformedUtf8IsNotBuilt) {
  TempDir dir;
  FXString target = (dir.file("install_selvar.exe") + "\xC3").c_str();
  EXPECT_EQ(writeShortcut(dir.file("Logiciel Selvar.lnk").c_str(), target, "Logiciel Selvar",
                          dir.file("selvar.ico").c_str(), 0),
            ShortcutStatus::NotBuilt);
  EXPECT_FALSE(fs::exists(dir.file("Logiciel Selvar.lnk")));
}

TEST(WindowsFiles, DeletesAccentedFileOnceAndLeavesFolders) {
  TempDir dir;
  std::string file = dir.file("paquet-été.zip");
  touch(file);
  ASSERT_TRUE(fs::exists(fs::path(wide(file))));

  EXPECT_TRUE(deleteOneFile(file.c_str()));
  EXPECT_FALSE(fs::exists(fs::path(wide(file))));
  EXPECT_FALSE(deleteOneFile(file.c_str()));

  std::string folder = dir.file("données");
  fs::create_directory(fs::path(wide(folder)));
  EXPECT_FALSE(deleteOneFile(folder.c_str()));
  EXPECT_TRUE(fs::is_directory(fs::path(wide(folder))));
}

TEST(WindowsFolders, DefaultInstallationFolderAndDesktop) {
  EXPECT_EQ(defaultInstallFolder(), "c:/selvar_vendara/");
  FXString desktop = desktopDirectory();
  ASSERT_FALSE(desktop.empty());
  EXPECT_EQ(desktop.find('\\'), -1) << desktop.text();
  EXPECT_TRUE(fs::is_directory(fs::path(wide(desktop.text())))) << desktop.text();
}

TEST(WindowsClock, LocalTimeMatchesTheRuntimeClock) {
  // Read between two readings of the C run-time clock; retried when a second
  // boundary falls between them.
  for (int attempt = 0; attempt < 5; attempt++) {
    time_t before = time(nullptr);
    LocalTime now = localTime();
    time_t after = time(nullptr);
    if (before != after) continue;
    struct tm expected;
    ASSERT_EQ(localtime_s(&expected, &before), 0);
    EXPECT_EQ(now.year, expected.tm_year + 1900);
    EXPECT_EQ(now.month, expected.tm_mon + 1);
    EXPECT_EQ(now.day, expected.tm_mday);
    EXPECT_EQ(now.hour, expected.tm_hour);
    EXPECT_EQ(now.minute, expected.tm_min);
    EXPECT_EQ(now.second, expected.tm_sec);
    return;
  }
  FAIL() << "the clock never held still for a reading";
}

void addSeven(void* counter) {
  static_cast<std::atomic<int>*>(counter)->fetch_add(7);
}

TEST(WindowsThreads, JoinWaitsForTheEntryToEnd) {
  std::atomic<int> counter(0);
  FXThreadID thread = 0;
  ASSERT_TRUE(startThread(&addSeven, &counter, 256 * 1024, thread));
  ASSERT_NE(thread, FXThreadID(0));
  EXPECT_TRUE(joinThread(thread));
  EXPECT_EQ(counter.load(), 7);
  EXPECT_FALSE(joinThread(FXThreadID(0)));
}

TEST(WindowsSockets, StartedOnceThenUsable) {
  ASSERT_TRUE(startSockets());
  ASSERT_TRUE(startSockets());
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_NE(s, INVALID_SOCKET);
  if (s != INVALID_SOCKET) closesocket(s);
}

}  // namespace
