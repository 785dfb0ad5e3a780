// Linux and other POSIX systems: no shell-link service exists, so the
// shortcut is written by hand in the Shell Link binary format, with a
// freedesktop launcher beside it for the local desktop.

#include "support/Platform.h"

#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>
#include <cstdio>
#include <string>
#include <vector>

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

bool deleteOneFile(const FXString& path) {
  // unlink, unlike remove(), never takes an empty folder with it.
  return ::unlink(path.text()) == 0;
}

namespace {

typedef std::vector<FXuchar> Bytes;

// UTF-8 text to UTF-16 code units; false on a malformed sequence.
bool toUtf16(const FXString& text, std::vector<FXushort>& out) {
  out.clear();
  const FXuchar* s = reinterpret_cast<const FXuchar*>(text.text());
  FXint n = text.length();
  for (FXint i = 0; i < n;) {
    FXuint c = s[i];
    FXint extra;
    FXuint least;
    if (c < 0x80) { extra = 0; least = 0; }
    else if ((c & 0xE0) == 0xC0) { extra = 1; c &= 0x1F; least = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; c &= 0x0F; least = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; c &= 0x07; least = 0x10000; }
    else return false;
    if (i + extra >= n) return false;
    for (FXint k = 1; k <= extra; k++) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<FXushort>(0xD800 | (c >> 10)));
      out.push_back(static_cast<FXushort>(0xDC00 | (c & 0x3FF)));
    } else {
      out.push_back(static_cast<FXushort>(c));
    }
    i += extra + 1;
  }
  return true;
}

// The ANSI form of a path, for readers that ignore the Unicode one: Latin-1
// characters as they are, anything else as "?".
std::string toAnsi(const std::vector<FXushort>& text) {
  std::string out;
  for (FXushort c : text) {
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // second half of a pair, already counted
    out.push_back((c < 0x80 || (c >= 0xA0 && c <= 0xFF)) ? static_cast<char>(c) : '?');
  }
  return out;
}

void put16(Bytes& b, FXuint v) {
  b.push_back(static_cast<FXuchar>(v));
  b.push_back(static_cast<FXuchar>(v >> 8));
}

