/*
 * Tests PackageSignature, which checks a package against a minisign signature file and one
 * expected public key. The fixture makes two key pairs once per suite with the minisign tool
 * through the common helpers; each test then signs a 200000-byte pseudo-random package and checks
 * the status verify returns. The main parameterised test spoils the package or one of the
 * signature file's four lines in one way per case, and checks both the status and that each
 * refusal leaves a line in the log. Other tests cover key parsing and the key id text, parsing the
 * trusted comment, checks on data in memory, and the size cap for legacy signatures.
 */
#include "support/PackageSignature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/Minisign.h"
#include "common/TempDir.h"
#include "support/Log.h"

using namespace FX;

namespace {

// What a case does to the package or to its good signature file.
enum class Change {
  None,
  // Each line gets "\r" before its "\n", and the case still expects Verified.
  CrlfLines,              // a signature file saved by a Windows editor
  EmptyPackage,           // signing a file of 0 bytes
  PackageByte,            // one byte of the package changed after signing
  OtherKey,               // signed by another vendor's key
  SameIdOtherKey,         // another key's signature claiming the right key id
  KindSwapped,            // "ED" turned into "Ed" or back
  TrustedCommentAltered,  // one character of the trusted comment changed
  // The file is deleted, giving SignatureMissing rather than SignatureMalformed.
  NoSignatureFile,
  // The file exists but holds no bytes.
  EmptySignatureFile,
  CutAfterSignatureLine,
  CutInGlobalSignature,
  NoUntrustedComment,
  NotBase64,
  UnknownAlgorithm,
  TrailingData,
  Oversized               // a huge untrusted comment
};

// legacy picks minisign's legacy mode, which signs the file itself, over the default, which signs
// a hash of it; expected is the status verify must return.
struct Case {
  const char* name;
  bool legacy;
  Change change;
  PackageSignature::Status expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name << (c.legacy ? " (legacy)" : " (pre-hashed)");
}

// ENCODED_LEN counts the terminating NUL that sodium_bin2base64 writes, so one byte is dropped to
// leave only the base64 text.
std::string base64(const std::vector<unsigned char>& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

// Decoded data is never longer than its base64 text, so text.size() bytes are enough; the vector
// is then cut to the length actually decoded.
std::vector<unsigned char> unbase64(const std::string& text) {
  std::vector<unsigned char> bytes(text.size());
  size_t length = 0;
  sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  bytes.resize(length);
  return bytes;
}

// A final "\n" adds no empty last entry, so a signature file of four newline-ended lines yields
// exactly four strings.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Ends every line with "\n", so splitLines followed by joinLines gives back a newline-ended text.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Larger than the verifier's read chunk, so the hash is streamed in pieces.
std::string packageBytes() {
  // A linear congruential generator with a fixed seed gives the same bytes on every run, and each
  // byte is taken from bits 16 and up of the state.
  std::string bytes(200000, '\0');
  unsigned state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

// Two vendors' key pairs, made once for the whole suite.
class PackageSignatureTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Without the tool, no keys are made and SetUp skips every test; if making them fails, ready
    // stays false and every test fails in SetUp.
    if (!minisign::available()) return;
    keys = std::make_unique<TempDir>();
    ready = minisign::makeKeys(keys->file("a.pub"), keys->file("a.key")) &&
            minisign::makeKeys(keys->file("b.pub"), keys->file("b.key"));
  }
  static void TearDownTestSuite() { keys.reset(); }

  void SetUp() override {
    if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
    ASSERT_TRUE(ready) << "minisign could not make the key pairs";
    // Each test logs to its own temporary file, so the log checks see only that test's lines.
    setLogPath(dir.file("log.txt").c_str());
  }
  void TearDown() override { setLogPath(""); }

  // The base64 line of key A's public key file, the form verify and setKey take.
  static std::string keyA() { return minisign::publicKeyLine(keys->file("a.pub")); }

  // The package signed with key A (or B), its signature file's text.
  std::string signPackage(const std::string& bytes, bool legacy, const char* secret = "a.key") {
    // Writing the package and signing it both overwrite the previous files, so a test can sign
    // again with another key.
    writeFile(package, bytes);
    EXPECT_TRUE(minisign::sign(keys->file(secret), package, signature, legacy));
    return readFile(signature);
  }

  static std::unique_ptr<TempDir> keys;
  static bool ready;
  TempDir dir;
  // dir is declared before these members, so it exists when they are initialised from it.
  std::string package = dir.file("paquet.zip");
  std::string signature = dir.file("paquet.zip.minisig");
};

std::unique_ptr<TempDir> PackageSignatureTest::keys;
bool PackageSignatureTest::ready = false;

class PackageSignatureCase : public PackageSignatureTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PackageSignatureCase, OnlyTheVendorsUnchangedPackageVerifies) {
  const Case& c = GetParam();
  std::string bytes = c.change == Change::EmptyPackage ? std::string() : packageBytes();
  std::string text = signPackage(bytes, c.legacy, c.change == Change::OtherKey ? "b.key" : "a.key");
  std::vector<std::string> lines = splitLines(text);
  // A minisign signature file has four lines: the untrusted comment, the base64 signature, the
  // trusted comment, and the base64 global signature over signature and trusted comment.
  ASSERT_EQ(lines.size(), 4u) << text;

