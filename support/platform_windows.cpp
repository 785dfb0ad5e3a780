// Windows: the shortcut goes through the shell's own link object, and every
// path crosses to the system as UTF-16 so that accented names survive.

#include "support/OwnNames.h"
#include "support/Platform.h"

#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <process.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <sddl.h>
#include <aclapi.h>
#include <winhttp.h>
#include <winternl.h>

#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

using namespace FX;

namespace {

// UTF-8 to UTF-16 with "\\" separators; false on a malformed sequence.
bool toWide(const FXString& text, std::wstring& out, bool nativeSeparators) {
  out.clear();
  if (text.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.text(), text.length(), nullptr, 0);
  if (n <= 0) return false;
  out.resize(n);
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.text(), text.length(), &out[0], n) != n) return false;
  if (nativeSeparators) {
    for (wchar_t& c : out)
      if (c == L'/') c = L'\\';
  }
  return true;
}

// UTF-16 to UTF-8 with "/" separators.
FXString fromWide(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return FXString();
  std::string bytes(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], n, nullptr, nullptr);
  FXString out(bytes.c_str());
  out.substitute('\\', '/');
  return out;
}

// COM for the calling thread, for as long as the object lives.
class ComScope {
public:
  ComScope() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // A thread already in another apartment model keeps it, and owes no release.
    if (SUCCEEDED(result)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool usable() const { return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE; }

private:
  HRESULT result;
};

template <class T>
void release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

FXString defaultInstallFolder() {
  return "c:/selvar_vendara/";
}

SystemError lastSystemError() {
  const DWORD code = GetLastError();
  std::string text = std::error_code(static_cast<int>(code), std::system_category()).message();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return SystemError{code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL, FXString(text.c_str())};
}

bool deleteOneFile(const FXString& path) {
  std::wstring wide;
  return toWide(path, wide, true) && !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

FXival readAt(FXInputHandle file, FXlong offset, void* data, FXival n) {
  FXival done = 0;
  while (done < n) {
    // A synchronous read at the offset the OVERLAPPED names; the handle's own
    // position moves too, which no caller relies on.
    OVERLAPPED at = {};
    FXulong where = static_cast<FXulong>(offset + done);
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    FXival want = n - done;
    DWORD piece = want > 0x40000000 ? 0x40000000 : static_cast<DWORD>(want);
    DWORD got = 0;
    if (!ReadFile(file, static_cast<char*>(data) + done, piece, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

FXint processorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<FXint>(info.dwNumberOfProcessors) : 1;
}

// A UTF-8 text has at least as many bytes as UTF-16 units: within the bytes, within the characters.
FXint longestPath() {
  return MAX_PATH - 1;
}

bool freeDiskSpace(const FXString& folder, FXulong& bytes) {
  std::wstring wide;
  ULARGE_INTEGER available;
  // The bytes available to the caller: quotas and reserved space left out.
  if (!toWide(folder, wide, true) || wide.empty() || !GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr))
    return false;
  bytes = static_cast<FXulong>(available.QuadPart);
  return true;
}

ShortcutStatus writeShortcut(const FXString& linkFile, const FXString& target,
                             const FXString& description, const FXString& iconFile,
                             FXint iconIndex) {
  std::wstring link16, target16, description16, icon16;
  if (target.empty() || !toWide(linkFile, link16, true) || !toWide(target, target16, true) ||
      !toWide(description, description16, false) || !toWide(iconFile, icon16, true))
    return ShortcutStatus::NotBuilt;
  size_t slash = target16.find_last_of(L'\\');
  std::wstring folder16 = (slash == std::wstring::npos) ? std::wstring() : target16.substr(0, slash);

  ComScope com;
  if (!com.usable()) return ShortcutStatus::NotBuilt;
  IShellLinkW* shellLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shellLink))))
    return ShortcutStatus::NotBuilt;
  // Some shells answer S_FALSE where the target does not exist yet: that is no failure.
  bool built = SUCCEEDED(shellLink->SetPath(target16.c_str())) &&
               SUCCEEDED(shellLink->SetDescription(description16.c_str())) &&
               SUCCEEDED(shellLink->SetIconLocation(icon16.c_str(), iconIndex)) &&
               SUCCEEDED(shellLink->SetWorkingDirectory(folder16.c_str()));
  if (!built) {
    release(shellLink);
    return ShortcutStatus::NotBuilt;
  }
  IPersistFile* file = nullptr;
  if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    release(shellLink);
    return ShortcutStatus::NotBuilt;
  }
  bool saved = SUCCEEDED(file->Save(link16.c_str(), TRUE));
  release(file);
  release(shellLink);
  return saved ? ShortcutStatus::Written : ShortcutStatus::NotSaved;
}

