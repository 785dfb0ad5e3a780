// The wizard of a fresh installation against a real update server and a
// real FTP server on 127.0.0.1, with the files checked on disk.
#include "app/FlowHarness.h"

#include <chrono>

#include "common/Watchdog.h"
#include "net/UrlStream.h"

using namespace FX;
using namespace flow;

namespace {

// Fixture for a fresh installation: `target()` is a folder that does not yet exist under the test
// home, and every test drives the wizard's pages through `next()` and `accept()`.
class FreshFlow : public FlowWindow {
protected:
  FreshFlow() : FlowWindow({"install_selvar"}) {}

  // The trailing slash lets callers append a relative name directly, e.g. `target() +
  // "installer_i"` gives `home/selvar_vendara/installer_i`, while `RefusedShop` writes
  // `home/selvar_vendara` without it to occupy the folder's name.
  std::string target() const override { return home->path() + "/selvar_vendara/"; }

  // Serves one shop whose version 12 package is the given file of the FTP root.
  void serve(const std::string& shop, int type, const std::string& package) {
    // The location is the FTP server's `hostPort()` joined to the package name by a slash, so the
    // package must already sit at that name under `ftpRoot()`.
    serveAt(shop, type, servers->ftp.hostPort() + "/" + package);
  }
  void serveAt(const std::string& shop, int type, const std::string& location) {
    // Only version 12 is given a location; `RefusedShop` passes its one version for the two
    // numbers that are 0 and 12 here.
    serveCatalogue(catalogue(shop, type, 0, 12, {{12, location}}));
  }

  // Name, licence, download and extraction of a shop that the server knows.
  void installShop(const std::string& shop) {
    installer->shopField->setText(shop.c_str());
    next();
    // Printing `result()` shows why the first page refused the shop when the wizard stopped early.
    ASSERT_EQ(installer->switcher->getCurrent(), 1) << result();
    next();
    ASSERT_EQ(installer->switcher->getCurrent(), 2);
    accept();
    next();
    ASSERT_EQ(installer->switcher->getCurrent(), 3);
    // Both buttons are checked just after `next()`, while the download and extraction are still
    // running, so neither can interrupt or skip that work.
    EXPECT_FALSE(installer->nextButton->isEnabled());
    EXPECT_FALSE(installer->cancelButton->isEnabled());
    ASSERT_TRUE(waitForResult());
  }
};

// The text of the result page after a complete installation; it is shared by every test that
// expects success.
const char success[] =
    "L'installation de SELVAR est terminée correctement.\n\n"
    "Un raccourci est créé sur le bureau.\n\n"
    "Cliquer sur 'Fermer' et lancer le logiciel.";

// Parameterised on the package file name; its last three characters pick the archive builder.
class PackageKind : public FreshFlow, public ::testing::WithParamInterface<std::string> {};

TEST_P(PackageKind, FreshInstallationFillsTheFolderAndTheDesktop) {
  const std::string package = GetParam();
  // `"paquet12.zip"` ends in `zip` and goes to `makeZip`; `"paquet12.sva"` goes to `makeCustom`.
  if (package.rfind("zip") == package.size() - 3) {
    ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/" + package));
  } else {
    ASSERT_TRUE(makeCustom(tree, servers->ftpRoot() + "/" + package));
  }
  serve("Vendara", 0x10, package);
  installShop("Vendara");

  EXPECT_EQ(result(), success);
  EXPECT_TRUE(installer->nextButton->isEnabled());
  EXPECT_FALSE(installer->cancelButton->isEnabled());
  // Every file that the package holds must be on disk with the same bytes; the name is streamed so
  // a failure says which one.
  for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(target() + name), content) << name;
  // A copy of the download is kept where `downloadedPackage()` puts it, byte-identical to the
  // served file, and none is left at the folder's root.
  EXPECT_EQ(readFile(downloadedPackage(target(), package)), readFile(servers->ftpRoot() + "/" + package));
  EXPECT_FALSE(fs::exists(target() + package));
  struct stat marker;
  ASSERT_EQ(::stat((target() + "installer_i").c_str(), &marker), 0);
  EXPECT_EQ(marker.st_size, 0);
  // Masking with 0777 keeps only the permission bits, so this requires read and write for everyone
  // and no execute bit.
  EXPECT_EQ(marker.st_mode & 0777, 0666u);
  struct stat exe;
  ASSERT_EQ(::stat((target() + "selvar_vendara_win32.exe").c_str(), &exe), 0);
  // Only the owner's read, write and execute bits are required; the other bits are not checked.
  EXPECT_EQ(exe.st_mode & 0700, 0700u);