  switch (c.change) {
    case Change::None:
    case Change::EmptyPackage:
    case Change::OtherKey:
      break;
    case Change::CrlfLines:
      for (std::string& line : lines) line += "\r";
      text = joinLines(lines);
      break;
    case Change::PackageByte:
      // Flipping the low bit of byte 150000 changes the package deep inside it after signing, so
      // only the signature check can notice.
      bytes[150000] = static_cast<char>(bytes[150000] ^ 1);
      writeFile(package, bytes);
      break;
    case Change::SameIdOtherKey: {
      // A public key decodes to two algorithm bytes, the 8-byte key id, then the key, so bytes 2
      // to 9 hold key A's id.
      std::vector<unsigned char> idOfA = unbase64(keyA());
      std::string other = signPackage(bytes, c.legacy, "b.key");
      std::vector<std::string> otherLines = splitLines(other);
      std::vector<unsigned char> raw = unbase64(otherLines[1]);
      // B's signature keeps its own bytes but carries A's id, so the key-id check passes and only
      // the signature check fails, giving SignatureBad.
      std::copy(idOfA.begin() + 2, idOfA.begin() + 10, raw.begin() + 2);
      otherLines[1] = base64(raw);
      text = joinLines(otherLines);
      break;
    }
    case Change::KindSwapped:
    case Change::UnknownAlgorithm: {
      std::vector<unsigned char> raw = unbase64(lines[1]);
      // Byte 1 of the decoded signature is the second letter of its algorithm: 'D' and 'd' switch
      // between pre-hashed and legacy, so the signature no longer matches, while 'X' names no
      // known algorithm.
      raw[1] = c.change == Change::UnknownAlgorithm ? 'X' : (raw[1] == 'D' ? 'd' : 'D');
      lines[1] = base64(raw);
      text = joinLines(lines);
      break;
    }
    case Change::TrustedCommentAltered: {
      size_t digit = lines[2].find_first_of("0123456789");
      ASSERT_NE(digit, std::string::npos) << lines[2];
      // The first digit is raised by one, or a '9' turned to '8', so the line stays well formed
      // but the global signature no longer covers it.
      lines[2][digit] = lines[2][digit] == '9' ? '8' : static_cast<char>(lines[2][digit] + 1);
      text = joinLines(lines);
      break;
    }
    case Change::NoSignatureFile:
      text.clear();
      break;
    case Change::EmptySignatureFile:
      text.clear();
      break;
    case Change::CutAfterSignatureLine:
      text = lines[0] + "\n" + lines[1] + "\n";
      break;
    case Change::CutInGlobalSignature:
      // Dropping the last 20 characters cuts into the global signature line and removes its line
      // end.
      text = text.substr(0, text.size() - 20);
      break;
    case Change::NoUntrustedComment:
      text = joinLines({lines[1], lines[2], lines[3]});
      break;
    case Change::NotBase64:
      // '*' is not a base64 character, so decoding the signature line fails.
      lines[1][10] = '*';
      text = joinLines(lines);
      break;
    case Change::TrailingData:
      // A second signature's first line after the four expected ones is refused, not ignored.
      text += "untrusted comment: second signature\n";
      break;
    case Change::Oversized:
      // A comment of maxSignatureSize extra bytes puts the whole file above the size verify
      // accepts.
      lines[0] += std::string(PackageSignature::maxSignatureSize, 'x');
      text = joinLines(lines);
      break;
  }
  if (c.change == Change::NoSignatureFile) {
    std::filesystem::remove(signature);
  } else {
    writeFile(signature, text);
  }

  EXPECT_EQ(PackageSignature::verify(FXString(keyA().c_str()), package.c_str(), signature.c_str()), c.expected);
  // Every refusal says why in the log, in the house form.
  std::string log = readFile(dir.file("log.txt"));
  if (c.expected == PackageSignature::Verified) {
    EXPECT_EQ(log, "");
  } else {
    // A refusal must log a line naming PackageSignature::, while a success must leave the log
    // empty.
    EXPECT_NE(log.find("PackageSignature::"), std::string::npos) << log;
  }
}

