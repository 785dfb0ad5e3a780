/*
 * Builds the bytes of a Windows shortcut file in memory. buildShellLink converts the target,
 * description and icon path to UTF-16 with utf8ToUtf16, then appends the header, a LinkInfo block
 * and two counted strings through the little-endian put helpers. It hands the result over only
 * once it is complete. fileTimeFromUnix turns the caller's timestamps into the header's time
 * format, and nothing here touches the disk.
 */
#include "support/ShellLink.h"

#include <string>

using namespace FX;

namespace {

typedef std::vector<FXuchar> Bytes;

// The ANSI form of a path, for readers that ignore the Unicode one: Latin-1
// characters as they are, anything else as "?".
std::string toAnsi(const std::vector<FXushort>& text) {
  std::string out;
  for (FXushort c : text) {
    // A character above U+FFFF arrives as two units; the first one falls outside the kept ranges
    // and becomes the single "?", so U+1F600 gives one "?" and not two.
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // second half of a pair, already counted
    out.push_back((c < 0x80 || (c >= 0xA0 && c <= 0xFF)) ? static_cast<char>(c) : '?');
  }
  return out;
}

// Little-endian, like every number in the format: 0x1234 is written as 0x34 then 0x12, and bits
// above 16 are dropped.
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

// Overwrites four bytes already written, little-endian, so a size can be filled in after the block
// it measures; at + 4 must not pass the end.
void set32(Bytes& b, size_t at, FXuint v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<FXuchar>(v >> (8 * i));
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

}  // namespace

FXulong fileTimeFromUnix(FXlong seconds, FXlong nanoseconds) {
  // The offset is the seconds from 1601 to 1970, so Unix time 0 gives 116444736000000000;
  // nanoseconds add in 100 ns steps, so 250 ns adds 2.
  if (seconds < -11644473600LL) return 0;
  return (static_cast<FXulong>(seconds + 11644473600LL) * 10000000ULL) + static_cast<FXulong>(nanoseconds / 100);
}

bool utf8ToUtf16(const FXString& text, std::vector<FXushort>& out) {
  out.clear();
  const FXuchar* s = reinterpret_cast<const FXuchar*>(text.text());
  FXint n = text.length();
  for (FXint i = 0; i < n;) {
    FXuint c = s[i];
    FXint extra;
    FXuint least;
    // least is the smallest value each length may carry: C0 80 decodes to 0, which is below 0x80,
    // and is refused as overlong.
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
    // U+1F600 becomes 0xD83D 0xDE00: after subtracting 0x10000, the top ten bits go into the first
    // unit and the low ten into the second.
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

bool buildShellLink(Bytes& bytes, const FXString& target, const FXString& description, const FXString& iconFile,
                    FXint iconIndex, const ShellLinkTarget& state) {
  std::vector<FXushort> target16, description16, icon16;
  if (target.empty() || !utf8ToUtf16(target, target16) || !utf8ToUtf16(description, description16) ||
      !utf8ToUtf16(iconFile, icon16))
    return false;
  // StringData counts are 16-bit.
  if (target16.size() > 0xFFFE || description16.size() > 0xFFFF || icon16.size() > 0xFFFF)
    return false;

  Bytes b;
  // ShellLinkHeader: the target as it is now, when it exists.
  bool exists = state.exists;
  // The fields written below, this size included, total 0x4C (76) bytes.
  put32(b, 0x4C);
  static const FXuchar linkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  b.insert(b.end(), linkClsid, linkClsid + 16);
  put32(b, HasLinkInfo | HasName | HasIconLocation | IsUnicode);
  // A missing target is recorded as a plain file with zeroed times and size.
  put32(b, !exists ? AttributeNormal : state.folder ? AttributeDirectory : AttributeArchive);
  put64(b, exists ? state.created : 0);
  put64(b, exists ? state.accessed : 0);
  put64(b, exists ? state.written : 0);
  put32(b, exists ? static_cast<FXuint>(state.size) : 0);
  put32(b, static_cast<FXuint>(iconIndex));
  put32(b, ShowNormal);
  put16(b, 0);  // hot key
  put16(b, 0);  // reserved
  put32(b, 0);
  put32(b, 0);

  // LinkInfo: a local base path on a fixed volume, in ANSI and in Unicode.
  std::string ansi = toAnsi(target16);
  // Worked offsets for a target of four ASCII characters: localBase 36+17=53, suffix 53+4+1=58,
  // localBaseUnicode 59, suffixUnicode 59+2*5=69, size 71, which is what the writes below produce.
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
  // Stores the count of bytes actually written over the size put first, which keeps the two equal.
  set32(b, start, static_cast<FXuint>(b.size() - start));

  // StringData, then the terminal block of an empty ExtraData.
  putCountedString(b, description16);
  putCountedString(b, icon16);
  put32(b, 0);
  // b is built apart, so a refusal above leaves the caller's bytes untouched.
  bytes.swap(b);
  return true;
}
