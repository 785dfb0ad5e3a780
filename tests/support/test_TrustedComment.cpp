/*
 * Checks that a TrustedComment survives format() followed by parse() field for field, and that
 * parse() refuses malformed text. The first test fills one object, gives its format() text to a
 * fresh object's parse(), and compares each field and isDelta(). The second gives hand-written
 * texts straight to parse() and expects false, a non-empty reason and four empty fields.
 */
#include "support/TrustedComment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FX;

namespace {

// Comments as the vendor's signing step writes them: read back field by field.
TEST(TrustedComment, ReadsBackWhatItWrites) {
  // One comment to write. An empty from makes it a full package, so isDelta() must be false.
  struct Case {
    const char* product;
    const char* version;
    const char* from;
    const char* file;
  };
  // The cases cover a delta, a product with an underscore and a dot, a file name with blanks, and
  // a nine-digit version. The last file name holds '=' and ' file=', which must come back as part
  // of the name and not as a new field.
  const std::vector<Case> cases = {
      {"selvar-win32", "14", "", "maj14.zip"},
      {"selvar-win32", "14", "12", "maj14.zip.from-12.delta"},
      {"selvar_v2.1", "0", "", "paquet avec des blancs.sva"},
      {"selvar-win32", "999999999", "1", "a=b file=c"},
  };
  for (const Case& c : cases) {
    TrustedComment written;
    written.product = c.product;
    written.version = c.version;
    written.from = c.from;
    written.file = c.file;
    TrustedComment read;
    FXString reason;
    // On failure the formatted text is printed with the reason, so a broken round trip shows what
    // format() produced.
    ASSERT_TRUE(read.parse(written.format(), reason)) << written.format().text() << ": " << reason.text();
    EXPECT_EQ(std::string(c.product), read.product.text());
    EXPECT_EQ(std::string(c.version), read.version.text());
    EXPECT_EQ(std::string(c.from), read.from.text());
    EXPECT_EQ(std::string(c.file), read.file.text());
    // *c.from != 0 is true for any non-empty from, so isDelta() must depend on from alone.
    EXPECT_EQ(*c.from != 0, read.isDelta());
  }
}

// Anything else is refused, and leaves nothing half read.
TEST(TrustedComment, RefusesAnyOtherText) {
  // Each pair is a label printed on failure and a text that breaks one rule. The rules tested
  // include the tag, single blanks, the field order product, version, from, file, no unknown
  // field, a plain decimal version of limited length, and a file or product that cannot act as a
  // path.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"minisign's default", "timestamp:1700000000\tfile:maj14.zip\thashed"},
      {"empty", ""},
      {"other tag", "selvar2 product=selvar-win32 version=14 file=maj14.zip"},
      {"two blanks", "selvar  product=selvar-win32 version=14 file=maj14.zip"},
      {"fields out of order", "selvar version=14 product=selvar-win32 file=maj14.zip"},
      {"no product", "selvar version=14 file=maj14.zip"},
      {"no version", "selvar product=selvar-win32 file=maj14.zip"},
      {"no file", "selvar product=selvar-win32 version=14"},
      {"empty file", "selvar product=selvar-win32 version=14 file="},
      {"file with a slash", "selvar product=selvar-win32 version=14 file=../maj14.zip"},
      {"file with a backslash", "selvar product=selvar-win32 version=14 file=a\\maj14.zip"},
      {"file with a tab", "selvar product=selvar-win32 version=14 file=maj\t14.zip"},
      {"file ending in a blank", "selvar product=selvar-win32 version=14 file=maj14.zip "},
      {"file as a parent", "selvar product=selvar-win32 version=14 file=.."},
      {"version with a sign", "selvar product=selvar-win32 version=+14 file=maj14.zip"},
      {"version with a leading zero", "selvar product=selvar-win32 version=014 file=maj14.zip"},
      {"version too long", "selvar product=selvar-win32 version=1234567890 file=maj14.zip"},
      {"version not decimal", "selvar product=selvar-win32 version=0x14 file=maj14.zip"},
      {"empty from", "selvar product=selvar-win32 version=14 from= file=maj14.zip"},
      {"unknown field", "selvar product=selvar-win32 version=14 build=3 file=maj14.zip"},
      {"product with a slash", "selvar product=selvar/win32 version=14 file=maj14.zip"},
      {"empty product", "selvar product= version=14 file=maj14.zip"},
  };
  for (const auto& c : cases) {
    TrustedComment read;
    FXString reason;
    EXPECT_FALSE(read.parse(c.second.c_str(), reason)) << c.first;
    // Every refusal must come with a reason, the empty text included.
    EXPECT_FALSE(reason.empty()) << c.first;
    EXPECT_TRUE(read.product.empty() && read.version.empty() && read.from.empty() && read.file.empty()) << c.first;
  }
}

}  // namespace
