// The installation steps without window and without X display, against a
// real update server and a real FTP server on 127.0.0.1, with the files
// checked on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/FlowServers.h"
#include "app/InstallFlow.h"
#include "common/TempDir.h"
#include "common/Watchdog.h"
#include "net/UrlStream.h"
#include "support/Paths.h"
#include "support/Platform.h"

using namespace FX;
using namespace flow;

namespace {

std::string text(const FXString& value) {
  return value.text();
}

// What a front end saw of the long steps.
class SeenSteps : public StepWatcher {
public:
  std::vector<std::pair<Step, std::string>> steps;  // each step begun, with its status text
  int downloadSamples = 0;                          // progress reports of the download
  FXlong lastTotal = 0;                             // the last total the download reported
  int stopAfterIdles = -1;                          // give the step up after this many idles; -1 never
  int idles = 0;

  void started(Step step, const FXString& status) override { steps.emplace_back(step, status.text()); }
  void progress(Step step, FXlong, FXlong total) override {
    if (step != Download) return;
    ++downloadSamples;
    lastTotal = total;
  }
  void idle() override { ++idles; }
  bool stopped() const override { return stopAfterIdles >= 0 && idles >= stopAfterIdles; }
};

// A flow with HOME in a fresh folder holding a desktop, the FTP server
// started and the update server started by each test with its catalogue.
class FlowSteps : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(home() + "/Desktop");
    setenv("HOME", home().c_str(), 1);
    setenv("SELVAR_FTP_USER", "selvar", 1);
    setenv("SELVAR_FTP_PASSWORD", "motdepasse", 1);
    // The local FTP server speaks in clear.
    setenv("SELVAR_FTP_TLS", "off", 1);
    unsetenv("SELVAR_PACKAGE_KEY");
    const char* argv[] = {"install_selvar", nullptr};
    initPaths(argv);
    servers = std::make_unique<Servers>(dir.path() + "/servers");
    ASSERT_TRUE(servers->startFtp(ftpOptions())) << servers->ftp.error();
    tree = writePackageTree(dir.path() + "/source");
  }

  void TearDown() override {
    UrlStream::setTimeLimits(0, 0);
    unsetenv("SELVAR_UPDATE_SERVER");
    unsetenv("SELVAR_FTP_HOSTS");
  }

  virtual std::vector<std::string> ftpOptions() const { return {}; }

  std::string home() const { return dir.path() + "/home"; }
  std::string target() const { return home() + "/selvar_vendara/"; }
  FXString folder() const { return target().c_str(); }
  std::string desktop() const { return home() + "/Desktop/"; }
  std::string requests() const { return readFile(servers->requestsFile()); }
  std::string ftpServer() const { return servers->ftp.hostPort(); }

  void serveCatalogue(const std::string& json, const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(servers->startUpdate(json, options)) << servers->update.error();
    setenv("SELVAR_UPDATE_SERVER", servers->update.hostPort().c_str(), 1);
  }

  // The shop "Vendara" at version 12, whose package is the file of the FTP root.
  void serveVendara(const std::string& package) {
    serveCatalogue(catalogue("Vendara", 0x10, 12, 12, {{12, ftpServer() + "/" + package}}));
  }

  // The flow of a fresh installation into target() for the shop.
  void installAs(const FXString& shop) {
    steps.setInstall(folder());
    steps.setShop(shop);
  }

  // A fresh installation of "Vendara" taken through the steps before the download.
  void prepareInstall() {
    installAs("Vendara");
    ASSERT_TRUE(steps.checkShop().done());
    ASSERT_TRUE(steps.locatePackage().done());
    ASSERT_TRUE(steps.createFolder().done());
  }

  TempDir dir;
  std::unique_ptr<Servers> servers;
  std::string tree;
  InstallFlow steps;
};

TEST_F(FlowSteps, AFreshFlowHasAskedNothing) {
  InstallFlow fresh;
  EXPECT_FALSE(fresh.isUpdate());
  EXPECT_FALSE(fresh.isMajorAllowed());
  EXPECT_TRUE(fresh.licenceShown());
  EXPECT_EQ(fresh.getFolder(), defaultInstallFolder());
  EXPECT_EQ(fresh.getVersion(), 0);
  EXPECT_EQ(fresh.getVersionMax(), 0);
  EXPECT_EQ(fresh.getProductFlags(), 0);
  EXPECT_TRUE(fresh.getPackageName().empty());
}

