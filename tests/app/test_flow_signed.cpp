// A fresh installation of signed packages: the real minisign tool signs,
// real update and FTP servers on 127.0.0.1 serve the package and its
// signature, and the installer's key comes from SELVAR_PACKAGE_KEY.
#include "app/FlowHarness.h"

#include "common/Minisign.h"
#include "net/FXFTP2.h"

using namespace FX;
using namespace flow;

namespace {

const char package[] = "paquet12.zip";

const char success[] =
    "L'installation de SELVAR est terminée correctement.\n\n"
    "Un raccourci est créé sur le bureau.\n\n"
    "Cliquer sur 'Fermer' et lancer le logiciel.";

// Every refusal shares this frame around its own reason, which the cases below supply.
std::string refused(const std::string& reason) {
  return "L'installation de SELVAR a échoué.\n\n" + reason + "\n\nLe paquet a été supprimé, rien n'a été installé.\n";
}

// What a case does to the package, its signature or the key, once signed.
enum class Change {
  None, Legacy, PackageByte, OtherKey, NoSignature, CutSignature, TrustedComment, BadKey,
  OtherVersion,    // the vendor's comment for version 11 of the same name
  OtherFile,       // the vendor's comment for another file of version 12
  HugeSignature
};

// One row of the parameterised test: the change made after signing, and the reason expected in the
// refusal.
struct SignedCase {
  const char* name;
  Change change;
  std::string result;  // empty: the installation succeeds
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const SignedCase& c) {
  return out << c.name;
}

class SignedFlow : public FlowWindow {
protected:
  SignedFlow() : FlowWindow({"install_selvar"}) {}

  void SetUp() override {
    // The skip comes before the harness's SetUp, so no server is started when minisign is missing.
    if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
    FlowWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    keys = home->path() + "/keys/";
    fs::create_directories(keys);
    // Two key pairs: the vendor's, whose public key the installer is given, and another one, used
    // only to sign the OtherKey case.
    ASSERT_TRUE(minisign::makeKeys(keys + "editeur.pub", keys + "editeur.key"));
    ASSERT_TRUE(minisign::makeKeys(keys + "autre.pub", keys + "autre.key"));
    ASSERT_TRUE(makeZip(tree, served()));
    serveCatalogue(catalogue("Vendara", 0x10, 0, 12, {{12, servers->ftp.hostPort() + "/" + package}}));
  }

  void TearDown() override {
    // The key lives in the process environment, so it must be cleared here; otherwise a later test
    // such as WithoutKeyPackagesInstallAsBefore would inherit it.
    unsetenv("SELVAR_PACKAGE_KEY");
    FlowWindow::TearDown();
  }

  std::string target() const override { return home->path() + "/selvar_vendara/"; }
  std::string served() const { return servers->ftpRoot() + "/" + package; }
  std::string signature() const { return served() + ".minisig"; }

  void useKey(const std::string& key) { setenv("SELVAR_PACKAGE_KEY", key.c_str(), 1); }

  // Name, licence, download, check and extraction.
  void install() {
    installer->shopField->setText("Vendara");
    next();
    next();
    accept();
    next();
    ASSERT_EQ(installer->switcher->getCurrent(), Installer::PAGE_PROGRESS);
    ASSERT_TRUE(waitForResult());
  }

  // Nothing of the package in the folder, and nothing else made.
  void expectNothingInstalled() {
    for (const auto& [name, content] : packageFiles()) EXPECT_FALSE(fs::exists(target() + name)) << name;
    EXPECT_FALSE(fs::exists(target() + package));
    EXPECT_FALSE(fs::exists(target() + package + ".minisig"));
    EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
    EXPECT_FALSE(fs::exists(target() + "installer_i"));
    EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  }

