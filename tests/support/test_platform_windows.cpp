// The Windows platform layer against the system itself: links read back
// through the shell's own link object, files named with accents.

#include "support/Platform.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "common/TempDir.h"
#include "support/HeldFolder.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

// Converts UTF-8 to UTF-16 in two calls. The first call returns the length including the
// terminating NUL, hence the n - 1 size. When it returns 0 or 1, the result is empty.
std::wstring wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], n);
  return out;
}

// Windows reports paths with backslashes, so expected values are converted before comparing.
std::wstring backslashes(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// Writes a one-byte file through a wide path, so accented names reach the file system as UTF-16.
void touch(const std::string& utf8Path) {
  std::ofstream(fs::path(wide(utf8Path)), std::ios::binary) << "x";
}

// What the shell reads back from a link file.
struct ReadLink {
  bool loaded = false;
  std::wstring path, description, icon;
  int iconIndex = -1;
};

// Reads a .lnk through the shell link COM object: it loads through IPersistFile, then asks for the
// target, description and icon. COM is uninitialised only when this call's CoInitializeEx
// succeeded, S_FALSE included, which keeps the calls balanced.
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
    // SLGP_RAWPATH returns the target as stored, without expanding environment strings. S_OK is
    // required because GetPath can also succeed with S_FALSE.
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

// The link lives outside the target folder, and the icon file is never created. The shell must
// read back the exact UTF-8 paths given, in wide form with backslashes.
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

// Folder names with an accent, blanks and an '&' check that these characters pass through
// writeShortcut.
INSTANTIATE_TEST_SUITE_P(Folders, WindowsShortcut,
                         ::testing::Values(FolderCase{"selvar_vendara"}, FolderCase{"Épicerie Dupont"},
                                           FolderCase{"Boulangerie Roux & fils"}));

// A link inside a folder that does not exist gives NotSaved, and writeShortcut does not create
// that folder.
TEST(WindowsShortcutFailure, MissingDesktopIsNotSaved) {
  TempDir dir;
  std::string target = dir.file("install_selvar.exe");
  touch(target);
  EXPECT_EQ(writeShortcut(dir.file("absent/Logiciel Selvar.lnk").c_str(), target.c_str(), "Logiciel Selvar",
                          dir.file("selvar.ico").c_str(), 0),
            ShortcutStatus::NotSaved);
  EXPECT_FALSE(fs::exists(dir.file("absent")));
}

// The trailing byte starts a UTF-8 sequence that never ends, so the target cannot be converted.
// The result is NotBuilt, and no link file appears.
TEST(WindowsShortcutFailure, MalformedUtf8IsNotBuilt) {
  TempDir dir;
  FXString target = (dir.file("install_selvar.exe") + "\xC3").c_str();
  EXPECT_EQ(writeShortcut(dir.file("Logiciel Selvar.lnk").c_str(), target, "Logiciel Selvar",
                          dir.file("selvar.ico").c_str(), 0),
            ShortcutStatus::NotBuilt);
  EXPECT_FALSE(fs::exists(dir.file("Logiciel Selvar.lnk")));
}

// deleteOneFile returns true only for a file that exists. A second call on the same name fails,
// and so does a call on a folder, which is left in place.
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

// desktopDirectory must contain forward slashes only, with find returning -1 for a backslash, and
// must name an existing folder.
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
    // localtime_s is the run-time's own conversion of the same second. tm_year counts from 1900
    // and tm_mon from 0.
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

// Thread entry for startThread. It adds 7, so the test can tell the entry ran once.
void addSeven(void* counter) {
  static_cast<std::atomic<int>*>(counter)->fetch_add(7);
}

TEST(WindowsThreads, JoinWaitsForTheEntryToEnd) {
  std::atomic<int> counter(0);
  FXThreadID thread = 0;
  ASSERT_TRUE(startThread(&addSeven, &counter, 256 * 1024, thread));
  ASSERT_NE(thread, FXThreadID(0));
  // joinThread returns only after the entry has ended, so the counter already holds 7. Joining the
  // id 0 fails.
  EXPECT_TRUE(joinThread(thread));
  EXPECT_EQ(counter.load(), 7);
  EXPECT_FALSE(joinThread(FXThreadID(0)));
}

// startSockets must succeed when called twice, and a TCP socket can be made afterwards.
TEST(WindowsSockets, StartedOnceThenUsable) {
  ASSERT_TRUE(startSockets());
  ASSERT_TRUE(startSockets());
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_NE(s, INVALID_SOCKET);
  if (s != INVALID_SOCKET) closesocket(s);
}

// ---- held folders ----

void writeText(const std::string& utf8Path, const std::string& text) {
  // Parent folders are made first, so a file can be written at any depth.
  fs::create_directories(fs::path(wide(utf8Path)).parent_path());
  std::ofstream(fs::path(wide(utf8Path)), std::ios::binary) << text;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readText(const std::string& utf8Path) {
  std::ifstream in(fs::path(wide(utf8Path)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Wine keeps no access lists of its own (it turns them into the file's
// POSIX mode and back, so only what a mode can say survives), and looks a
// name up below a folder's handle by the path the handle was opened with.
bool underWine() {
  // wine_get_version is exported by Wine's ntdll and not by the Windows one.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Everything is done by name inside held folders: listing, making, renaming
// from one held folder to another (never over an entry), deleting.
TEST(WindowsHeldFolders, EntriesAreListedMadeRenamedAndDeletedInsideHeldFolders) {
  // openIn takes one name inside a held folder, so a path with a slash, "..", and a file are all
  // refused. Lookups ignore case, as "B" finding b shows.
  TempDir dir;
  const std::string top = dir.file("dossier");
  writeText(top + "/b/données.txt", "à l'installateur");
  fs::create_directories(fs::path(wide(top + "/b/sous")));
  HeldFolder parent;
  HeldFolder held;
  ASSERT_TRUE(parent.open(top.c_str()));
  ASSERT_TRUE(held.openIn(parent, "b"));
  EXPECT_FALSE(HeldFolder().openIn(parent, "b/sous"));
  EXPECT_FALSE(HeldFolder().openIn(parent, ".."));
  EXPECT_FALSE(HeldFolder().openIn(held, "données.txt"));
  EXPECT_EQ(EntryKind::Folder, entryKindAt(parent.get(), "B"));
  EXPECT_EQ(EntryKind::File, entryKindAt(held.get(), "données.txt"));
  EXPECT_EQ(EntryKind::Missing, entryKindAt(held.get(), "absent"));

  std::vector<FXString> names;
  ASSERT_TRUE(listFolderAt(held.get(), names));
  std::sort(names.begin(), names.end(), [](const FXString& a, const FXString& b) { return compare(a, b) < 0; });
  ASSERT_EQ(2u, names.size());
  EXPECT_EQ(FXString("données.txt"), names[0]);
  EXPECT_EQ(FXString("sous"), names[1]);

  EXPECT_TRUE(makeFolderAt(held.get(), "neuf"));
  EXPECT_FALSE(makeFolderAt(held.get(), "neuf"));
  // renameAt moves a file between held folders but will not replace an existing entry, here the
  // folder b.
  EXPECT_TRUE(renameAt(held.get(), "données.txt", parent.get(), "déplacé.txt"));
  EXPECT_FALSE(renameAt(parent.get(), "déplacé.txt", parent.get(), "b"));
  EXPECT_TRUE(copyModeAt(parent.get(), "déplacé.txt", parent.get(), "déplacé.txt"));
  EXPECT_TRUE(removeAt(held.get(), "sous"));
  EXPECT_TRUE(removeAt(held.get(), "neuf"));
  EXPECT_FALSE(removeAt(held.get(), "sous"));
  EXPECT_EQ("à l'installateur", readText(top + "/déplacé.txt"));
  EXPECT_TRUE(fs::is_empty(fs::path(wide(top + "/b"))));
  writeText(top + "/b/autre.txt", "x");
  // b is released before the removal is tried. removeAt still refuses because b is not empty, and
  // the file inside stays.
  held.close();
  EXPECT_FALSE(removeAt(parent.get(), "b"));  // not empty
  EXPECT_TRUE(fs::exists(fs::path(wide(top + "/b/autre.txt"))));
}

// Once a held folder is renamed and another takes its name, names are still
// looked up in the folder held. Not under Wine (see underWine).
TEST(WindowsHeldFolders, AHeldFolderRenamedIsStillTheOneUsed) {
  if (underWine()) GTEST_SKIP() << "Wine looks names up by the path a folder was opened with";
  TempDir dir;
  const std::string top = dir.file("dossier");
  writeText(top + "/b/données.txt", "à l'installateur");
  HeldFolder parent;
  HeldFolder held;
  ASSERT_TRUE(parent.open(top.c_str()));
  ASSERT_TRUE(held.openIn(parent, "b"));
  // b is renamed from outside while held, and a new b with a file of the same name takes its
  // place. The removal through held must hit the renamed folder and leave the new file alone.
  fs::rename(fs::path(wide(top + "/b")), fs::path(wide(top + "/b-ailleurs")));
  writeText(top + "/b/données.txt", "à un autre");
  EXPECT_TRUE(removeAt(held.get(), "données.txt"));
  EXPECT_EQ("à un autre", readText(top + "/b/données.txt"));
  EXPECT_FALSE(fs::exists(fs::path(wide(top + "/b-ailleurs/données.txt"))));
}

// A link (a reparse point) is never entered nor followed: deleting it
// deletes the link. Wine makes no reparse points of its own.
TEST(WindowsHeldFolders, ALinkIsNeitherEnteredNorFollowed) {
  TempDir dir;
  const std::string top = dir.file("dossier");
  writeText(dir.file("ailleurs/précieux.txt"), "à personne d'autre");
  fs::create_directories(fs::path(wide(top)));
  std::error_code error;
  // Where the system refuses to make a folder link, the test is skipped rather than failed.
  fs::create_directory_symlink(fs::path(wide(dir.file("ailleurs"))), fs::path(wide(top + "/lien")), error);
  if (error) GTEST_SKIP() << "this system makes no folder links here: " << error.message();
  HeldFolder parent;
  ASSERT_TRUE(parent.open(top.c_str()));
  // The link cannot be held as a folder and reports Other. Removing it leaves the file it points
  // to untouched.
  EXPECT_FALSE(HeldFolder().openIn(parent, "lien"));
  EXPECT_EQ(EntryKind::Other, entryKindAt(parent.get(), "lien"));
  EXPECT_TRUE(removeAt(parent.get(), "lien"));
  EXPECT_EQ("à personne d'autre", readText(dir.file("ailleurs/précieux.txt")));
}

// A folder made with the access list of an SDDL text.
bool folderWith(const std::string& path, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return false;
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
  const bool made = CreateDirectoryW(backslashes(wide(path)).c_str(), &attributes) != 0;
  LocalFree(descriptor);
  return made;
}

// The access list of a folder, in SDDL.
std::wstring accessList(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring text;
  if (GetNamedSecurityInfoW(backslashes(wide(path)).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS) {
    LPWSTR sddl = nullptr;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &sddl, nullptr)) {
      text = sddl;
      LocalFree(sddl);
    }
    LocalFree(descriptor);
  }
  return text;
}

// An SDDL access list and whether the folder counts as private. ownedPrivately and heldPrivately
// must give that answer, and writableByOthers its opposite.
struct AccessCase {
  const char* name;
  const wchar_t* sddl;
  bool owned;  // ownedPrivately and heldPrivately
};

std::ostream& operator<<(std::ostream& out, const AccessCase& c) {
  return out << c.name;
}

class WindowsAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(WindowsAccess, AFolderIsPrivateWhenNoOneElseMayWriteIt) {
  // Wine's modes grant no write to others, nor stand for a missing list.
  if (underWine() && !GetParam().owned) GTEST_SKIP() << "Wine keeps no access list that opens a folder to others";
  TempDir dir;
  const std::string folder = dir.file("dossier");
  ASSERT_TRUE(folderWith(folder, GetParam().sddl));
  EXPECT_EQ(GetParam().owned, ownedPrivately(folder.c_str())) << accessList(folder).c_str();
  EXPECT_EQ(!GetParam().owned, writableByOthers(folder.c_str()));
  HeldFolder held;
  ASSERT_TRUE(held.open(folder.c_str()));
  EXPECT_EQ(GetParam().owned, heldPrivately(held.get()));
}

// By case name: lists that give others only read and run, or open only what is made inside, count
// as private. Full access for everyone, the right to add files or change the list, and no list at
// all do not. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Lists, WindowsAccess, ::testing::Values(
    AccessCase{"owner_and_system", L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;SY)", true},
    AccessCase{"users_read_and_run", L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", true},
    AccessCase{"everyone_full", L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;WD)", false},
    AccessCase{"users_add_files", L"D:P(A;OICI;FA;;;OW)(A;;0x2;;;BU)", false},
    AccessCase{"users_change_the_list", L"D:P(A;OICI;FA;;;OW)(A;;WD;;;BU)", false},
    AccessCase{"only_children_open", L"D:P(A;OICI;FA;;;OW)(A;OICIIO;FA;;;WD)", true},
    AccessCase{"no_list", L"O:BA", false}),
    [](const auto& info) { return std::string(info.param.name); });

// makeInstallFolder refuses a folder that already exists. Neither the folder nor a folder made
// inside it may be writable by others. Outside Wine the exact list is also compared.
TEST(WindowsAccess, AnInstallationFolderGivesOthersReadAndRunOnly) {
  TempDir dir;
  const std::string folder = dir.file("selvar_vendara");
  ASSERT_TRUE(makeInstallFolder(folder.c_str()));
  EXPECT_FALSE(makeInstallFolder(folder.c_str()));
  EXPECT_FALSE(writableByOthers(folder.c_str())) << accessList(folder).c_str();
  fs::create_directory(fs::path(wide(folder + "/module")));
  EXPECT_FALSE(writableByOthers((folder + "/module").c_str())) << accessList(folder + "/module").c_str();
  if (underWine()) return;  // the list itself is not kept
  EXPECT_EQ(L"D:PAI(A;OICI;FA;;;OW)(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)", accessList(folder));
  // What is made inside inherits the list.
  EXPECT_NE(std::wstring::npos, accessList(folder + "/module").find(L"(A;OICIID;0x1200a9;;;BU)"))
      << accessList(folder + "/module").c_str();
}

}  // namespace