using S = PackageSignature;
// Cases about the signature file's form run only in the pre-hashed mode; the cases that change the
// package, the key or the signed content run in both modes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageSignatureCase,
    ::testing::Values(Case{"good", false, Change::None, S::Verified}, Case{"good", true, Change::None, S::Verified},
                      Case{"crlf", false, Change::CrlfLines, S::Verified},
                      Case{"empty package", false, Change::EmptyPackage, S::Verified},
                      Case{"empty package", true, Change::EmptyPackage, S::Verified},
                      Case{"package byte", false, Change::PackageByte, S::SignatureBad},
                      Case{"package byte", true, Change::PackageByte, S::SignatureBad},
                      Case{"other key", false, Change::OtherKey, S::KeyMismatch},
                      Case{"other key", true, Change::OtherKey, S::KeyMismatch},
                      Case{"same id, other key", false, Change::SameIdOtherKey, S::SignatureBad},
                      Case{"same id, other key", true, Change::SameIdOtherKey, S::SignatureBad},
                      Case{"kind swapped", false, Change::KindSwapped, S::SignatureBad},
                      Case{"kind swapped", true, Change::KindSwapped, S::SignatureBad},
                      Case{"trusted comment", false, Change::TrustedCommentAltered, S::CommentBad},
                      Case{"trusted comment", true, Change::TrustedCommentAltered, S::CommentBad},
                      Case{"no signature file", false, Change::NoSignatureFile, S::SignatureMissing},
                      Case{"empty signature file", false, Change::EmptySignatureFile, S::SignatureMalformed},
                      Case{"cut after signature", false, Change::CutAfterSignatureLine, S::SignatureMalformed},
                      Case{"cut in global signature", false, Change::CutInGlobalSignature, S::SignatureMalformed},
                      Case{"no untrusted comment", false, Change::NoUntrustedComment, S::SignatureMalformed},
                      Case{"not base64", false, Change::NotBase64, S::SignatureMalformed},
                      Case{"unknown algorithm", false, Change::UnknownAlgorithm, S::SignatureMalformed},
                      Case{"trailing data", false, Change::TrailingData, S::SignatureMalformed},
                      Case{"oversized", false, Change::Oversized, S::SignatureMalformed}));