  std::string keys;
};

class SignedPackage : public SignedFlow, public ::testing::WithParamInterface<SignedCase> {};

TEST_P(SignedPackage, OnlyTheVendorsUnchangedPackageIsInstalled) {
  const SignedCase& c = GetParam();
  // Only OtherKey signs with the second key; every case then gives the installer the vendor's
  // public key, so that signature cannot match it.
  const char* secret = c.change == Change::OtherKey ? "autre.key" : "editeur.key";
  // The trusted comment names the file and version; OtherVersion and OtherFile keep a valid vendor
  // signature but name version 11 or the file paquet12.sva.
  const std::string comment = c.change == Change::OtherVersion ? minisign::releaseComment(package, 11)
                              : c.change == Change::OtherFile  ? minisign::releaseComment("paquet12.sva", 12)
                                                               : minisign::releaseComment(package, 12);
  ASSERT_TRUE(minisign::sign(keys + secret, served(), signature(), c.change == Change::Legacy, comment));
  useKey(minisign::publicKeyLine(keys + "editeur.pub"));
  switch (c.change) {
    case Change::PackageByte: {
      std::string bytes = readFile(served());
      // XOR with 0x20 always changes the byte, so the package's middle byte differs from what was
      // signed while its size stays the same.
      bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
      writeFile(served(), bytes);
      break;
    }
    case Change::NoSignature:
      fs::remove(signature());
      break;
    case Change::CutSignature: {
      std::string text = readFile(signature());
      // Keeping only the first half of the signature file, say 150 of 300 bytes, leaves a
      // truncated signature that must be refused as invalid.
      writeFile(signature(), text.substr(0, text.size() / 2));
      break;
    }
    case Change::TrustedComment: {
      std::string text = readFile(signature());
      size_t at = text.find("\ntrusted comment: ");
      ASSERT_NE(at, std::string::npos);
      // 18 is the length of the searched text, newline included, so "v2 " goes at the start of the
      // comment; minisign's global signature covers the trusted comment, so the check fails.
      text.insert(at + 18, "v2 ");
      writeFile(signature(), text);
      break;
    }
    case Change::BadKey:
      // Dropping the first four characters of the key line leaves a key the installer must reject
      // as not valid.
      useKey(minisign::publicKeyLine(keys + "editeur.pub").substr(4));
      break;
    case Change::HugeSignature:
      // Past the size the check reads: refused from SIZE, never downloaded.
      writeFile(signature(), readFile(signature()) + std::string(4 << 20, '\n'));
      break;
    default:
      break;
  }

  install();

  // An empty expected result marks the two cases, pre-hashed and legacy, where the vendor's
  // unchanged package is installed.
  if (c.result.empty()) {
    EXPECT_EQ(result(), success);
    for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(target() + name), content) << name;
    EXPECT_TRUE(fs::exists(target() + "installer_i"));
    // The signature has served its purpose; the package goes with "Fermer".
    EXPECT_FALSE(fs::exists(target() + package + ".minisig"));
    EXPECT_FALSE(fs::exists(target() + ".selvar/download/" + package + ".minisig"));
    EXPECT_TRUE(fs::exists(downloadedPackage(target(), package)));
    fermer();
    EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
  } else {
    EXPECT_EQ(result(), refused(c.result));
    EXPECT_TRUE(installer->nextButton->isEnabled());
    EXPECT_EQ(installer->nextButton->getText(), "Fermer");
    EXPECT_FALSE(installer->cancelButton->isEnabled());
    expectNothingInstalled();
  }
}

const std::string invalid = "La signature du paquet 'paquet12.zip' n'est pas valide : le paquet a pu être modifié.";

// Expected reason when the signature is valid but its trusted comment names another version or
// file; the comment is quoted back in the message.
std::string unbound(const std::string& comment) {
  return "La signature du paquet 'paquet12.zip' ne le désigne pas comme le paquet demandé (selvar-win32, version 12) : "
         "elle atteste « " + comment + " ».";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignedPackage,
    ::testing::Values(SignedCase{"pre-hashed", Change::None, ""}, SignedCase{"legacy", Change::Legacy, ""},
                      SignedCase{"package byte", Change::PackageByte, invalid},
                      SignedCase{"other key", Change::OtherKey,
                                 "Le paquet 'paquet12.zip' est signé avec une autre clé que celle de l'éditeur."},
                      SignedCase{"no signature", Change::NoSignature,
                                 "La signature 'paquet12.zip.minisig' est introuvable sur le serveur."},
                      SignedCase{"cut signature", Change::CutSignature, invalid},
                      SignedCase{"trusted comment", Change::TrustedComment, invalid},
                      SignedCase{"bad key", Change::BadKey,
                                 "La clé de signature des paquets (réglage packageKey) n'est pas valide."},
                      SignedCase{"other version", Change::OtherVersion,
                                 unbound("selvar product=selvar-win32 version=11 file=paquet12.zip")},
                      SignedCase{"other file", Change::OtherFile,
                                 unbound("selvar product=selvar-win32 version=12 file=paquet12.sva")},
                      SignedCase{"huge signature", Change::HugeSignature,
                                 "La signature 'paquet12.zip.minisig' est introuvable sur le serveur."}),
    [](const ::testing::TestParamInfo<SignedCase>& info) {
      // gtest test names allow only letters, digits and underscores, so "pre-hashed" becomes
      // pre_hashed and "package byte" becomes package_byte.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ' || ch == '-') ch = '_';
      }
      return name;
    });