namespace {

struct ThreadStart {
  void (*entry)(void*);
  void* argument;
};

unsigned __stdcall threadMain(void* start) {
  ThreadStart copy = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  copy.entry(copy.argument);
  return 0;
}

}  // namespace

bool startThread(void (*entry)(void*), void* argument, unsigned long stacksize, FX::FXThreadID& thread) {
  ThreadStart* start = new ThreadStart{entry, argument};
  // _beginthreadex, not CreateThread: the worker uses the C run-time library.
  uintptr_t handle = _beginthreadex(nullptr, static_cast<unsigned>(stacksize), threadMain, start, 0, nullptr);
  if (handle == 0) {
    delete start;
    return false;
  }
  thread = reinterpret_cast<FX::FXThreadID>(handle);
  return true;
}

bool joinThread(FX::FXThreadID thread) {
  if (!thread) return false;
  HANDLE handle = static_cast<HANDLE>(thread);
  bool ended = WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0;
  CloseHandle(handle);
  return ended;
}

LocalTime localTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// The user's Internet settings (what the browsers use); a proxy found only by
// automatic detection or a configuration script is not looked for.
FXString systemProxyList() {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) return FXString::null;
  FXString list;
  if (config.lpszProxy) list = fromWide(config.lpszProxy);
  for (LPWSTR text : {config.lpszAutoConfigUrl, config.lpszProxy, config.lpszProxyBypass}) {
    if (text) GlobalFree(text);
  }
  return list;
}

bool startSockets() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    // Version 2.2; the sockets stay up until the process ends.
    WSADATA data;
    started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  });
  return started;
}

FXString desktopDirectory() {
  PWSTR path = nullptr;
  FXString folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path))) folder = fromWide(path);
  CoTaskMemFree(path);
  return folder;
}