  const std::string link = desktop() + "Logiciel Selvar.lnk";
  ASSERT_TRUE(fs::exists(link));
  EXPECT_TRUE(fs::exists(desktop() + "Logiciel Selvar.desktop"));
  // The shortcut's fields are checked only where `lnkinfo` is installed; its existence alone is
  // checked everywhere.
  if (haveTool("lnkinfo")) {
    int status = -1;
    std::string report = run({"lnkinfo", link}, status);
    ASSERT_EQ(status, 0) << report;
    auto fields = lnkinfoFields(report);
    EXPECT_EQ(fields["Local path"], target() + "selvar_vendara_win32.exe") << report;
    EXPECT_EQ(fields["Description"], "Logiciel Selvar") << report;
    EXPECT_EQ(fields["Icon location"], target() + "selvar.ico") << report;
  }

  // After 'Fermer' the download folder is gone, but the marker and the installed files stay and
  // the window is closed.
  fermer();
  EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
  EXPECT_TRUE(fs::exists(target() + "installer_i"));
  EXPECT_TRUE(fs::exists(target() + "docs/lisezmoi.txt"));
  EXPECT_FALSE(installerWindowOpen());
}

INSTANTIATE_TEST_SUITE_P(Packages, PackageKind, ::testing::Values("paquet12.zip", "paquet12.sva"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names end with the file's last three characters, so the two
                           // cases are named `zip` and `sva`.
                           return info.param.substr(info.param.size() - 3);
                         });

TEST_F(FreshFlow, VersionPageNamesTheEditionAndTheLatestVersion) {
  serve("Vendara", 0x10, "paquet12.zip");
  installer->shopField->setText("Vendara");
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), 1);
  EXPECT_EQ(std::string(installer->versionLabel->getText().text()),
            "Ce magasin utilise 'Selvar Vendara' version 12.\n\n\n"
            "Vous allez installer la dernière version de Selvar 12.");
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), 2);
  // `find()` is used rather than equality because the version page's own query is logged in the
  // same file.
  EXPECT_NE(readFile(servers->requestsFile()).find("read_fichier?version=12&system=win32"), std::string::npos);
}

TEST_F(FreshFlow, EmptyShopNameStaysOnTheFirstPage) {
  serve("Vendara", 0x10, "paquet12.zip");
  // A name made only of spaces is refused like an empty one, before any query: the requests file
  // stays empty.
  installer->shopField->setText("   ");
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), 0);
  EXPECT_EQ(installer->welcomeLabel->getText(), "Vous devez saisir un nom de magasin.\n");
  EXPECT_EQ(focusedWidget(installer), installer->shopField);
  EXPECT_EQ(readFile(servers->requestsFile()), "");
}

// What the first page's "Suivant" refuses: the result page says why, and
// the folder is not made.
struct ShopRefusal {
  const char* name;
  const char* shop;
  int version;          // the shop's current and latest version on the server
  bool folderExists;    // a file takes the folder's name already
  std::string message;  // "FOLDER" stands for the installation folder
  // Whether the refusal comes after a query to the update server, checked against an empty or
  // non-empty requests file.
  bool serverAsked;
};

// Printing only the name keeps gtest's failure messages readable instead of dumping the struct.
std::ostream& operator<<(std::ostream& out, const ShopRefusal& c) { return out << c.name; }

