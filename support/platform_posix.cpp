// Linux and other POSIX systems: no shell-link service exists, so the
// shortcut's bytes are built by hand (ShellLink) and written here, with a
// freedesktop launcher beside it for the local desktop.

#include "support/Platform.h"

#include <sys/file.h>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <pthread.h>
#include <sched.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "support/ShellLink.h"

using namespace FX;

FXString defaultInstallFolder() {
  FXString home = FXSystem::getHomeDirectory();
  return home + "/selvar_vendara/";
}

FXString desktopDirectory() {
  // The first existing folder among home/Bureau (French desktops),
  // home/Desktop, else the home folder itself.
  FXString home = FXSystem::getHomeDirectory();
  home.substitute('\\', '/');
  static const FXchar* const names[] = {"/Bureau", "/Desktop"};
  for (const FXchar* name : names) {
    FXString candidate = home + name;
    if (FXStat::isDirectory(candidate)) return candidate;
  }
  return home;
}

SystemError lastSystemError() {
  const int code = errno;
  return SystemError{code == ENOSPC || code == EDQUOT,
                     FXString(std::error_code(code, std::generic_category()).message().c_str())};
}

bool deleteOneFile(const FXString& path) {
  // unlink, unlike remove(), never takes an empty folder with it.
  return ::unlink(path.text()) == 0;
}

bool freeDiskSpace(const FXString& folder, FXulong& bytes) {
  struct statvfs fs;
  if (::statvfs(folder.text(), &fs) != 0) return false;
  // f_bavail, not f_bfree: blocks reserved for root are not the user's to fill.
  bytes = static_cast<FXulong>(fs.f_bavail) * static_cast<FXulong>(fs.f_frsize);
  return true;
}

namespace {

// What the link records about its target, when it exists.
ShellLinkTarget describeTarget(const FXString& target) {
  ShellLinkTarget state;
  struct stat st;
  if (::stat(target.text(), &st) != 0) return state;
  state.exists = true;
  state.folder = S_ISDIR(st.st_mode);
  // No birth time here: the change time stands in.
  state.created = fileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  state.accessed = fileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  state.written = fileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  state.size = static_cast<FXulong>(st.st_size);
  return state;
}

// Write the whole buffer with the given permission bits added; a file left
// half written is removed.
bool writeFile(const FXString& path, const std::string& data, mode_t executable) {
  FILE* f = std::fopen(path.text(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (ok && executable) {
    struct stat st;
    ok = ::fstat(fileno(f), &st) == 0 &&
         ::fchmod(fileno(f), st.st_mode | (((st.st_mode & 0444) >> 2) & executable)) == 0;
  }
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) ::unlink(path.text());
  return ok;
}

// A value of type string or localestring in a desktop entry.
std::string escapeValue(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ': out += (i == 0) ? "\\s" : " "; break;  // a leading space would be trimmed
      default: out += c;
    }
  }
  return out;
}

// The Exec value starting one program and nothing else: the path as one
// quoted argument, field-code percents doubled, then the string escapes.
std::string execValue(const std::string& program) {
  std::string quoted = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  return escapeValue(quoted);
}

std::string desktopEntry(const FXString& name, const FXString& target, const FXString& description,
                         const FXString& iconFile) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + escapeValue(name.text()) + "\n";
  text += "Comment=" + escapeValue(description.text()) + "\n";
  text += "Exec=" + execValue(target.text()) + "\n";
  text += "Icon=" + escapeValue(iconFile.text()) + "\n";
  text += "Terminal=false\n";
  return text;
}

}  // namespace

ShortcutStatus writeShortcut(const FXString& linkFile, const FXString& target,
                             const FXString& description, const FXString& iconFile,
                             FXint iconIndex) {
  std::vector<FXuchar> link;
  if (!buildShellLink(link, target, description, iconFile, iconIndex, describeTarget(target)))
    return ShortcutStatus::NotBuilt;
  FXString base = FXPath::name(linkFile);
  FXString launcher = linkFile;
  if (base.length() > 4 && FXPath::extension(base) == "lnk") {
    base.trunc(base.length() - 4);
    launcher.trunc(launcher.length() - 4);
  }
  launcher += ".desktop";
  std::vector<FXushort> unused;
  if (!utf8ToUtf16(base, unused)) return ShortcutStatus::NotBuilt;  // desktop entries are UTF-8

  if (!writeFile(linkFile, std::string(link.begin(), link.end()), 0)) return ShortcutStatus::NotSaved;
  if (!writeFile(launcher, desktopEntry(base, target, description, iconFile), 0111)) {
    ::unlink(linkFile.text());
    return ShortcutStatus::NotSaved;
  }
  return ShortcutStatus::Written;
}

namespace {

struct ThreadStart {
  void (*entry)(void*);
  void* argument;
};

void* threadMain(void* start) {
  ThreadStart copy = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  copy.entry(copy.argument);
  return nullptr;
}

}  // namespace