// What the server knows of a shop, and what the flow makes of it.
struct ShopCase {
  const char* name;
  const char* asked;  // the shop name asked for; the server knows "Vendara"
  int type, version, versionMax;
  InstallFlow::Outcome outcome;
  FXint wantVersion, wantVersionMax, wantFlags;
  const char* shopText;  // when known
};

std::ostream& operator<<(std::ostream& out, const ShopCase& c) { return out << c.name; }

class ShopAnswers : public FlowSteps, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(ShopAnswers, GiveTheEditionAndVersionsOrAnUnknownShop) {
  const ShopCase& c = GetParam();
  serveCatalogue(catalogue("Vendara", c.type, c.version, c.versionMax, {}));
  installAs(c.asked);
  const InstallFlow::Result checked = steps.checkShop();
  EXPECT_EQ(checked.outcome, c.outcome);
  EXPECT_EQ(steps.getVersion(), c.wantVersion);
  EXPECT_EQ(steps.getVersionMax(), c.wantVersionMax);
  EXPECT_EQ(steps.getProductFlags(), c.wantFlags);
  if (checked.done()) {
    EXPECT_EQ(text(steps.shopText()), c.shopText);
    EXPECT_TRUE(checked.message.empty());
  } else {
    EXPECT_EQ(text(checked.message), "L'installation a échoué.\n\nLe magasin '" + std::string(c.asked) +
                                         "' est inconnu.\n\n");
  }
  // The three questions, in this order, whatever the answers.
  EXPECT_EQ(requests(), "/script/read_version?base=" + std::string(c.asked) + "\n/script/read_version_max?base=" +
                            c.asked + "\n/script/read_type?base=" + c.asked + "\n");
  EXPECT_FALSE(fs::exists(target()));
}

