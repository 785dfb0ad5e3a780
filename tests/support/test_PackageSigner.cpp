/*
 * Checks that PackageSigner, given keys made by the minisign tool, writes a ".minisig" file that
 * both minisign and PackageSignature accept, with the trusted comment carried through unchanged.
 * It also checks that keys it cannot open are refused with a distinct status and never leave a
 * signature behind. Before each test the fixture skips when minisign is absent, sends the log into
 * the test's temporary folder and writes the package. check() then reads the package and its
 * signature back the way the installer does.
 */
#include "support/PackageSigner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Files.h"
#include "common/Minisign.h"
#include "common/TempDir.h"
#include "support/Log.h"
#include "support/PackageSignature.h"
#include "support/TrustedComment.h"

using namespace FX;

namespace {

// The trusted comment signed into every signature. The first test requires it to parse as a
// TrustedComment after the round trip.
const char comment[] = "selvar product=selvar-win32 version=14 from=12 file=maj14.zip.from-12.delta";

// Keys made by minisign itself: without password (-W) and encrypted with one.
class PackageSignerTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
    // Sending the log into the temporary folder lets the first test read it and confirm the
    // password never appears there.
    setLogPath(dir.file("log.txt").c_str());
    // The package is 200003 bytes: 200000 'x' followed by "fin".
    writeFile(file, std::string(200000, 'x') + "fin");
  }
  // Detaches the log from this test's folder, so that later tests do not write into it.
  void TearDown() override { setLogPath(""); }

  // The signature the installer reads: verified with the public key, and its trusted comment.
  PackageSignature::Status check(const std::string& publicFile, FXString& trusted) {
    FXFile package;
    // A package that cannot be opened is reported as PackageUnreadable without calling verify.
    if (!package.open(file.c_str(), FXIO::Reading)) return PackageSignature::PackageUnreadable;
    // The signature path is the package path plus ".minisig", the same name that sign() is given
    // in the tests.
    return PackageSignature::verify(minisign::publicKeyLine(publicFile).c_str(), package, file.c_str(),
                                    (file + ".minisig").c_str(), &trusted);
  }

  TempDir dir;
  // Members are initialised in declaration order, so dir exists before file asks it for a path.
  std::string file = dir.file("maj14.zip.from-12.delta");
};

TEST_F(PackageSignerTest, SignsWithMinisignsKeysAsMinisignDoes) {
  ASSERT_TRUE(minisign::makeKeys(dir.file("plain.pub"), dir.file("plain.key")));
  ASSERT_TRUE(minisign::makeKeysWithPassword(dir.file("sealed.pub"), dir.file("sealed.key"), "mot de passe"));
  struct Case {
    const char* key;
    const char* password;
  };
  // Both key kinds go through identical steps. An empty password marks the key made without one.
  for (const Case& c : {Case{"plain", ""}, Case{"sealed", "mot de passe"}}) {
    const std::string key = dir.file(std::string(c.key) + ".key"), pub = dir.file(std::string(c.key) + ".pub");
    // encrypted() must report true exactly for the key that was sealed with a password.
    EXPECT_EQ(*c.password != 0, PackageSigner::encrypted(key.c_str())) << c.key;
    PackageSigner signer;
    ASSERT_EQ(PackageSigner::Done, signer.loadKey(key.c_str(), c.password)) << c.key;
    ASSERT_EQ(PackageSigner::Done, signer.sign(file.c_str(), comment, (file + ".minisig").c_str())) << c.key;
    // minisign's own verifier must accept the signature, not only this code's verifier.
    EXPECT_TRUE(minisign::verifies(pub, file)) << c.key;
    FXString trusted;
    EXPECT_EQ(PackageSignature::Verified, check(pub, trusted)) << c.key;
    EXPECT_EQ(std::string(comment), trusted.text()) << c.key;
    TrustedComment says;
    FXString reason;
    // On failure, the reason filled in by parse() is printed.
    EXPECT_TRUE(says.parse(trusted, reason)) << reason.text();
  }
  // The password never reaches the log.
  EXPECT_EQ(readFile(dir.file("log.txt")).find("mot de passe"), std::string::npos);
}

TEST_F(PackageSignerTest, RefusesWhatDoesNotOpenTheKey) {
  ASSERT_TRUE(minisign::makeKeysWithPassword(dir.file("sealed.pub"), dir.file("sealed.key"), "secret"));
  ASSERT_TRUE(minisign::makeKeys(dir.file("plain.pub"), dir.file("plain.key")));
  // One byte of the plain key's seed changed (the 100th base64 digit is in
  // its bytes 62 to 93): its public half no longer matches.
  {
    const std::string text = readFile(dir.file("plain.key"));
    const size_t cut = text.find('\n');
    std::string encoded = text.substr(cut + 1);
    // Flipping between 'A' and 'B' guarantees the digit changes whatever it was before.
    encoded[100] = encoded[100] == 'A' ? 'B' : 'A';
    writeFile(dir.file("damaged.key"), text.substr(0, cut + 1) + encoded);
  }
  // The first line has the shape of a key file, but the body is not base64 key data.
  writeFile(dir.file("text.key"), "untrusted comment: rien\npas une clé\n");
  struct Case {
    const char* name;
    const char* key;
    const char* password;
    PackageSigner::Status expected;
  };
  // A damaged key is expected to report the same status as a wrong password. A public key file and
  // a text file both count as malformed.
  const std::vector<Case> cases = {
      {"no password", "sealed.key", "", PackageSigner::PasswordNeeded},
      {"wrong password", "sealed.key", "secrets", PackageSigner::PasswordWrong},
      {"damaged key", "damaged.key", "", PackageSigner::PasswordWrong},
      {"public key", "plain.pub", "", PackageSigner::KeyMalformed},
      {"not a key", "text.key", "", PackageSigner::KeyMalformed},
      {"no file", "absent.key", "", PackageSigner::KeyUnreadable},
  };
  for (const Case& c : cases) {
    PackageSigner signer;
    EXPECT_EQ(c.expected, signer.loadKey(dir.file(c.key).c_str(), c.password)) << c.name;
    // After a failed load, sign() must not succeed.
    EXPECT_NE(PackageSigner::Done, signer.sign(file.c_str(), comment, (file + ".minisig").c_str())) << c.name;
  }
  // None of the refused cases created the signature file.
  EXPECT_FALSE(std::filesystem::exists(file + ".minisig"));
  PackageSigner signer;
  ASSERT_EQ(PackageSigner::Done, signer.loadKey(dir.file("plain.key").c_str(), ""));
  // Even with a good key, a comment holding a newline is refused, because the trusted comment
  // occupies a single line of the signature file.
  EXPECT_EQ(PackageSigner::CommentInvalid, signer.sign(file.c_str(), "selvar\nproduct", (file + ".minisig").c_str()));
}

}  // namespace
