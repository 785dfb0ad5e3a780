/*
 * Tests buildShellLink, which writes a Windows shell link (".lnk") into a byte vector. The bytes
 * are parsed back with a small bounds-checked reader that follows the format's layout. That layout
 * is a 0x4C-byte header, then a LinkInfo block with a volume record and ANSI and Unicode paths,
 * then the counted description and icon location strings, and a 4-byte terminal block. Accepted
 * cases cover missing and existing targets and Latin-1, wider and astral characters. Refused cases
 * show that bad UTF-8 or over-long texts leave the vector untouched. fileTimeFromUnix is also
 * checked.
 */
#include "support/ShellLink.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace FX;

namespace {

typedef std::vector<FXuchar> Bytes;

// The fields of a link file, read back from its bytes by the layout of the
// format; every offset is checked against the bytes' end.
struct ReadLink {
  FXuint headerSize = 0;
  std::string clsid;
  FXuint flags = 0;
  FXuint attributes = 0;
  // Counts of 100 ns steps since 1601, as the last test shows.
  FXulong created = 0, accessed = 0, written = 0;
  FXuint size = 0;
  FXuint iconIndex = 0;
  FXuint show = 0;
  FXuint hotKeyAndReserved = 0;
  FXuint linkInfoFlags = 0;
  FXuint driveType = 0;
  std::string volumeLabel;
  std::string ansiPath;
  std::string suffix;
  std::u16string unicodePath;
  std::u16string unicodeSuffix;
  std::u16string description;
  std::u16string iconLocation;
  FXuint terminal = 1;
};

class Reader {
public:
  explicit Reader(const Bytes& bytes) : b(bytes) {}
  // Once a read runs past the end, ok stays false for good, and every later read returns 0.
  bool ok = true;
  FXuint u16(size_t at) {
    if (at + 2 > b.size()) return fail();
    // Little-endian: the bytes 4C 00 give 0x4C.
    return b[at] | (b[at + 1] << 8);
  }
  // Built from two little-endian halves; the bytes 4C 00 00 00 give 0x4C.
  FXuint u32(size_t at) { return u16(at) | (u16(at + 2) << 16); }
  FXulong u64(size_t at) { return u32(at) | (static_cast<FXulong>(u32(at + 4)) << 32); }
  std::string ansi(size_t at) {
    std::string s;
    for (; at < b.size() && b[at]; ++at) s += static_cast<char>(b[at]);
    // A string that runs to the end without a terminating NUL marks the read as failed.
    if (at >= b.size()) fail();
    return s;
  }
  std::u16string unicode(size_t at) {
    std::u16string s;
    // Ends at a zero unit or at a failed read, which also yields 0, so the loop cannot run past
    // the bytes.
    for (FXuint c; (c = u16(at)) != 0 && ok; at += 2) s += static_cast<char16_t>(c);
    return s;
  }
  // Reads a 16-bit count of UTF-16 units followed by that many units. It moves at past them, so
  // the next counted string starts where this one ends.
  std::u16string counted(size_t& at) {
    FXuint n = u16(at);
    at += 2;
    std::u16string s;
    for (FXuint i = 0; i < n && ok; ++i, at += 2) s += static_cast<char16_t>(u16(at));
    return s;
  }
  FXuint fail() {
    ok = false;
    return 0;
  }

private:
  const Bytes& b;
};

// False when the bytes end before a field or the LinkInfo sizes disagree.
bool readLink(const Bytes& bytes, ReadLink& link) {
  Reader r(bytes);
  link.headerSize = r.u32(0);
  // The 16 raw class-identifier bytes sit at offsets 4 to 19, right after the header size.
  if (bytes.size() >= 20) link.clsid.assign(bytes.begin() + 4, bytes.begin() + 20);
  link.flags = r.u32(20);
  link.attributes = r.u32(24);
  link.created = r.u64(28);
  link.accessed = r.u64(36);
  link.written = r.u64(44);
  link.size = r.u32(52);
  link.iconIndex = r.u32(56);
  link.show = r.u32(60);
  // Hot key and reserved bytes 64 to 75 are OR'd together, so a single comparison with 0 checks
  // them all.
  link.hotKeyAndReserved = r.u32(64) | r.u32(68) | r.u32(72);

  // LinkInfo follows the header directly, because no item ID list is written (flag 0x01 is
  // absent).
  const size_t info = link.headerSize;
  // Every offset inside LinkInfo counts from LinkInfo's own start.
  FXuint infoSize = r.u32(info);
  FXuint infoHeaderSize = r.u32(info + 4);
  link.linkInfoFlags = r.u32(info + 8);
  size_t volume = info + r.u32(info + 12);
  link.ansiPath = r.ansi(info + r.u32(info + 16));
  // A non-zero network offset means a network location, which these links never hold.
  if (r.u32(info + 20) != 0) return false;  // no network location
  link.suffix = r.ansi(info + r.u32(info + 24));
  // The Unicode path offsets exist only in a LinkInfo header of at least 0x24 bytes.
  if (infoHeaderSize >= 0x24) {
    link.unicodePath = r.unicode(info + r.u32(info + 28));
    link.unicodeSuffix = r.unicode(info + r.u32(info + 32));
  }
  // A volume record shorter than 0x10 bytes cannot hold the fields read next.
  if (r.u32(volume) < 0x10) return false;
  link.driveType = r.u32(volume + 4);
  link.volumeLabel = r.ansi(volume + r.u32(volume + 12));

  // The string data starts right after LinkInfo, at its declared total size.
  size_t at = info + infoSize;
  link.description = r.counted(at);
  link.iconLocation = r.counted(at);
  link.terminal = r.u32(at);
  // The terminal block must end exactly at the last byte, so any trailing bytes fail the read.
  return r.ok && at + 4 == bytes.size();
}

struct LinkCase {
  const char* name;
  std::string target;
  std::u16string target16;
  // Characters outside Latin-1 become a single '?' each. The astral U+1F600, two UTF-16 units,
  // gives one '?'.
  std::string ansi;  // the ANSI copy older readers see
  std::string description;
  std::u16string description16;
  std::string icon;
  std::u16string icon16;
  FXint iconIndex;
  ShellLinkTarget state;
  // The expected file attributes: 0x80 (normal) for a missing target, 0x20 (archive) for a file,
  // 0x10 (directory) for a folder.
  FXuint attributes;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) {
  return out << c.name;
}

ShellLinkTarget existing(bool folder) {
  ShellLinkTarget state;
  state.exists = true;
  state.folder = folder;
  state.created = 0x01D9000011112222ULL;
  state.accessed = 0x01D9000033334444ULL;
  state.written = 0x01D9000055556666ULL;
  // The size is above 32 bits; only its low half, 5, fits into the header's size field.
  state.size = 0x100000005ULL;
  return state;
}

class ShellLinkBytes : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ShellLinkBytes, ReadBackGivesEveryPart) {
  const LinkCase& c = GetParam();
  Bytes bytes;
  ASSERT_TRUE(buildShellLink(bytes, c.target.c_str(), c.description.c_str(), c.icon.c_str(), c.iconIndex, c.state));
  ReadLink link;
  ASSERT_TRUE(readLink(bytes, link));