TEST_F(PackageSignatureTest, KeyIdIsSpelledAsMinisignDoes) {
  PackageSignature verifier;
  // The setting may hold the line with the spaces or line break it was pasted with.
  ASSERT_TRUE(verifier.setKey(FXString((" " + keyA() + "\n").c_str())));
  EXPECT_EQ(std::string(verifier.keyId().text()), minisign::publicKeyId(keys->file("a.pub")));
  // The id is stored little-endian and printed without leading zeros.
  std::vector<unsigned char> raw = unbase64(keyA());
  const struct {
    std::vector<unsigned char> id;
    const char* text;
  } ids[] = {{{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
             {{0x05, 0, 0, 0, 0, 0, 0, 0}, "5"},
             {{0xB5, 0x18, 0x78, 0xCA, 0x99, 0xC8, 0xCC, 0x0D}, "DCCC899CA7818B5"},
             {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8}, "F807060504030201"}};
  for (const auto& id : ids) {
    // Overwriting bytes 2 to 9 of the decoded key with each id, then encoding again, gives a key
    // that setKey accepts.
    std::copy(id.id.begin(), id.id.end(), raw.begin() + 2);
    ASSERT_TRUE(verifier.setKey(FXString(base64(raw).c_str())));
    // The id is read as a little-endian number and printed in hex without leading zeros, so an id
    // whose first byte is 0x05 and whose other bytes are 0 prints as "5".
    EXPECT_STREQ(verifier.keyId().text(), id.text);
  }
}

TEST_F(PackageSignatureTest, KeyMismatchLogsBothKeyIds) {
  signPackage(packageBytes(), false, "b.key");
  EXPECT_EQ(PackageSignature::verify(FXString(keyA().c_str()), package.c_str(), signature.c_str()),
            PackageSignature::KeyMismatch);
  std::string expected = "PackageSignature::verify : signed with key " +
                         minisign::publicKeyId(keys->file("b.pub")) + ", expected key " +
                         minisign::publicKeyId(keys->file("a.pub")) + "\n";
  // The log line names both ids: the one the signature carries, then the one the key expects.
  EXPECT_NE(readFile(dir.file("log.txt")).find(expected), std::string::npos) << readFile(dir.file("log.txt"));
}

TEST_F(PackageSignatureTest, MalformedKeysAreRefusedBeforeAnythingIsRead) {
  std::string good = keyA();
  std::vector<unsigned char> raw = unbase64(good);
  std::vector<unsigned char> otherAlgorithm = raw;
  otherAlgorithm[1] = 'D';
  std::string signatureLine = splitLines(signPackage(packageBytes(), false))[1];
  // The keys refused are: empty, four characters short, four characters too long, a comment line,
  // a key whose algorithm letters read "ED", and a signature line in place of a key.
  for (const std::string& key : std::vector<std::string>{std::string(), good.substr(0, good.size() - 4), good + "AAAA",
                                 std::string("untrusted comment: minisign public key"), base64(otherAlgorithm), signatureLine}) {
    SCOPED_TRACE(key);
    PackageSignature verifier;
    EXPECT_FALSE(verifier.setKey(FXString(key.c_str())));
    EXPECT_FALSE(verifier.hasKey());
    // The static verify reports KeyInvalid for each bad key, although a well-formed signature and
    // package exist.
    EXPECT_EQ(PackageSignature::verify(FXString(key.c_str()), package.c_str(), signature.c_str()),
              PackageSignature::KeyInvalid);
  }
}

TEST_F(PackageSignatureTest, TrustedCommentAndKindAreRead) {
  writeFile(package, "paquet");
  ASSERT_TRUE(minisign::sign(keys->file("a.key"), package, signature, false, "Vendara 15"));
  std::string text = readFile(signature);
  PackageSignature verifier;
  ASSERT_TRUE(verifier.parse(reinterpret_cast<const FXuchar*>(text.data()), static_cast<FXival>(text.size())));
  // The default mode signs a hash, so prehashed() is true, and the trusted comment reads back as
  // the text passed to sign.
  EXPECT_TRUE(verifier.prehashed());
  EXPECT_STREQ(verifier.trustedComment().text(), "Vendara 15");
}

// The in-memory check, which the fuzz target drives, agrees with the file check.
TEST_F(PackageSignatureTest, DataInMemoryVerifiesLikeTheFile) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "pre-hashed");
    std::string bytes = packageBytes();
    std::string text = signPackage(bytes, legacy);
    PackageSignature verifier;
    ASSERT_TRUE(verifier.setKey(FXString(keyA().c_str())));
    ASSERT_TRUE(verifier.parse(reinterpret_cast<const FXuchar*>(text.data()), static_cast<FXival>(text.size())));
    EXPECT_EQ(verifier.prehashed(), !legacy);
    auto data = reinterpret_cast<const FXuchar*>(bytes.data());
    EXPECT_EQ(verifier.verifyData(data, static_cast<FXival>(bytes.size())), PackageSignature::Verified);
    // One byte fewer is different data, so the same signature gives SignatureBad.
    EXPECT_EQ(verifier.verifyData(data, static_cast<FXival>(bytes.size()) - 1), PackageSignature::SignatureBad);
    // A missing package file gives PackageUnreadable, not a signature status.
    EXPECT_EQ(verifier.verifyFile(dir.file("absent.zip").c_str()), PackageSignature::PackageUnreadable);
  }
}

// A legacy signature needs the file in memory: one above the cap is refused
// before it is read (the file is sparse, it takes no room).
TEST_F(PackageSignatureTest, LegacySignatureOverAHugeFileIsRefused) {
  signPackage("petit", true);
  // The small signature stays in place; the package grows to one byte over the cap, so only its
  // size can cause the refusal.
  std::filesystem::resize_file(package, static_cast<std::uintmax_t>(PackageSignature::maxLegacySize) + 1);
  EXPECT_EQ(PackageSignature::verify(FXString(keyA().c_str()), package.c_str(), signature.c_str()),
            PackageSignature::PackageUnreadable);
  EXPECT_NE(readFile(dir.file("log.txt")).find("is too large for a legacy signature"), std::string::npos);
}

TEST_F(PackageSignatureTest, NothingVerifiesWithoutKeyOrSignature) {
  PackageSignature verifier;
  const FXuchar byte = 0;
  // With no key set, verifyData gives KeyInvalid before anything else is checked.
  EXPECT_EQ(verifier.verifyData(&byte, 1), PackageSignature::KeyInvalid);
  ASSERT_TRUE(verifier.setKey(FXString(keyA().c_str())));
  // With a key but no parsed signature, the same call gives SignatureMalformed.
  EXPECT_EQ(verifier.verifyData(&byte, 1), PackageSignature::SignatureMalformed);
  // A failed parse forgets the signature read before.
  std::string text = signPackage("x", false);
  ASSERT_TRUE(verifier.parse(reinterpret_cast<const FXuchar*>(text.data()), static_cast<FXival>(text.size())));
  // Parsing only the first 10 bytes fails and drops the good signature parsed just before, so
  // verifyFile then reports SignatureMalformed for a package that the earlier signature would
  // verify.
  EXPECT_FALSE(verifier.parse(reinterpret_cast<const FXuchar*>(text.data()), 10));
  EXPECT_EQ(verifier.verifyFile(package.c_str()), PackageSignature::SignatureMalformed);
}

}  // namespace