class RefusedShop : public FreshFlow, public ::testing::WithParamInterface<ShopRefusal> {};

TEST_P(RefusedShop, ShowsTheReasonUnderFermer) {
  const ShopRefusal& c = GetParam();
  // The case's version fills both numbers, so the `negative_versions` case serves -1 as the shop's
  // current and latest version.
  serveCatalogue(catalogue("Vendara", 0x10, c.version, c.version, {{12, servers->ftp.hostPort() + "/paquet12.zip"}}));
  // A plain file takes the folder's name without the trailing slash, so the folder cannot be made
  // there.
  if (c.folderExists) writeFile(home->path() + "/selvar_vendara", "un fichier");
  installer->shopField->setText(c.shop);
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), Installer::PAGE_RESULT);
  std::string message = c.message;
  const size_t folder = message.find("FOLDER");
  // Six is the length of `"FOLDER"`, and only the first occurrence is replaced; `'FOLDER'` becomes
  // `'home/selvar_vendara/'`.
  if (folder != std::string::npos) message.replace(folder, 6, target());
  EXPECT_EQ(result(), message);
  EXPECT_EQ(installer->nextButton->getText(), "Fermer");
  // `is_directory()` is false both when nothing was made and when the path is the plain file
  // written above.
  EXPECT_EQ(fs::is_directory(target()), false);
  // For `existing_folder` `serverAsked` is false: the folder check refuses before any query is
  // sent.
  EXPECT_EQ(readFile(servers->requestsFile()).empty(), !c.serverAsked);
}

INSTANTIATE_TEST_SUITE_P(
    Shops, RefusedShop,
    ::testing::Values(
        ShopRefusal{"unknown_shop", "Inconnue", 12, false,
                    "L'installation a échoué.\n\nLe magasin 'Inconnue' est inconnu.\n\n", true},
        ShopRefusal{"negative_versions", "Vendara", -1, false,
                    "L'installation a échoué.\n\nLe magasin 'Vendara' est inconnu.\n\n", true},
        ShopRefusal{"existing_folder", "Vendara", 12, true,
                    "L'installation a échoué.\n\nLe dossier 'FOLDER' existe déjà.\n\n"
                    "Renommez ce dossier et relancez l'installation.\n",
                    false}),
    [](const ::testing::TestParamInfo<ShopRefusal>& info) { return std::string(info.param.name); });

// An update server that takes each request and never answers.
class SilentServerFlow : public FreshFlow {
protected:
  void TearDown() override {
    // The limits are set through a static call, so they are reset here, before the base teardown,
    // to keep them from reaching later tests.
    UrlStream::setTimeLimits(0, 0);
    FreshFlow::TearDown();
  }
};

TEST_F(SilentServerFlow, SuivantReachesTheResultPageAfterOneTimeOut) {
  const int idleMs = 1000;
  // The total limit (2000 ms) is twice the idle limit (1000 ms); the elapsed-time bounds below are
  // built from `idleMs`.
  UrlStream::setTimeLimits(2000, idleMs);
  serveCatalogue(catalogue("Vendara", 0x10, 0, 12, {}), {"--case", "silent"});
  installer->shopField->setText("Vendara");
  // The guard lives to the end of the test body and is given 60000 ms and a label naming the step.
  Watchdog guard(60000, "Suivant against a silent update server");
  auto start = std::chrono::steady_clock::now();
  next();
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(installer->switcher->getCurrent(), Installer::PAGE_RESULT);
  EXPECT_EQ(result(), "L'installation a échoué.\n\nLe magasin 'Vendara' est inconnu.\n\n");
  EXPECT_EQ(installer->nextButton->getText(), "Fermer");
  // One query waited out its limit; the others were not asked.
  EXPECT_GE(took, std::chrono::milliseconds(idleMs));
  // With `idleMs` at 1000, the run must end within 3000 ms: at least one wait, but not a second
  // full one plus margin.
  EXPECT_LT(took, std::chrono::milliseconds(2 * idleMs + 1000));
  // Exactly one line: the version query for the shop, and no later query after it timed out.
  EXPECT_EQ(requests(), "/script/read_version?base=Vendara\n");
  EXPECT_FALSE(fs::exists(target()));
}