  EXPECT_EQ(link.headerSize, 0x4Cu);
  // The shell link class identifier 00021401-0000-0000-C000-000000000046, in its stored byte
  // order.
  EXPECT_EQ(link.clsid, std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16));
  EXPECT_EQ(link.flags, 0x02u | 0x04u | 0x40u | 0x80u);  // link info, name, icon location, Unicode
  EXPECT_EQ(link.attributes, c.attributes);
  FXulong low32 = c.state.size & 0xFFFFFFFFu;
  // A missing target leaves all three times and the size at zero.
  EXPECT_EQ(link.created, c.state.exists ? c.state.created : 0u);
  EXPECT_EQ(link.accessed, c.state.exists ? c.state.accessed : 0u);
  EXPECT_EQ(link.written, c.state.exists ? c.state.written : 0u);
  EXPECT_EQ(link.size, c.state.exists ? low32 : 0u);
  // An index of -1 is stored as 0xFFFFFFFF.
  EXPECT_EQ(link.iconIndex, static_cast<FXuint>(c.iconIndex));
  // Show command 1 is the normal window.
  EXPECT_EQ(link.show, 1u);
  EXPECT_EQ(link.hotKeyAndReserved, 0u);

  EXPECT_EQ(link.linkInfoFlags, 1u);  // volume and local base path
  EXPECT_EQ(link.driveType, 3u);      // fixed drive
  EXPECT_EQ(link.volumeLabel, "");
  EXPECT_EQ(link.ansiPath, c.ansi);
  EXPECT_EQ(link.suffix, "");
  EXPECT_EQ(link.unicodePath, c.target16);
  EXPECT_EQ(link.unicodeSuffix, u"");

  EXPECT_EQ(link.description, c.description16);
  EXPECT_EQ(link.iconLocation, c.icon16);
  EXPECT_EQ(link.terminal, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ShellLinkBytes,
    ::testing::Values(
        LinkCase{"missing_target", "/opt/selvar/install_selvar", u"/opt/selvar/install_selvar",
                 "/opt/selvar/install_selvar", "Logiciel Selvar", u"Logiciel Selvar", "/opt/selvar/selvar.ico",
                 u"/opt/selvar/selvar.ico", 0, ShellLinkTarget(), 0x80},
        LinkCase{"latin1_file", "/home/\xc3\xa9lodie/\xc3\xa9t\xc3\xa9/prog", u"/home/\u00e9lodie/\u00e9t\u00e9/prog",
                 "/home/\xe9lodie/\xe9t\xe9/prog", "No\xc3\xabl", u"No\u00ebl", "/home/\xc3\xa9lodie/i.ico",
                 u"/home/\u00e9lodie/i.ico", 2, existing(false), 0x20},
        LinkCase{"outside_latin1_folder", "/opt/\xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac", u"/opt/\u65e5\u672c \u20ac",
                 "/opt/?? ?", "", u"", "", u"", 0, existing(true), 0x10},
        LinkCase{"astral_character", "/opt/\xf0\x9f\x98\x80/x", u"/opt/\U0001F600/x", "/opt/?/x",
                 "\xf0\x9f\x98\x80", u"\U0001F600", "i.ico", u"i.ico", -1, ShellLinkTarget(), 0x80}));