// The package is swapped by its name between the signature check and the
// extraction: what is unpacked is still the package that was checked.
TEST_F(SignedFlow, APackageSwappedAfterItsCheckIsNotWhatIsUnpacked) {
  // Signed with the vendor's key and the matching trusted comment, so the package passes its check
  // before the swap.
  ASSERT_TRUE(minisign::sign(keys + "editeur.key", served(), signature(), false, minisign::releaseComment(package, 12)));
  useKey(minisign::publicKeyLine(keys + "editeur.pub"));
  const std::string other = home->path() + "/autre";
  // The replacement archive holds a different lisezmoi.txt, so the final comparison shows which
  // archive was extracted.
  writeFile(other + "/docs/lisezmoi.txt", "version que personne n'a signée\n");
  SwapAfterCheck swapper;
  swapper.replacement = home->path() + "/autre.zip";
  ASSERT_TRUE(makeZip(other, swapper.replacement));
  const std::string kept = downloadedPackage(target(), package);
  // Two places are watched: the kept download with its signature in the download folder, and the
  // package with its signature at the top of the target folder.
  swapper.places = {{kept, target() + ".selvar/download/" + package + ".minisig"},
                    {target() + package, target() + package + ".minisig"}};
  swapper.start(app, installer);
  install();
  // The timeout targets the local swapper, so it is removed before swapper goes out of scope.
  app->removeTimeout(&swapper, 0);
  // Without a swap the success below would prove nothing, so the swap itself is asserted.
  ASSERT_TRUE(swapper.swapped) << "the package was not swapped between its check and its extraction";
  EXPECT_EQ(result(), success);
  EXPECT_EQ(readFile(target() + "docs/lisezmoi.txt"), packageFiles().at("docs/lisezmoi.txt"));
}

// A server trickling the signature a byte at a time is never silent: the
// small files' limit ends its download, and the run ends refused.
class TrickledSignatureFlow : public SignedFlow {
protected:
  // Only the signature is trickled; the package downloads at the server's usual speed.
  std::vector<std::string> ftpOptions() const override { return {"--trickle", ".minisig"}; }
  void SetUp() override {
    // Set before the harness SetUp so the limit of 1000 holds for the whole run; TearDown puts it
    // back to 0 so later tests do not inherit it.
    FXFTP2::setSmallFileLimit(1000);
    SignedFlow::SetUp();
  }
  void TearDown() override {
    FXFTP2::setSmallFileLimit(0);
    SignedFlow::TearDown();
  }
};

TEST_F(TrickledSignatureFlow, DoesNotHoldTheRun) {
  // Unlike the other cases, no trusted comment is passed; the refusal expected is the
  // missing-signature one, as the limit ends the download first.
  ASSERT_TRUE(minisign::sign(keys + "editeur.key", served(), signature(), false));
  useKey(minisign::publicKeyLine(keys + "editeur.pub"));
  install();
  EXPECT_EQ(result(), refused("La signature 'paquet12.zip.minisig' est introuvable sur le serveur."));
  expectNothingInstalled();
}

// Without a key, nothing is asked of the server beyond the package: a
// signature lying beside it, even a broken one, is neither fetched nor read.
TEST_F(SignedFlow, WithoutKeyPackagesInstallAsBefore) {
  // Text that is not a signature at all: if it were fetched or read, the run would be refused
  // instead of succeeding.
  writeFile(signature(), "pas une signature\n");
  // No useKey here, and TearDown cleared the variable, so the installer runs without a key.
  install();
  EXPECT_EQ(result(), success);
  EXPECT_FALSE(fs::exists(target() + package + ".minisig"));
  for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(target() + name), content) << name;
}

}  // namespace