INSTANTIATE_TEST_SUITE_P(
    Shops, ShopAnswers,
    ::testing::Values(
        ShopCase{"current_version", "Vendara", 0x20, 12, 14, InstallFlow::Done, 12, 14, 0x20,
                 "Ce magasin utilise 'Selvar Vendara Plus' version 12."},
        ShopCase{"no_version_takes_the_latest", "Vendara", 0x10, 0, 15, InstallFlow::Done, 15, 15, 0x10,
                 "Ce magasin utilise 'Selvar Vendara' version 15."},
        ShopCase{"no_edition", "Vendara", 0, 12, 14, InstallFlow::UnknownShop, 12, 14, 0, ""},
        ShopCase{"negative_versions", "Vendara", 0x10, -1, -1, InstallFlow::UnknownShop, 0, 0, 0x10, ""},
        ShopCase{"shop_the_server_refuses", "Inconnue", 0x10, 12, 14, InstallFlow::UnknownShop, 0, 0, 0, ""}),
    [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

TEST_F(FlowSteps, InstallTextNamesTheVersionToInstall) {
  serveCatalogue(catalogue("Vendara", 0x10, 0, 15, {}));
  installAs("Vendara");
  ASSERT_TRUE(steps.checkShop().done());
  EXPECT_EQ(text(steps.installText()), "Vous allez installer la dernière version de Selvar 15.");
}

// Refusals that come before the server is asked anything.
TEST_F(FlowSteps, MissingNameOrExistingFolderAsksNothing) {
  serveVendara("paquet12.zip");
  installAs("");
  const InstallFlow::Result unnamed = steps.checkShop();
  EXPECT_EQ(unnamed.outcome, InstallFlow::NameMissing);
  EXPECT_EQ(text(unnamed.message), "Vous devez saisir un nom de magasin.\n");

  // Any kind of entry counts, a file too.
  writeFile(home() + "/selvar_vendara", "un fichier");
  steps.setShop("Vendara");
  const InstallFlow::Result existing = steps.checkShop();
  EXPECT_EQ(existing.outcome, InstallFlow::Folder);
  EXPECT_EQ(text(existing.message), "L'installation a échoué.\n\nLe dossier '" + target() +
                                        "' existe déjà.\n\nRenommez ce dossier et relancez l'installation.\n");
  EXPECT_EQ(requests(), "");
}

// A server that never answers is a network failure, not an unknown shop,
// and is asked only once.
TEST_F(FlowSteps, SilentUpdateServerIsANetworkFailure) {
  UrlStream::setTimeLimits(2000, 700);
  serveCatalogue(catalogue("Vendara", 0x10, 12, 12, {}), {"--case", "silent"});
  Watchdog guard(60000, "the shop's queries to a silent server");
  installAs("Vendara");
  const InstallFlow::Result checked = steps.checkShop();
  EXPECT_EQ(checked.outcome, InstallFlow::Network);
  EXPECT_EQ(text(checked.message), "L'installation a échoué.\n\nLe magasin 'Vendara' est inconnu.\n\n");
  EXPECT_EQ(requests(), "/script/read_version?base=Vendara\n");
}

TEST_F(FlowSteps, UnreachableUpdateServerIsANetworkFailure) {
  setenv("SELVAR_UPDATE_SERVER", ("127.0.0.1:" + std::to_string(LocalServer::freePort())).c_str(), 1);
  installAs("Vendara");
  EXPECT_EQ(steps.checkShop().outcome, InstallFlow::Network);
  steps.chooseMajor();
  EXPECT_EQ(steps.locatePackage().outcome, InstallFlow::Network);
}

// The server's answer for the package, and what the download would use.
struct LocationCase {
  const char* name;
  std::string answer;  // "FTP" stands for the FTP server's host:port; empty: no package for the version
  InstallFlow::Outcome outcome;
  const char* file;
  std::string server;  // host or host:port the download would connect to, "FTP" as in the answer
};

std::ostream& operator<<(std::ostream& out, const LocationCase& c) { return out << c.name; }

class PackageAnswers : public FlowSteps, public ::testing::WithParamInterface<LocationCase> {
protected:
  std::string withFtp(std::string value) const {
    if (value.rfind("FTP", 0) == 0) value = ftpServer() + value.substr(3);
    return value;
  }
};

TEST_P(PackageAnswers, NameTheFileAndTheServer) {
  const LocationCase& c = GetParam();
  // A server other than the update server's host takes the account only when listed.
  setenv("SELVAR_FTP_HOSTS", "serveur", 1);
  std::map<int, std::string> packages;
  if (!c.answer.empty()) packages[12] = withFtp(c.answer);
  serveCatalogue(catalogue("Vendara", 0x10, 12, 12, packages));
  installAs("Vendara");
  ASSERT_TRUE(steps.checkShop().done());
  const InstallFlow::Result located = steps.locatePackage();
  EXPECT_EQ(located.outcome, c.outcome);
  EXPECT_EQ(steps.getPackageName(), c.file);
  EXPECT_EQ(text(steps.getLocation().server()), withFtp(c.server));
  if (located.done()) {
    EXPECT_TRUE(located.message.empty());
  } else {
    EXPECT_EQ(text(located.message),
              "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + std::string(c.file) + "'.\n\n");
  }
  EXPECT_NE(requests().find("/script/read_fichier?version=12&system=win32\n"), std::string::npos) << requests();
}

INSTANTIATE_TEST_SUITE_P(
    Locations, PackageAnswers,
    ::testing::Values(
        LocationCase{"host_and_file", "FTP/paquet12.zip", InstallFlow::Done, "paquet12.zip", "FTP"},
        LocationCase{"middle_part_dropped", "serveur/sub/paquet.zip", InstallFlow::Done, "paquet.zip", "serveur"},
        LocationCase{"carriage_return_dropped", "FTP/maj12.zip\\r", InstallFlow::Done, "maj12.zip", "FTP"},
        LocationCase{"dot_dot_file", "FTP/..", InstallFlow::UnknownShop, "..", "FTP"},
        LocationCase{"port_not_a_number", "serveur:ftp/paquet.zip", InstallFlow::UnknownShop, "paquet.zip",
                     "serveur"},
        LocationCase{"no_package_for_the_version", "", InstallFlow::UnknownShop, "", ""}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

// The update modes: the licence, the version chosen and the package asked for.
TEST_F(FlowSteps, MajorUpdateAsksForTheLatestVersionsPackage) {
  serveCatalogue(
      catalogue("Vendara", 0x08, 12, 14, {{12, ftpServer() + "/maj12.zip"}, {14, ftpServer() + "/maj14.zip"}}));
  fs::create_directories(target());
  InstallFlow minor, major;
  minor.setUpdate(folder(), "Vendara", false);
  major.setUpdate(folder(), "Vendara", true);
  EXPECT_FALSE(minor.licenceShown());
  EXPECT_TRUE(major.licenceShown());
  EXPECT_TRUE(major.isMajorAllowed());
  ASSERT_TRUE(major.checkShop().done());
  EXPECT_EQ(text(major.minorChoice()), "La mise à jour mineure\nen version 12");
  EXPECT_EQ(text(major.majorChoice()), "La mise à jour MAJEURE\nen version 14");
  major.chooseMajor();
  EXPECT_EQ(major.getVersion(), 14);
  ASSERT_TRUE(major.locatePackage().done());
  EXPECT_EQ(major.getPackageName(), "maj14.zip");
  EXPECT_NE(requests().find("read_fichier?version=14&system=win32"), std::string::npos);
  EXPECT_EQ(requests().find("read_fichier?version=12"), std::string::npos);
}

TEST_F(FlowSteps, UpdateOfAMissingFolderIsRefused) {
  steps.setUpdate(folder(), "Vendara", false);
  const InstallFlow::Result checked = steps.checkUpdateFolder();
  EXPECT_EQ(checked.outcome, InstallFlow::Folder);
  EXPECT_EQ(text(checked.message),
            "La mise à jour de SELVAR a échoué.\n\nLe dossier '" + target() + "' n'existe pas.\n");
  fs::create_directories(target());
  EXPECT_TRUE(steps.checkUpdateFolder().done());
}

TEST_F(FlowSteps, FreshInstallationDownloadsUnpacksAndLeavesTheShortcut) {
  writeFile(tree + "/install_selvar_win32.exe.new", "nouvel installateur");
  ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/paquet12.zip"));
  serveVendara("paquet12.zip");
  prepareInstall();
  ASSERT_TRUE(fs::is_directory(target()));

  SeenSteps seen;
  const InstallFlow::Result fetched = steps.download(seen);
  ASSERT_EQ(fetched.outcome, InstallFlow::Done) << fetched.message.text();
  // Kept under the flow's own name in its own folder, never under the server's.
  EXPECT_EQ(text(steps.packagePath()), target() + ".selvar/download/paquet.zip");
  EXPECT_EQ(readFile(steps.packagePath().text()), readFile(servers->ftpRoot() + "/paquet12.zip"));
  EXPECT_FALSE(fs::exists(target() + ".selvar/download/paquet12.zip"));
  EXPECT_FALSE(fs::exists(target() + "paquet12.zip"));
  EXPECT_GT(seen.downloadSamples, 0);
  EXPECT_EQ(seen.lastTotal, static_cast<FXlong>(fs::file_size(servers->ftpRoot() + "/paquet12.zip")));

  const InstallFlow::Result unpacked = steps.extract(seen);
  ASSERT_EQ(unpacked.outcome, InstallFlow::Done) << unpacked.message.text();
  EXPECT_EQ(text(unpacked.message), "L'installation de SELVAR est terminée correctement.\n\n"
                                    "Un raccourci est créé sur le bureau.");
  const std::vector<std::pair<StepWatcher::Step, std::string>> expectedSteps = {
      {StepWatcher::Download, "Téléchargement en cours"}, {StepWatcher::Extraction, "Extraction en cours"}};
  EXPECT_EQ(seen.steps, expectedSteps);
  for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(target() + name), content) << name;
  EXPECT_EQ(fs::file_size(target() + "installer_i"), 0u);
  EXPECT_FALSE(fs::exists(target() + "installer_u"));
  EXPECT_TRUE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  // The installed program and the new installer may be run by their owner.
  for (const char* program : {"selvar_vendara_win32.exe", "install_selvar_win32.exe.new"}) {
    EXPECT_EQ(fs::status(target() + program).permissions() & fs::perms::owner_all, fs::perms::owner_all) << program;
  }
  EXPECT_EQ(fs::status(target() + "docs/lisezmoi.txt").permissions() & fs::perms::owner_exec, fs::perms::none);

  steps.removePackage();
  EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
  EXPECT_TRUE(fs::exists(target() + "installer_i"));
}

// The folder as a user types it: every step works inside it, nothing
// lands beside it under a name glued to the folder's.
TEST_F(FlowSteps, AFolderGivenWithoutItsSlashIsTheSameFolder) {
  ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/paquet12.zip"));
  serveVendara("paquet12.zip");
  steps.setInstall((" " + home() + "/selvar_vendara ").c_str());
  steps.setShop("Vendara");
  EXPECT_EQ(text(steps.getFolder()), target());
  ASSERT_TRUE(steps.checkShop().done());
  ASSERT_TRUE(steps.locatePackage().done());
  ASSERT_TRUE(steps.createFolder().done());
  SeenSteps seen;
  ASSERT_TRUE(steps.download(seen).done());
  EXPECT_EQ(text(steps.packagePath()), target() + ".selvar/download/paquet.zip");
  ASSERT_TRUE(steps.extract(seen).done());
  for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(target() + name), content) << name;
  EXPECT_FALSE(fs::exists(home() + "/selvar_vendara.selvar/download"));
  EXPECT_FALSE(fs::exists(home() + "/selvar_vendara " + "installer_i"));
}

// A desktop that is a file, not a folder: no one, not even root, can write
// the shortcut there, and the success text must not promise it.
TEST_F(FlowSteps, AShortcutNotMadeIsNotPromised) {
  ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/paquet12.zip"));
  serveVendara("paquet12.zip");
  prepareInstall();
  // The desktop initPaths chose, now a file.
  fs::remove(home() + "/Desktop");
  writeFile(home() + "/Desktop", "un fichier, pas un dossier");

  SeenSteps seen;
  ASSERT_EQ(steps.download(seen).outcome, InstallFlow::Done);
  const InstallFlow::Result unpacked = steps.extract(seen);
  ASSERT_EQ(unpacked.outcome, InstallFlow::Done) << unpacked.message.text();
  EXPECT_EQ(text(unpacked.message), "L'installation de SELVAR est terminée correctement.\n\n"
                                    "Le raccourci sur le bureau n'a pas pu être créé.");
  for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(target() + name), content) << name;
  EXPECT_TRUE(fs::exists(target() + "installer_i"));
}

TEST_F(FlowSteps, UpdateLeavesItsMarkerAndNoShortcut) {
  writeFile(tree + "/version.txt", "12");
  ASSERT_TRUE(makeCustom(tree, servers->ftpRoot() + "/maj12.sva"));
  serveVendara("maj12.sva");
  writeFile(target() + "version.txt", "11");
  steps.setUpdate(folder(), "Vendara", false);
  ASSERT_TRUE(steps.checkShop().done());
  ASSERT_TRUE(steps.locatePackage().done());
  ASSERT_TRUE(steps.createFolder().done());
  SeenSteps seen;
  ASSERT_TRUE(steps.download(seen).done());
  EXPECT_EQ(text(steps.packagePath()), target() + ".selvar/download/paquet.sva");
  const InstallFlow::Result unpacked = steps.extract(seen);
  ASSERT_EQ(unpacked.outcome, InstallFlow::Done) << unpacked.message.text();
  EXPECT_EQ(text(unpacked.message), "La mise à jour de SELVAR est terminée correctement.");
  EXPECT_EQ(readFile(target() + "version.txt"), "12");
  EXPECT_TRUE(fs::exists(target() + "installer_u"));
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
  EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
}

// What goes wrong besides the package's bytes.
enum class Fault {
  None,
  UnreachableFtp,   // the server names an FTP host where nothing listens
  WrongPassword,    // the account's password is not the server's
  TlsRequired,      // TLS required of a server that does not offer it
  DownloadBlocked   // a folder stands where the package is to be written
};

// Failures of the download and of the extraction, with the text shown.
struct FailureCase {
  const char* name;
  const char* served;      // the package's name on the server
  const char* content;     // its bytes; null: not on the FTP server
  Fault fault;
  InstallFlow::Outcome downloadOutcome;
  const char* message;     // of the download when it failed, else of the extraction; "@" for the download folder
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class FailedSteps : public FlowSteps, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedSteps, EndWithTheirTextAndNoMarker) {
  const FailureCase& c = GetParam();
  if (c.content) writeFile(servers->ftpRoot() + "/" + c.served, c.content);
  const std::string ftp =
      c.fault == Fault::UnreachableFtp ? "127.0.0.1:" + std::to_string(LocalServer::freePort()) : ftpServer();
  serveCatalogue(catalogue("Vendara", 0x10, 12, 12, {{12, ftp + "/" + c.served}}));
  if (c.fault == Fault::WrongPassword) setenv("SELVAR_FTP_PASSWORD", "pas-le-bon", 1);
  if (c.fault == Fault::TlsRequired) setenv("SELVAR_FTP_TLS", "required", 1);
  prepareInstall();
  const std::string downloads = target() + ".selvar/download/";
  if (c.fault == Fault::DownloadBlocked) {
    // As a killed run leaves it: the installer's own folders, owner-only.
    fs::create_directories(downloads + c.served);
    fs::permissions(target() + ".selvar", fs::perms::owner_all);
    fs::permissions(downloads, fs::perms::owner_all);
  }
  std::string message = c.message;
  if (message.find('@') != std::string::npos) message.replace(message.find('@'), 1, downloads);
  SeenSteps seen;
  const InstallFlow::Result fetched = steps.download(seen);
  EXPECT_EQ(fetched.outcome, c.downloadOutcome);
  if (fetched.done()) {
    const InstallFlow::Result unpacked = steps.extract(seen);
    EXPECT_EQ(unpacked.outcome, InstallFlow::Package);
    EXPECT_EQ(text(unpacked.message), message);
  } else {
    EXPECT_EQ(text(fetched.message), message);
  }
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
  EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  steps.removePackage();
  EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedSteps,
    ::testing::Values(
        FailureCase{"unreachable_ftp_host", "paquet12.zip", nullptr, Fault::UnreachableFtp, InstallFlow::Network,
                    "L'installation de SELVAR a échoué.\n\nImpossible de télécharger 'paquet12.zip'.\n\n"},
        FailureCase{"package_missing_on_the_server", "paquet12.zip", nullptr, Fault::None, InstallFlow::Network,
                    "L'installation de SELVAR a échoué.\n\nImpossible de télécharger 'paquet12.zip' : le fichier est "
                    "introuvable sur le serveur de téléchargement.\n\n"},
        FailureCase{"login_refused", "paquet12.zip", "PK", Fault::WrongPassword, InstallFlow::Network,
                    "L'installation de SELVAR a échoué.\n\nImpossible de télécharger 'paquet12.zip' : le serveur de "
                    "téléchargement refuse le compte.\nVérifiez les réglages ftpUser et ftpPassword.\n\n"},
        FailureCase{"tls_refused", "paquet12.zip", "PK", Fault::TlsRequired, InstallFlow::Network,
                    "L'installation de SELVAR a échoué.\n\nImpossible de télécharger 'paquet12.zip' : la connexion "
                    "chiffrée au serveur de téléchargement a échoué.\nVérifiez les réglages ftpTls et caFile.\n\n"},
        FailureCase{"package_not_writable", "paquet12.zip", "PK", Fault::DownloadBlocked, InstallFlow::Folder,
                    "L'installation de SELVAR a échoué.\n\nImpossible de télécharger 'paquet12.zip' : impossible "
                    "d'écrire dans le dossier '@' (disque plein ou accès refusé).\n\n"},
        FailureCase{"empty_package", "vide.zip", "", Fault::None, InstallFlow::Done,
                    "L'installation de SELVAR a échoué.\n\nImpossible d'extraire 'vide.zip'.\n\n"
                    "FXUncompress : format incorrect"},
        FailureCase{"not_an_archive", "texte.sva", "pas une archive", Fault::None, InstallFlow::Done,
                    "L'installation de SELVAR a échoué.\n\nImpossible d'extraire 'texte.sva'.\n\n"
                    "FXUncompress : format incorrect"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A download slow enough to be given up half-way.
class SlowDownload : public FlowSteps {
protected:
  std::vector<std::string> ftpOptions() const override { return {"--throttle", "100000"}; }
};

TEST_F(SlowDownload, AFrontEndThatStopsEndsTheStep) {
  writeFile(tree + "/gros.bin", noise(400000));
  ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/paquet12.zip"));
  serveVendara("paquet12.zip");
  prepareInstall();
  SeenSteps seen;
  seen.stopAfterIdles = 3;
  Watchdog guard(30000, "a download given up by its front end");
  EXPECT_EQ(steps.download(seen).outcome, InstallFlow::Stopped);
  EXPECT_EQ(seen.idles, 3);
  EXPECT_FALSE(fs::exists(steps.packagePath().text()));
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
}

}  // namespace