TEST_F(FreshFlow, FolderThatCannotBeCreatedIsReported) {
  serve("Vendara", 0x10, "paquet12.zip");
  // The parent `absent` does not exist, so making the folder needs more than one level.
  const std::string folder = home->path() + "/absent/selvar/";
  installer->folderField->setText(folder.c_str());
  installer->shopField->setText("Vendara");
  next();
  next();
  accept();
  next();
  // The licence was accepted, yet the wizard goes to page 4 with the error instead of the download
  // page 3.
  EXPECT_EQ(installer->switcher->getCurrent(), 4);
  EXPECT_EQ(result(), "L'installation a échoué.\n\nImpossible de créer le dossier '" + folder + "'.\n");
  EXPECT_FALSE(fs::exists(folder));
}

// A package that cannot be downloaded: the result page names it under
// "Fermer", the only button left.
struct DownloadFailure {
  const char* name;
  const char* package;
  bool unreachableHost;  // the server names an FTP host where nothing listens
};

std::ostream& operator<<(std::ostream& out, const DownloadFailure& c) { return out << c.name; }

class FailedDownload : public FreshFlow, public ::testing::WithParamInterface<DownloadFailure> {};

TEST_P(FailedDownload, ShowsThePackageUnderFermer) {
  const DownloadFailure& c = GetParam();
  const std::string host =
      c.unreachableHost ? "127.0.0.1:" + std::to_string(LocalServer::freePort()) : servers->ftp.hostPort();
  serveAt("Vendara", 0x10, host + "/" + c.package);
  installShop("Vendara");
  EXPECT_EQ(result(), "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + std::string(c.package) +
                          "'.\n\n");
  EXPECT_TRUE(installer->nextButton->isEnabled());
  EXPECT_EQ(installer->nextButton->getText(), "Fermer");
  EXPECT_FALSE(installer->cancelButton->isEnabled());
  // A failed download leaves no marker, unlike the success path, which leaves an empty one.
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
}

INSTANTIATE_TEST_SUITE_P(Packages, FailedDownload,
                         ::testing::Values(DownloadFailure{"unreachable_ftp_host", "paquet12.zip", true}),
                         [](const ::testing::TestParamInfo<DownloadFailure>& info) {
                           return std::string(info.param.name);
                         });

// A location the server cannot give ends the run at the version page:
// no licence to accept, no folder made that a second try would find.
struct UnusableLocation {
  const char* name;
  const char* location;  // after the FTP host; null: the answer is empty
  const char* package;   // as the text names it
};

std::ostream& operator<<(std::ostream& out, const UnusableLocation& c) { return out << c.name; }

class NoPackage : public FreshFlow, public ::testing::WithParamInterface<UnusableLocation> {};

TEST_P(NoPackage, EndsBeforeTheLicence) {
  const UnusableLocation& c = GetParam();
  // A null location serves an empty string. `"/.."` serves the host followed by `/..`, whose
  // package name reads as `..`.
  serveAt("Vendara", 0x10, c.location ? servers->ftp.hostPort() + c.location : std::string());
  installer->shopField->setText("Vendara");
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), 1) << result();
  next();
  // The wizard goes straight from the version page to the result page, with no licence page in
  // between.
  EXPECT_EQ(installer->switcher->getCurrent(), 4);
  EXPECT_EQ(result(), "L'installation de SELVAR a échoué.\n\nImpossible de télécharger '" + std::string(c.package) +
                          "'.\n\n");
  EXPECT_EQ(installer->nextButton->getText(), "Fermer");
  // The whole folder is absent, not just its contents.
  EXPECT_FALSE(fs::exists(target()));
}