void put32(Bytes& b, FXuint v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

void put64(Bytes& b, FXulong v) {
  put32(b, static_cast<FXuint>(v));
  put32(b, static_cast<FXuint>(v >> 32));
}

void set32(Bytes& b, size_t at, FXuint v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<FXuchar>(v >> (8 * i));
}

// Seconds and nanoseconds since 1970 as a Windows FILETIME (100 ns since 1601).
FXulong fileTime(const struct timespec& t) {
  if (t.tv_sec < -11644473600LL) return 0;
  return (static_cast<FXulong>(t.tv_sec + 11644473600LL) * 10000000ULL) +
         static_cast<FXulong>(t.tv_nsec / 100);
}

// One StringData entry: a count of UTF-16 units, then the units.
void putCountedString(Bytes& b, const std::vector<FXushort>& s) {
  put16(b, static_cast<FXuint>(s.size()));
  for (FXushort c : s) put16(b, c);
}

const FXuint HasLinkInfo = 0x00000002;
const FXuint HasName = 0x00000004;
const FXuint HasIconLocation = 0x00000040;
const FXuint IsUnicode = 0x00000080;

const FXuint AttributeDirectory = 0x10;
const FXuint AttributeArchive = 0x20;
const FXuint AttributeNormal = 0x80;

const FXuint DriveFixed = 3;
const FXuint ShowNormal = 1;

// The whole link file; false when a part cannot be represented.
bool buildShellLink(Bytes& b, const FXString& target, const FXString& description,
                    const FXString& iconFile, FXint iconIndex) {
  std::vector<FXushort> target16, description16, icon16;
  if (target.empty() || !toUtf16(target, target16) || !toUtf16(description, description16) ||
      !toUtf16(iconFile, icon16))
    return false;
  // StringData counts are 16-bit.
  if (target16.size() > 0xFFFE || description16.size() > 0xFFFF || icon16.size() > 0xFFFF)
    return false;

  // The header describes the target as it is now, when it exists.
  struct stat st;
  bool exists = ::stat(target.text(), &st) == 0;

  // ShellLinkHeader
  put32(b, 0x4C);
  static const FXuchar linkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  b.insert(b.end(), linkClsid, linkClsid + 16);
  put32(b, HasLinkInfo | HasName | HasIconLocation | IsUnicode);
  put32(b, !exists ? AttributeNormal : S_ISDIR(st.st_mode) ? AttributeDirectory : AttributeArchive);
  put64(b, exists ? fileTime(st.st_ctim) : 0);  // no birth time here: the change time stands in
  put64(b, exists ? fileTime(st.st_atim) : 0);
  put64(b, exists ? fileTime(st.st_mtim) : 0);
  put32(b, exists ? static_cast<FXuint>(st.st_size) : 0);
  put32(b, static_cast<FXuint>(iconIndex));
  put32(b, ShowNormal);
  put16(b, 0);  // hot key
  put16(b, 0);  // reserved
  put32(b, 0);
  put32(b, 0);

  // LinkInfo: a local base path on a fixed volume, in ANSI and in Unicode.
  std::string ansi = toAnsi(target16);
  const FXuint headerSize = 0x24;
  const FXuint volumeIdSize = 0x10 + 1;  // empty volume label
  FXuint localBase = headerSize + volumeIdSize;
  FXuint suffix = localBase + static_cast<FXuint>(ansi.size()) + 1;
  FXuint localBaseUnicode = suffix + 1;
  FXuint suffixUnicode = localBaseUnicode + 2 * static_cast<FXuint>(target16.size() + 1);
  FXuint linkInfoSize = suffixUnicode + 2;
  size_t start = b.size();
  put32(b, linkInfoSize);
  put32(b, headerSize);
  put32(b, 0x1);  // VolumeIDAndLocalBasePath
  put32(b, headerSize);
  put32(b, localBase);
  put32(b, 0);  // no network location
  put32(b, suffix);
  put32(b, localBaseUnicode);
  put32(b, suffixUnicode);
  put32(b, volumeIdSize);
  put32(b, DriveFixed);
  put32(b, 0);     // drive serial number
  put32(b, 0x10);  // volume label offset
  b.push_back(0);
  b.insert(b.end(), ansi.begin(), ansi.end());
  b.push_back(0);
  b.push_back(0);  // empty common path suffix
  for (FXushort c : target16) put16(b, c);
  put16(b, 0);
  put16(b, 0);
  set32(b, start, static_cast<FXuint>(b.size() - start));

  // StringData, then the terminal block of an empty ExtraData.
  putCountedString(b, description16);
  putCountedString(b, icon16);
  put32(b, 0);
  return true;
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
  Bytes link;
  if (!buildShellLink(link, target, description, iconFile, iconIndex)) return ShortcutStatus::NotBuilt;
  FXString base = FXPath::name(linkFile);
  FXString launcher = linkFile;
  if (base.length() > 4 && FXPath::extension(base) == "lnk") {
    base.trunc(base.length() - 4);
    launcher.trunc(launcher.length() - 4);
  }
  launcher += ".desktop";
  std::vector<FXushort> unused;
  if (!toUtf16(base, unused)) return ShortcutStatus::NotBuilt;  // desktop entries are UTF-8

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

bool joinThread(FX::FXThreadID thread) {
  return thread != 0 && pthread_join(static_cast<pthread_t>(thread), nullptr) == 0;
}

LocalTime localTime() {
  time_t now = ::time(nullptr);
  struct tm local;
  if (!localtime_r(&now, &local)) return LocalTime{1980, 1, 1, 0, 0, 0};
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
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