bool startThread(void (*entry)(void*), void* argument, unsigned long stacksize, FX::FXThreadID& thread) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  if (stacksize) pthread_attr_setstacksize(&attributes, stacksize);
  ThreadStart* start = new ThreadStart{entry, argument};
  pthread_t handle;
  int error = pthread_create(&handle, &attributes, threadMain, start);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete start;
    return false;
  }
  thread = static_cast<FX::FXThreadID>(handle);
  return true;
}

FX::FXival readAt(FX::FXInputHandle file, FX::FXlong offset, void* data, FX::FXival n) {
  FX::FXival done = 0;
  while (done < n) {
    ssize_t got = ::pread(file, static_cast<char*>(data) + done, static_cast<size_t>(n - done), offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

FX::FXint processorCount() {
#ifdef __linux__
  // Those the process may run on (taskset, a container's share), not all of the machine's.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
#endif
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<FX::FXint>(n) : 1;
}

// PATH_MAX counts the final NUL.
FX::FXint longestPath() {
  return PATH_MAX - 1;
}

bool joinThread(FX::FXThreadID thread) {
  return thread != 0 && pthread_join(static_cast<pthread_t>(thread), nullptr) == 0;
}

LocalTime localTime() {
  time_t now = ::time(nullptr);
  if (now < 0) now = 0;  // a clock before 1970 counts as 1970
  struct tm local;
  if (!localtime_r(&now, &local)) return LocalTime{1980, 1, 1, 0, 0, 0};
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// The proxy variables are the system's setting here; libcurl reads them itself.
FXString systemProxyList() {
  return FXString::null;
}

bool startSockets() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    // Sockets are written without MSG_NOSIGNAL (ftplib among others): a peer
    // that closes in the middle of an upload must give an error, not end the
    // process.
    struct sigaction current;
    started = sigaction(SIGPIPE, nullptr, &current) == 0;
    if (started && current.sa_handler == SIG_DFL) {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      started = sigaction(SIGPIPE, &ignore, nullptr) == 0;
    }
  });
  return started;
}

namespace {

// lstat of the entry itself: a trailing "/" would have the system follow a link.
int statEntry(const FXString& path, struct stat& st) {
  FXString entry = path;
  while (entry.length() > 1 && entry[entry.length() - 1] == '/') entry.trunc(entry.length() - 1);
  return ::lstat(entry.text(), &st);
}

}  // namespace

EntryKind entryKind(const FXString& path) {
  struct stat st;
  if (statEntry(path, st) != 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

bool sameEntry(const FXString& first, const FXString& second) {
  struct stat a;
  struct stat b;
  return ::stat(first.text(), &a) == 0 && ::stat(second.text(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool fileSystemRoot(const FXString& path) {
  return sameEntry(path, "/");
}

namespace {

// Made by this user, writable by no one else, and (for a file) reachable by one name only.
bool privateStat(const struct stat& st) {
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) return false;
  return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1);
}

}  // namespace

bool ownedPrivately(const FXString& path) {
  struct stat st;
  return statEntry(path, st) == 0 && privateStat(st);
}

bool makePrivateFolder(const FXString& path) {
  // The umask can only take bits away from 0700.
  return ::mkdir(path.text(), 0700) == 0;
}

bool makeInstallFolder(const FXString& path) {
  // Nobody else writes beside the shop's program, whatever the umask allows.
  return ::mkdir(path.text(), 0755) == 0;
}

namespace {

// A group holding no one but the owner (the user's own group) gives no one else a right.
bool groupOfOwnerAlone(uid_t owner, gid_t group) {
  std::vector<char> buffer(65536);
  struct passwd pw;
  struct passwd* user = nullptr;
  struct group gr;
  struct group* found = nullptr;
  if (getpwuid_r(owner, &pw, buffer.data(), buffer.size() / 2, &user) != 0 || !user || user->pw_gid != group ||
      getgrgid_r(group, &gr, buffer.data() + buffer.size() / 2, buffer.size() / 2, &found) != 0 || !found) {
    return false;
  }
  for (char** member = found->gr_mem; *member; ++member) {
    if (std::string(*member) != user->pw_name) return false;
  }
  return true;
}

}  // namespace

bool writableByOthers(const FXString& path) {
  struct stat st;
  if (::stat(path.text(), &st) != 0) return false;
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return true;
  if (st.st_mode & S_IWOTH) return true;
  return (st.st_mode & S_IWGRP) && !groupOfOwnerAlone(st.st_uid, st.st_gid);
}

FolderHandle noFolder() {
  return -1;
}

namespace {

// A folder, never anything else.
bool holdFolder(int fd, FolderHandle& folder) {
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  folder = fd;
  return true;
}

int fdOf(FolderHandle folder) {
  return static_cast<int>(folder);
}

// One component of a path: nothing else is looked up below a held folder.
bool plainName(const FXString& name) {
  return !name.empty() && name.find('/') < 0 && name != "." && name != "..";
}

}  // namespace

bool openFolder(const FXString& path, FolderHandle& folder) {
  return holdFolder(::open(path.text(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
}

bool openFolderAt(FolderHandle parent, const FXString& name, FolderHandle& folder) {
  return plainName(name) &&
         holdFolder(::openat(fdOf(parent), name.text(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), folder);
}

void closeFolder(FolderHandle folder) {
  if (folder >= 0) ::close(fdOf(folder));
}

bool heldPrivately(FolderHandle folder) {
  struct stat st;
  return ::fstat(fdOf(folder), &st) == 0 && S_ISDIR(st.st_mode) && privateStat(st);
}

bool listFolderAt(FolderHandle folder, std::vector<FXString>& names) {
  names.clear();
  // A copy of the descriptor: closedir closes the one it was given.
  int fd = ::openat(fdOf(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  errno = 0;
  while (struct dirent* entry = ::readdir(dir)) {
    const FXString name(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  const bool ok = errno == 0;
  ::closedir(dir);
  return ok;
}

EntryKind entryKindAt(FolderHandle parent, const FXString& name) {
  struct stat st;
  if (!plainName(name)) return EntryKind::Other;
  if (::fstatat(fdOf(parent), name.text(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
  }
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

bool makeFolderAt(FolderHandle parent, const FXString& name) {
  return plainName(name) && ::mkdirat(fdOf(parent), name.text(), 0777) == 0;
}

bool removeAt(FolderHandle parent, const FXString& name) {
  if (!plainName(name)) return false;
  const int flags = entryKindAt(parent, name) == EntryKind::Folder ? AT_REMOVEDIR : 0;
  return ::unlinkat(fdOf(parent), name.text(), flags) == 0;
}

bool renameAt(FolderHandle from, const FXString& name, FolderHandle to, const FXString& newName) {
  if (!plainName(name) || !plainName(newName)) return false;
#ifdef RENAME_NOREPLACE
  if (::renameat2(fdOf(from), name.text(), fdOf(to), newName.text(), RENAME_NOREPLACE) == 0) return true;
  // File systems without the flag: the check and the rename are not one step there.
  if (errno != EINVAL) return false;
#endif
  return entryKindAt(to, newName) == EntryKind::Missing &&
         ::renameat(fdOf(from), name.text(), fdOf(to), newName.text()) == 0;
}

bool copyModeAt(FolderHandle from, const FXString& name, FolderHandle to, const FXString& newName) {
  struct stat source;
  if (!plainName(name) || !plainName(newName) ||
      ::fstatat(fdOf(from), name.text(), &source, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(source.st_mode)) {
    return false;
  }
  int fd = ::openat(fdOf(to), newName.text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, source.st_mode & 0777) == 0;
  ::close(fd);
  return ok;
}

namespace {

// The whole of the open file fd, which it closes, when it is a regular file
// of at most limit bytes (and a private one when asked).
bool readWholeFile(int fd, FXlong limit, bool privateOnly, std::string& bytes) {
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!privateOnly || privateStat(st)) &&
            st.st_size <= limit;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok && got < bytes.size()) {
      ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool readPrivateFile(const FXString& path, FXlong limit, std::string& bytes) {
  // O_NONBLOCK: opening a pipe must not wait for a writer.
  return readWholeFile(::open(path.text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC), limit, true, bytes);
}

bool readRegularFile(const FXString& path, FXlong limit, std::string& bytes) {
  return readWholeFile(::open(path.text(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), limit, false, bytes);
}

bool writePrivateFile(const FXString& path, WriteMode mode, const std::string& bytes) {
  const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_CREAT |
                    (mode == WriteMode::CreateNew ? O_EXCL : O_APPEND);
  int fd = ::open(path.text(), flags, 0600);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && privateStat(st);
  size_t put = 0;
  while (ok && put < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) put += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool setModeNoFollow(const FXString& path, FXuint mode) {
  int fd = ::open(path.text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, mode & 0777) == 0;
  ::close(fd);
  return ok;
}

LockStatus lockFolder(const FXString& folder, FXival& handle) {
  // The folder itself carries the lock: nothing is left in it, and the
  // system drops the lock with the process.
  int fd = ::open(folder.text(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LockStatus::Failed;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockStatus::Busy : LockStatus::Failed;
  }
  handle = fd;
  return LockStatus::Locked;
}

void unlockFolder(FXival handle) {
  if (handle >= 0) ::close(static_cast<int>(handle));
}

FXInputHandle noFileHandle() {
  return -1;
}

bool openReadOnly(const FXString& path, FXInputHandle& handle) {
  int fd = ::open(path.text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  handle = fd;
  return true;
}

bool duplicateHandle(FXInputHandle handle, FXInputHandle& copy) {
  int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return false;
  copy = fd;
  return true;
}

void closeHandle(FXInputHandle handle) {
  if (handle >= 0) ::close(handle);
}