struct RefusedCase {
  const char* name;
  std::string target;
  std::string description;
  std::string icon;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
  return out << c.name;
}

class ShellLinkRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ShellLinkRefused, LeavesTheBytesAlone) {
  const RefusedCase& c = GetParam();
  // Prefilled with three 0x55 bytes, so any write or clear on refusal would show.
  Bytes bytes(3, 0x55);
  // The explicit length keeps the raw bytes, including the invalid ones.
  EXPECT_FALSE(buildShellLink(bytes, FXString(c.target.data(), static_cast<FXint>(c.target.size())),
                              c.description.c_str(), c.icon.c_str(), 0, ShellLinkTarget()));
  EXPECT_EQ(bytes, Bytes(3, 0x55));
}

// Refused inputs are invalid UTF-8 (a stray byte, a cut sequence, an overlong form, a surrogate, a
// value above U+10FFFF) or Latin-1 bytes in the description. Length limits are also tested: the
// target is refused at 0xFFFF bytes, the description and icon at 0x10000.
INSTANTIATE_TEST_SUITE_P(
    Links, ShellLinkRefused,
    ::testing::Values(RefusedCase{"empty_target", "", "d", "i"},
                      RefusedCase{"stray_byte_in_target", "/opt/\xff", "d", "i"},
                      RefusedCase{"cut_sequence_in_target", "/opt/\xc3", "d", "i"},
                      RefusedCase{"overlong_slash_in_target", "/opt/\xc0\xaf", "d", "i"},
                      RefusedCase{"surrogate_in_target", "/opt/\xed\xa0\x80", "d", "i"},
                      RefusedCase{"beyond_unicode_in_target", "/opt/\xf4\x90\x80\x80", "d", "i"},
                      RefusedCase{"bad_description", "/opt/x", "\xe9t\xe9", "i"},
                      RefusedCase{"bad_icon", "/opt/x", "d", "/opt/\x80.ico"},
                      RefusedCase{"target_too_long", std::string(0xFFFF, 'a'), "d", "i"},
                      RefusedCase{"description_too_long", "/opt/x", std::string(0x10000, 'a'), "i"},
                      RefusedCase{"icon_too_long", "/opt/x", "d", std::string(0x10000, 'a')}));

TEST(ShellLink, LongestTextsFit) {
  Bytes bytes;
  // The longest target accepted is one byte shorter than the longest description and icon, which
  // reach the full 16-bit count.
  std::string target(0xFFFE, 'a');
  std::string text(0xFFFF, 'b');
  ASSERT_TRUE(buildShellLink(bytes, target.c_str(), text.c_str(), text.c_str(), 0, ShellLinkTarget()));
  ReadLink link;
  ASSERT_TRUE(readLink(bytes, link));
  EXPECT_EQ(link.unicodePath.size(), 0xFFFEu);
  EXPECT_EQ(link.description.size(), 0xFFFFu);
  EXPECT_EQ(link.iconLocation.size(), 0xFFFFu);
}

TEST(ShellLink, FileTimesCountFrom1601) {
  // 11644473600 seconds times 10^7 steps per second.
  const FXulong epoch1970 = 116444736000000000ULL;  // 369 years of 100 ns steps
  EXPECT_EQ(fileTimeFromUnix(0, 0), epoch1970);
  // 1 s gives 10000000 steps; 999 ns gives 9.99 steps, truncated to 9.
  EXPECT_EQ(fileTimeFromUnix(1, 999), epoch1970 + 10000009);  // below 100 ns is dropped
  // 1700000000 s × 10^7 = 17000000000000000, and 500000000 ns = 5000000 steps.
  EXPECT_EQ(fileTimeFromUnix(1700000000, 500000000), epoch1970 + 17000000005000000ULL);
  // The start of 1601 maps to 0, and an earlier time is clamped to 0 rather than wrapping around.
  EXPECT_EQ(fileTimeFromUnix(-11644473600LL, 0), 0u);
  EXPECT_EQ(fileTimeFromUnix(-11644473601LL, 0), 0u);
}

}  // namespace