namespace {

// Attributes of the entry itself, a reparse point never followed.
bool attributesOf(const FXString& path, DWORD& attributes) {
  std::wstring wide;
  if (!toWide(path, wide, true) || wide.empty()) return false;
  while (wide.size() > 3 && wide.back() == L'\\') wide.pop_back();
  attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES;
}

// A handle on what path names, opened with CreateFileW's flags.
HANDLE openPath(const FXString& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  std::wstring wide;
  if (!toWide(path, wide, true) || wide.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// A handle on the entry itself (a reparse point is opened, not followed).
HANDLE openEntry(const FXString& path, DWORD access, DWORD share, DWORD disposition) {
  return openPath(path, access, share, disposition, FILE_FLAG_OPEN_REPARSE_POINT);
}

// An ordinary file on a disk, reachable by one name only.
bool regularHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
         info.nNumberOfLinks == 1;
}

}  // namespace

EntryKind entryKind(const FXString& path) {
  DWORD attributes = 0;
  if (!attributesOf(path, attributes)) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing : EntryKind::Other;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::Other;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
  return EntryKind::File;
}

namespace {

// The volume and file index of what path names, links followed (a folder too).
bool fileIdentity(const FXString& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE entry = openPath(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS);
  if (entry == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(entry, &info);
  CloseHandle(entry);
  return ok;
}

}  // namespace

bool sameEntry(const FXString& first, const FXString& second) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return fileIdentity(first, a) && fileIdentity(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

bool fileSystemRoot(const FXString& path) {
  std::wstring wide;
  if (!toWide(path, wide, true) || wide.empty()) return false;
  wchar_t volume[MAX_PATH + 1];
  if (!GetVolumePathNameW(wide.c_str(), volume, MAX_PATH + 1)) return false;
  return sameEntry(path, fromWide(volume));
}

namespace {

// The rights that change what a folder holds or who may use it.
const ACCESS_MASK writeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD | DELETE |
                                WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// The process's user, as its token names it.
std::vector<BYTE> processUser() {
  std::vector<BYTE> user;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return user;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  user.resize(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
  CloseHandle(token);
  return user;
}

// The process's user, or those who may do anything anyway: the
// administrators and the system.
bool trusted(PSID sid, PSID user) {
  return (user && EqualSid(sid, user)) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
         IsWellKnownSid(sid, WinLocalSystemSid);
}

// True when the open entry's owner is trusted and its access list gives
// no one else a right to write it (a missing list gives everyone every right).
bool privateSecurity(HANDLE entry) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(entry, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                      &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  std::vector<BYTE> token = processUser();
  PSID user = token.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(token.data())->User.Sid;
  bool ok = owner && dacl && trusted(owner, user);
  for (DWORD i = 0; ok && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) {
      ok = false;
      break;
    }
    const ACE_HEADER* header = static_cast<ACE_HEADER*>(ace);
    // Denials take rights away; what only children inherit is theirs to check.
    if (header->AceType == ACCESS_DENIED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
      ok = false;
      break;
    }
    const ACCESS_ALLOWED_ACE* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    // "Owner rights" are the owner's, checked above.
    if ((allowed->Mask & writeRights) && !trusted(sid, user) && !IsWellKnownSid(sid, WinCreatorOwnerRightsSid)) {
      ok = false;
    }
  }
  LocalFree(descriptor);
  return ok;
}

}  // namespace

bool ownedPrivately(const FXString& path) {
  HANDLE entry = openPath(path, READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (entry == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  // A folder, or a file reachable by one name only; never a reparse point.
  bool ok = GetFileInformationByHandle(entry, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || info.nNumberOfLinks == 1) && privateSecurity(entry);
  CloseHandle(entry);
  return ok;
}

bool writableByOthers(const FXString& path) {
  HANDLE entry = openPath(path, READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS);
  if (entry == INVALID_HANDLE_VALUE) return false;
  const bool open = !privateSecurity(entry);
  CloseHandle(entry);
  return open;
}

namespace {

// A folder made with the access list of the SDDL text.
bool makeFolderWith(const FXString& path, const wchar_t* sddl) {
  std::wstring wide;
  if (!toWide(path, wide, true) || wide.empty()) return false;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return false;
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
  const bool made = CreateDirectoryW(wide.c_str(), &attributes) != 0;
  LocalFree(descriptor);
  return made;
}

}  // namespace

bool makePrivateFolder(const FXString& path) {
  // Protected from inheritance: full control for its owner and the system alone.
  return makeFolderWith(path, L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;SY)");
}

bool makeInstallFolder(const FXString& path) {
  // Protected from inheritance ("c:/" lets every user add and change files):
  // full control for its owner, the administrators and the system, read and
  // execute for the users, all passed on to what is made inside.
  return makeFolderWith(path, L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)");
}

FolderHandle noFolder() {
  return reinterpret_cast<FolderHandle>(INVALID_HANDLE_VALUE);
}

namespace {

HANDLE handleOf(FolderHandle folder) {
  return reinterpret_cast<HANDLE>(folder);
}

const ACCESS_MASK folderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
const ULONG shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A folder, not a reparse point (a link followed by path leads to none).
bool holdFolder(HANDLE opened, FolderHandle& folder) {
  if (opened == INVALID_HANDLE_VALUE || opened == nullptr) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(opened, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    CloseHandle(opened);
    return false;
  }
  folder = reinterpret_cast<FolderHandle>(opened);
  return true;
}

// One component of a path, in UTF-16: no separator, no "." or "..".
bool componentName(const FXString& name, std::wstring& wide) {
  return toWide(name, wide, false) && !wide.empty() && wide != L"." && wide != L".." &&
         wide.find_first_of(L"/\\") == std::wstring::npos && wide.size() <= 32767;
}

// The entry name inside parent, opened by the system's own call relative to
// the parent's handle, a reparse point opened rather than followed; its
// status, STATUS_SUCCESS with entry set when it opened.
NTSTATUS openBelow(FolderHandle parent, const FXString& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                   HANDLE& entry) {
  entry = INVALID_HANDLE_VALUE;
  std::wstring wide;
  if (!componentName(name, wide)) return static_cast<NTSTATUS>(0xC0000033L);  // STATUS_OBJECT_NAME_INVALID
  UNICODE_STRING text;
  text.Buffer = &wide[0];
  text.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, handleOf(parent), nullptr);
  IO_STATUS_BLOCK io = {};
  HANDLE opened = nullptr;
  const NTSTATUS status = NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                       shareAll, disposition,
                                       options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (status >= 0) entry = opened;
  return status;
}

}  // namespace

bool openFolder(const FXString& path, FolderHandle& folder) {
  std::wstring wide;
  if (!toWide(path, wide, true) || wide.empty()) return false;
  return holdFolder(CreateFileW(wide.c_str(), folderAccess, shareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                    folder);
}

bool openFolderAt(FolderHandle parent, const FXString& name, FolderHandle& folder) {
  HANDLE opened;
  return openBelow(parent, name, folderAccess, FILE_OPEN, FILE_DIRECTORY_FILE, opened) >= 0 &&
         holdFolder(opened, folder);
}

void closeFolder(FolderHandle folder) {
  if (folder != noFolder()) CloseHandle(handleOf(folder));
}

bool heldPrivately(FolderHandle folder) {
  return privateSecurity(handleOf(folder));
}

bool listFolderAt(FolderHandle folder, std::vector<FXString>& names) {
  names.clear();
  std::vector<LONGLONG> buffer(8192);  // 64 KiB, aligned for the records
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(handleOf(folder), kind, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(LONGLONG)))) {
    kind = FileIdBothDirectoryInfo;
    const BYTE* record = reinterpret_cast<const BYTE*>(buffer.data());
    for (;;) {
      const FILE_ID_BOTH_DIR_INFO* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(record);
      const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") names.push_back(fromWide(name.c_str()));
      if (entry->NextEntryOffset == 0) break;
      record += entry->NextEntryOffset;
    }
  }
  return GetLastError() == ERROR_NO_MORE_FILES;
}

EntryKind entryKindAt(FolderHandle parent, const FXString& name) {
  HANDLE entry;
  const NTSTATUS status = openBelow(parent, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0, entry);
  if (status < 0) {
    const ULONG code = static_cast<ULONG>(status);
    // STATUS_OBJECT_NAME_NOT_FOUND, STATUS_OBJECT_PATH_NOT_FOUND, STATUS_NO_SUCH_FILE, and
    // STATUS_DELETE_PENDING: deleted, its name kept only while another handle is open
    return code == 0xC0000034UL || code == 0xC000003AUL || code == 0xC000000FUL || code == 0xC0000056UL
               ? EntryKind::Missing
               : EntryKind::Other;
  }
  BY_HANDLE_FILE_INFORMATION info;
  EntryKind kind = EntryKind::Other;
  if (GetFileType(entry) == FILE_TYPE_DISK && GetFileInformationByHandle(entry, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
    kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
  }
  CloseHandle(entry);
  return kind;
}

bool makeFolderAt(FolderHandle parent, const FXString& name) {
  HANDLE made;
  if (openBelow(parent, name, FILE_LIST_DIRECTORY, FILE_CREATE, FILE_DIRECTORY_FILE, made) < 0) return false;
  CloseHandle(made);
  return true;
}

bool removeAt(FolderHandle parent, const FXString& name) {
  HANDLE entry;
  if (openBelow(parent, name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, 0, entry) < 0) return false;
  // Marked on the entry itself: a reparse point goes, never what it leads to.
  FILE_DISPOSITION_INFORMATION disposition = {TRUE};
  IO_STATUS_BLOCK io = {};
  const NTSTATUS status = NtSetInformationFile(entry, &io, &disposition, sizeof(disposition), FileDispositionInformation);
  CloseHandle(entry);
  // Some systems take the mark on a folder that is not empty and keep it.
  return status >= 0 && entryKindAt(parent, name) == EntryKind::Missing;
}

bool renameAt(FolderHandle from, const FXString& name, FolderHandle to, const FXString& newName) {
  std::wstring wide;
  if (!componentName(newName, wide)) return false;
  HANDLE entry;
  if (openBelow(from, name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, 0, entry) < 0) return false;
  // The new name is looked up in the target's handle, not along a path (the
  // system's own call: the Win32 one would make the name a full path first).
  const size_t size = sizeof(FILE_RENAME_INFO) + wide.size() * sizeof(wchar_t);
  std::vector<LONGLONG> buffer(size / sizeof(LONGLONG) + 1);
  FILE_RENAME_INFO* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = handleOf(to);
  rename->FileNameLength = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  wide.copy(rename->FileName, wide.size());
  IO_STATUS_BLOCK io = {};
  const NTSTATUS status = NtSetInformationFile(entry, &io, rename, static_cast<ULONG>(size), FileRenameInformation);
  CloseHandle(entry);
  return status >= 0;
}

// The system keeps no permission bits; both must be regular files all the same.
bool copyModeAt(FolderHandle from, const FXString& name, FolderHandle to, const FXString& newName) {
  return entryKindAt(from, name) == EntryKind::File && entryKindAt(to, newName) == EntryKind::File;
}

namespace {

// The whole of the open file, which it closes, when it passes accept and
// holds at most limit bytes.
bool readWholeFile(HANDLE file, FXlong limit, bool (*accept)(HANDLE), std::string& bytes) {
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = accept(file) && GetFileSizeEx(file, &size) && size.QuadPart <= limit;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ok = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                           got == bytes.size());
  }
  CloseHandle(file);
  return ok;
}

// A file on a disk, not a folder: no pipe, console or device.
bool diskFileHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool readPrivateFile(const FXString& path, FXlong limit, std::string& bytes) {
  return readWholeFile(openEntry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), limit, regularHandle, bytes);
}

bool readRegularFile(const FXString& path, FXlong limit, std::string& bytes) {
  // Links are followed; a busy pipe fails at once instead of waiting.
  return readWholeFile(openPath(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0), limit,
                       diskFileHandle, bytes);
}

bool writePrivateFile(const FXString& path, WriteMode mode, const std::string& bytes) {
  HANDLE file = openEntry(path, mode == WriteMode::Append ? FILE_APPEND_DATA : GENERIC_WRITE, 0,
                          mode == WriteMode::CreateNew ? CREATE_NEW : OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = regularHandle(file) &&
            (bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                               put == bytes.size()));
  ok = ok && FlushFileBuffers(file);
  return CloseHandle(file) && ok;
}

// The system keeps no permission bits; a reparse point is refused all the same.
bool setModeNoFollow(const FXString& path, FXuint) {
  return entryKind(path) == EntryKind::File;
}

LockStatus lockFolder(const FXString& folder, FXival& handle) {
  // A file nobody else may open, deleted by the system when the handle
  // closes, the process's end included.
  FXString path = folder;
  if (path.empty() || path[path.length() - 1] != '/') path.append('/');
  std::wstring wide;
  if (!toWide(path + OwnNames::lock, wide, true)) return LockStatus::Failed;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ? LockStatus::Busy : LockStatus::Failed;
  }
  handle = reinterpret_cast<FXival>(file);
  return LockStatus::Locked;
}

void unlockFolder(FXival handle) {
  if (handle != 0 && handle != -1) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

FXInputHandle noFileHandle() {
  return INVALID_HANDLE_VALUE;
}

bool openReadOnly(const FXString& path, FXInputHandle& handle) {
  // Shared for reading only: no writer, no rename, no deletion while it is open.
  HANDLE file = openEntry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  if (!regularHandle(file)) {
    CloseHandle(file);
    return false;
  }
  handle = file;
  return true;
}

bool duplicateHandle(FXInputHandle handle, FXInputHandle& copy) {
  HANDLE process = GetCurrentProcess();
  return DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) != 0;
}

void closeHandle(FXInputHandle handle) {
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
}