INSTANTIATE_TEST_SUITE_P(Locations, NoPackage,
                         ::testing::Values(UnusableLocation{"dot_dot_package_name", "/..", ".."},
                                           UnusableLocation{"empty_answer", nullptr, ""}),
                         [](const ::testing::TestParamInfo<UnusableLocation>& info) {
                           return std::string(info.param.name);
                         });

// No name generator is given for this suite, so gtest numbers its cases; `name` is the FTP file
// name and is printed by `operator<<`.
struct BadPackage {
  const char* name;
  std::string content;
  // Text expected after the fixed extraction-failure message.
  const char* error;
};

std::ostream& operator<<(std::ostream& out, const BadPackage& c) { return out << c.name; }

class BrokenPackage : public FreshFlow, public ::testing::WithParamInterface<BadPackage> {};

TEST_P(BrokenPackage, ExtractionFailureShowsTheErrorText) {
  writeFile(servers->ftpRoot() + "/" + GetParam().name, GetParam().content);
  serve("Vendara", 0x10, GetParam().name);
  installShop("Vendara");
  EXPECT_EQ(result(), std::string("L'installation de SELVAR a échoué.\n\nImpossible d'extraire '") +
                          GetParam().name + "'.\n\n" + GetParam().error);
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
  EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
}

INSTANTIATE_TEST_SUITE_P(Packages, BrokenPackage, ::testing::Values(
    BadPackage{"vide.zip", "", "FXUncompress : format incorrect"},
    BadPackage{"corrompu.zip", std::string("PK\3\4") + std::string(200, '\x5a'), "FXUncompress : format incorrect"}));

// An installation killed while it moved its files, before this start.
class InterruptedInstallFlow : public FreshFlow {
protected:
  // Hash of the folder taken after the package was placed and before the moves were cut short; the
  // test expects the startup to restore exactly this.
  transactiontest::Tree before;

  // The test body expects the installer to have already undone the interrupted run, so this must
  // leave the disk as that run left it.
  void prepareHome(const std::string& path) override {
    FreshFlow::prepareHome(path);
    fs::create_directories(target());  // made by the licence page of that run
    std::string source = path + "/paquet";
    for (const auto& [name, content] : packageFiles()) writeFile(source + "/" + name, content);
    // The package sits inside the target folder, so the snapshot includes it.
    ASSERT_TRUE(makeZip(source, target() + "paquet12.zip"));
    before = transactiontest::hashTree(target());
    ASSERT_TRUE(interruptMoves(target() + "paquet12.zip", target(), path));
  }
};

TEST_F(InterruptedInstallFlow, TheNextStartRemovesWhatItHadInstalled) {
  EXPECT_EQ(std::string(installer->welcomeLabel->getText().text()),
            "L'installation précédente a été interrompue.\n"
            "Elle a été annulée : les fichiers qu'elle avait installés sont retirés.\n\n"
            "Bienvenue dans l'installation du logiciel Selvar.\n\n"
            "Saisissez le nom de votre magasin, puis cliquez sur 'Suivant'.\n");
  // Comparing whole-tree hashes catches both leftover installed files and anything removed by
  // mistake.
  EXPECT_EQ(before, transactiontest::hashTree(target()));
  EXPECT_FALSE(fs::exists(target() + ".selvar/journal"));
  EXPECT_FALSE(fs::exists(target() + ".selvar/update"));
}

TEST_F(FreshFlow, WildcardPackageNameDeletesNothingElse) {
  ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/*.zip"));
  // A package literally named `*.zip` checks that cleaning up the download is not taken as a
  // pattern.
  serve("Vendara", 0x10, "*.zip");
  installShop("Vendara");
  EXPECT_EQ(result(), success);
  fermer();
  EXPECT_FALSE(fs::exists(target() + "*.zip"));
  // `data/tarifs.zip` matches `*.zip` and must survive with its content, while the file named
  // `*.zip` is removed.
  EXPECT_EQ(readFile(target() + "data/tarifs.zip"), packageFiles().at("data/tarifs.zip"));
  EXPECT_TRUE(fs::exists(target() + "selvar_vendara_win32.exe"));
}

class ThrottledFlow : public FreshFlow {
protected:
  // Every test of this fixture runs against an FTP server started with this throttle option.
  std::vector<std::string> ftpOptions() const override { return {"--throttle", "100000"}; }
};

TEST_F(ThrottledFlow, ClosingDuringTheDownloadEndsCleanly) {
  // Extra file content makes the package large enough that its throttled download is still running
  // when the window is closed.
  writeFile(tree + "/gros.bin", noise(400000));
  ASSERT_TRUE(makeCustom(tree, servers->ftpRoot() + "/paquet12.sva"));
  serve("Vendara", 0x10, "paquet12.sva");
  CloseDuringDownload closer;
  // `closer` is given the path of the partial download in the hidden `download` folder, the file
  // whose appearance ties the close to a running transfer.
  closer.start(app, installer, target() + ".selvar/download/paquet12.sva");
  installer->shopField->setText("Vendara");
  next();
  next();
  accept();
  next();
  // Waits up to 20000 ms, running the event loop in 50 ms steps, until the window is gone.
  EXPECT_TRUE(waitUntil([&] { return !installerWindowOpen(); }, 20000, [&] { EventPause::run(app, 50); }, 0));
  EXPECT_TRUE(closer.sent);
  EXPECT_TRUE(closer.stillOpenAfterwards);
  EXPECT_FALSE(installerWindowOpen());
  // The window no longer exists, so the fixture's pointer to it is dropped.
  installer = nullptr;
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
  // Neither the marker nor an installed file is left by the closed run.
  EXPECT_FALSE(fs::exists(target() + "docs/lisezmoi.txt"));
}

// The download's bar under a slow server, with the package's size known
// or not: the installation completes either way.
struct ProgressCase {
  const char* name;
  std::vector<std::string> ftpOptions;
  const char* package;
  // Whether the bar should rise above zero during the download.
  bool barMoves;
};

std::ostream& operator<<(std::ostream& out, const ProgressCase& c) { return out << c.name; }

class DownloadProgress : public FreshFlow, public ::testing::WithParamInterface<ProgressCase> {
protected:
  // Each case starts the FTP server with its own options, so `GetParam()` is read here as well as
  // in the test body.
  std::vector<std::string> ftpOptions() const override { return GetParam().ftpOptions; }
};

TEST_P(DownloadProgress, BarFollowsTheKnownSizeOnly) {
  const ProgressCase& c = GetParam();
  writeFile(tree + "/gros.bin", noise(200000));
  const std::string package = servers->ftpRoot() + "/" + c.package;
  // Same choice by suffix as `PackageKind`: `paquet12.sva` goes to `makeCustom`, `paquet12.zip` to
  // `makeZip`.
  ASSERT_TRUE(package.compare(package.size() - 3, 3, "zip") == 0 ? makeZip(tree, package) : makeCustom(tree, package));
  serve("Vendara", 0x10, c.package);
  ProgressWatch watch;
  watch.start(app, installer);
  installShop("Vendara");
  // Sampling stops before the checks so the counts are final.
  watch.stop(app);
  EXPECT_EQ(result(), success);
  // More than five samples shows the download was watched for a while, which is the premise for
  // the bar check.
  EXPECT_GT(watch.downloadSamples, 5);
  // With `--refuse-size` the size is not known, so the bar must stay at zero while the
  // installation still completes.
  EXPECT_EQ(watch.maxDownloadProgress > 0, c.barMoves) << watch.maxDownloadProgress;
  // The large file is extracted intact under either server setup.
  EXPECT_EQ(readFile(target() + "gros.bin"), noise(200000));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DownloadProgress,
    ::testing::Values(ProgressCase{"known_size", {"--throttle", "100000"}, "paquet12.sva", true},
                      ProgressCase{"size_refused", {"--refuse-size", "--throttle", "100000"}, "paquet12.zip", false}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
