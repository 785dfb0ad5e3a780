// The real program run without window and without any X display, as a
// scheduled task or an ssh session runs it, against real local servers.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "app/FlowHarness.h"
#include "archive/ZipWriter.h"
#include "common/Minisign.h"
#include "common/TinyDisk.h"
#include "common/Wait.h"

using namespace flow;
using transactiontest::hashTree;
using transactiontest::Tree;

namespace {

const char program[] = SELVAR_BINARY_DIR "/bin/install_selvar";

// Stops a running program and waits until it has stopped: a signal alone
// may leave it a few more instructions.
void freeze(pid_t pid) {
  kill(pid, SIGSTOP);
  int status = 0;
  waitpid(pid, &status, WUNTRACED);
}

// What a run of the program left: its exit code and its two outputs.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
  double seconds = 0;

  // The output's lines starting with prefix, in order.
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> found;
    std::istringstream text(out);
    std::string line;
    while (std::getline(text, line)) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
};

class Unattended : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(home() + "/Desktop");
    servers = std::make_unique<Servers>(dir.path() + "/servers");
    // The FTP server takes its account's password from there.
    setenv("SELVAR_FTP_PASSWORD", "motdepasse", 1);
    ASSERT_TRUE(servers->startFtp(ftpOptions())) << servers->ftp.error();
    tree = writePackageTree(dir.path() + "/source");
    environment = {"HOME=" + home(), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8", "SELVAR_FTP_USER=selvar",
                   "SELVAR_FTP_PASSWORD=motdepasse", "SELVAR_LOG_PATH=", "SELVAR_FTP_TLS=off"};
    // A sanitizer build's settings reach the program too.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
      if (const char* value = getenv(name)) setting(name, value);
    }
  }

  virtual std::vector<std::string> ftpOptions() const { return {}; }

  std::string home() const { return dir.path() + "/home"; }
  std::string desktop() const { return home() + "/Desktop/"; }
  std::string requests() const { return readFile(servers->requestsFile()); }

  // A package of the tree on the FTP server.
  void servePackage(const std::string& name) {
    ASSERT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".zip" ? makeZip(tree, servers->ftpRoot() + "/" + name)
                                                                          : makeCustom(tree, servers->ftpRoot() + "/" + name));
  }

  // The one shop of the catalogue, with packages by version on the FTP server.
  void serveShop(int type, int version, int versionMax, const std::map<int, std::string>& files,
                 const std::vector<std::string>& options = {}) {
    std::map<int, std::string> packages;
    for (const auto& [v, file] : files) packages[v] = servers->ftp.hostPort() + "/" + file;
    ASSERT_TRUE(servers->startUpdate(catalogue("Boutique", type, version, versionMax, packages), options))
        << servers->update.error();
    setting("SELVAR_UPDATE_SERVER", servers->update.hostPort());
  }

  // Sets a variable of the program's environment, replacing its earlier value.
  void setting(const std::string& name, const std::string& value) {
    for (std::string& e : environment) {
      if (e.rfind(name + "=", 0) == 0) {
        e = name + "=" + value;
        return;
      }
    }
    environment.push_back(name + "=" + value);
  }

  // Runs the program with the arguments and only the test's environment:
  // no DISPLAY, so the toolkit has no X server to open.
  Outcome run(const std::vector<std::string>& arguments) {
    Outcome result;
    const std::string outFile = dir.path() + "/stdout", errFile = dir.path() + "/stderr";
    const auto start = std::chrono::steady_clock::now();
    result.code = runProgram(program, arguments, environment, outFile, errFile, 90000);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(result.code, -1) << "the program did not start";
    EXPECT_NE(result.code, 128 + SIGKILL) << "the program did not end";
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
  }

  // The package's files are in folder, the package itself is gone.
  void expectInstalled(const std::string& folder, const std::string& package) {
    for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(folder + name), content) << name;
    EXPECT_FALSE(fs::exists(folder + package));
    EXPECT_FALSE(fs::exists(folder + ".selvar/download"));
  }

  void expectNothingInstalled(const std::string& folder) {
    for (const auto& [name, content] : packageFiles()) EXPECT_FALSE(fs::exists(folder + name)) << name;
    EXPECT_FALSE(fs::exists(folder + "installer_i"));
    EXPECT_FALSE(fs::exists(folder + "installer_u"));
    EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  }

  TempDir dir;
  std::unique_ptr<Servers> servers;
  std::string tree;
  std::vector<std::string> environment;
};

const std::vector<std::string> installSteps = {"step shop", "step package", "step folder", "step download",
                                               "step extraction", "result installed 0"};

// Where the installation goes: the default folder, or the one --folder names.
struct FolderCase {
  const char* name;
  bool given;
  const char* package;
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) { return out << c.name; }

class FreshInstallation : public Unattended, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FreshInstallation, FillsTheFolderAndTheDesktopWithoutDisplay) {
  const FolderCase& c = GetParam();
  servePackage(c.package);
  serveShop(0x10, 0, 12, {{12, c.package}});
  const std::string folder = c.given ? dir.path() + "/magasin/" : home() + "/selvar_vendara/";
  std::vector<std::string> args = {"--unattended", "--install", "Boutique", "--accept-licence"};
  if (c.given) args.insert(args.end(), {"--folder", dir.path() + "/magasin"});
  Outcome r = run(args);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  expectInstalled(folder, c.package);
  EXPECT_TRUE(fs::exists(folder + "installer_i"));
  EXPECT_EQ(fs::file_size(folder + "installer_i"), 0u);
  EXPECT_FALSE(fs::exists(folder + "installer_u"));
  EXPECT_TRUE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  std::vector<std::string> steps = r.lines("step");
  steps.push_back(r.lines("result").at(0));
  EXPECT_EQ(steps, installSteps);
  EXPECT_EQ(r.err,
            "Ce magasin utilise 'Selvar Vendara' version 12.\n"
            "Vous allez installer la dernière version de Selvar 12.\n"
            "L'installation de SELVAR est terminée correctement.\n\n"
            "Un raccourci est créé sur le bureau.\n");
  EXPECT_NE(requests().find("read_fichier?version=12&system=win32"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Folders, FreshInstallation,
                         ::testing::Values(FolderCase{"DefaultFolder", false, "paquet12.zip"},
                                           FolderCase{"FolderOption", true, "paquet12.sva"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An installed version 11 of the shop, with 12 current and 14 the latest.
class Update : public Unattended {
protected:
  void SetUp() override {
    Unattended::SetUp();
    if (HasFatalFailure()) return;
    folder = dir.path() + "/installe/";
    writeFile(folder + "version.txt", "11");
    writeFile(folder + "docs/magasin.txt", "notes du magasin, absentes du paquet");
    for (const char* version : {"12", "14"}) {
      writeFile(tree + "/version.txt", version);
      servePackage(std::string("maj") + version + ".zip");
    }
    serveShop(0x20, 12, 14, {{12, "maj12.zip"}, {14, "maj14.zip"}});
  }

  // Serves version 12 with enough files in "lot/" for its moves to be caught
  // under way, starts its update (output in NAME.out and NAME.err) and
  // freezes it once its journal says it moves files: its process id, and
  // moving false when the run never got there.
  pid_t startFrozenInItsMoves(const std::string& name, bool& moving) {
    for (int i = 0; i < files; ++i) writeFile(tree + "/lot/f" + std::to_string(i) + ".txt", "12:" + std::to_string(i));
    writeFile(tree + "/version.txt", "12");
    servePackage("maj12.zip");
    const pid_t pid = startProgram(program, {"--unattended", "--update", folder, "Boutique"}, environment,
                                   dir.path() + "/" + name + ".out", dir.path() + "/" + name + ".err");
    moving = pid > 0 && waitUntil([&] { return readFile(journal()).find("moving\n") != std::string::npos; }, 60000, 1);
    if (moving) freeze(pid);
    return pid;
  }

  std::string journal() const { return folder + ".selvar/journal"; }

  std::string folder;
  const int files = 4000;
};

// The update run with or without --major.
struct UpdateCase {
  const char* name;
  bool major;
  const char* version;
};

std::ostream& operator<<(std::ostream& out, const UpdateCase& c) { return out << c.name; }

class UpdateChoice : public Update, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateChoice, InstallsTheChosenVersionOverTheInstalledOne) {
  const UpdateCase& c = GetParam();
  std::vector<std::string> args = {"--unattended", "--update", dir.path() + "/installe", "Boutique"};
  if (c.major) args.push_back("--major");
  Outcome r = run(args);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string package = std::string("maj") + c.version + ".zip";
  expectInstalled(folder, package);
  EXPECT_EQ(readFile(folder + "version.txt"), c.version);
  EXPECT_EQ(readFile(folder + "docs/magasin.txt"), "notes du magasin, absentes du paquet");
  EXPECT_TRUE(fs::exists(folder + "installer_u"));
  EXPECT_FALSE(fs::exists(folder + "installer_i"));
  EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  EXPECT_EQ(r.lines("step"),
            (std::vector<std::string>{"step shop", "step package", "step download", "step extraction"}));
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result updated 0"});
  EXPECT_EQ(r.err, std::string("Ce magasin utilise 'Selvar Vendara Plus' version 12.\n"
                               "Vous allez installer la dernière version de Selvar ") +
                       c.version + ".\nLa mise à jour de SELVAR est terminée correctement.\n");
  EXPECT_NE(requests().find(std::string("read_fichier?version=") + c.version + "&system=win32"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Choices, UpdateChoice,
                         ::testing::Values(UpdateCase{"Minor", false, "12"}, UpdateCase{"Major", true, "14"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Update, ACorruptPackageEndsWithCode5AndLeavesTheFolderAsItWas) {
  ASSERT_TRUE(makeZipWithCorruptLastEntry(tree, servers->ftpRoot() + "/maj12.zip"));
  const Tree before = hashTree(folder);
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, 5) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result package 5"});
  EXPECT_NE(r.err.find("Impossible d'extraire 'maj12.zip'.\n\nFXUncompress : échec d'extraction"), std::string::npos)
      << r.err;
  EXPECT_EQ(before, hashTree(folder));
}

// What a killed run left of the package, beside a note that matches the
// server's file, with one byte changed since. A ZIP takes it up, fails its
// checks, and is downloaded once more, whole, then installed; one really
// damaged on the server is refused after that second download. The
// vendor's format cannot check its bytes: without a key, it is never taken
// up at all.
struct KeptPartCase {
  const char* name;
  const char* package;    // its name on the server
  bool damagedOnServer;   // the server's ZIP fails its checks too
  int code;
  const char* downloads;  // each download of the package: R taken up from the part, W whole
};

std::ostream& operator<<(std::ostream& out, const KeptPartCase& c) { return out << c.name; }

class KeptPart : public Update, public ::testing::WithParamInterface<KeptPartCase> {
protected:
  std::vector<std::string> ftpOptions() const override { return {"--count-file", counts()}; }
  std::string counts() const { return dir.path() + "/counts"; }
};

TEST_P(KeptPart, NeverInstallsBytesOfTwoFiles) {
  const KeptPartCase& c = GetParam();
  writeFile(tree + "/version.txt", "12");
  writeFile(tree + "/gros.bin", noise(300000));
  const std::string remote = servers->ftpRoot() + "/" + c.package;
  if (c.damagedOnServer) {
    ASSERT_TRUE(makeZipWithCorruptLastEntry(tree, remote));
  } else {
    servePackage(c.package);
  }
  serveShop(0x20, 12, 14, {{12, c.package}});
  // 14 November 2023, 22:13:20 UTC: MDTM answers 20231114221320.
  fs::last_write_time(remote, fs::file_time_type::clock::now() - (std::chrono::system_clock::now() -
                                                                   std::chrono::system_clock::from_time_t(1700000000)));
  const std::string package = readFile(remote);
  std::string part = package.substr(0, package.size() / 2);
  part[part.size() / 2] = static_cast<char>(part[part.size() / 2] ^ 0x55);
  // Where the installer downloads: its own folder, which only its owner may use.
  const std::string downloads = folder + ".selvar/download/";
  for (const std::string& own : {folder + ".selvar/", downloads}) {
    fs::create_directory(own);
    fs::permissions(own, fs::perms::owner_all, fs::perm_options::replace);
  }
  writeFile(downloads + c.package, part);
  writeFile(downloads + c.package + ".reprise", std::to_string(package.size()) + " 20231114221320\n");
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  std::string served;
  for (const char* d = c.downloads; *d; ++d) {
    served += *d == 'R' ? std::to_string(part.size()) + " " + std::to_string(package.size() - part.size()) + "\n"
                        : "0 " + std::to_string(package.size()) + "\n";
  }
  EXPECT_EQ(readFile(counts()), served);
  if (c.code == 0) {
    expectInstalled(folder, c.package);
    EXPECT_EQ(readFile(folder + "version.txt"), "12");
    EXPECT_TRUE(readFile(folder + "gros.bin") == noise(300000)) << "the installed file differs from the package's";
    return;
  }
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result package 5"});
  EXPECT_EQ(readFile(folder + "version.txt"), "11");
  EXPECT_FALSE(fs::exists(folder + "gros.bin"));
  for (const auto& [name, content] : packageFiles()) EXPECT_FALSE(fs::exists(folder + name)) << name;
  EXPECT_FALSE(fs::exists(folder + "installer_u"));
}

INSTANTIATE_TEST_SUITE_P(Parts, KeptPart,
                         ::testing::Values(KeptPartCase{"ZipChangedByte", "maj12.zip", false, 0, "RW"},
                                           KeptPartCase{"ZipDamagedOnServer", "maj12.zip", true, 5, "RW"},
                                           KeptPartCase{"SvaWithoutKey", "maj12.sva", false, 0, "W"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder an installer before the state folder updated: its version
// record is taken over, its download folder goes, and the folder's top
// holds no name of the installer's but the state folder and the marker.
TEST_F(Update, WhatAnOlderInstallerLeftIsTakenOver) {
  writeFile(folder + "installer_version", "11\n");
  writeFile(folder + ".selvar-download/maj12.zip", "reste d'un ancien téléchargement");
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(readFile(folder + ".selvar/version"), "12\n");
  std::vector<std::string> own;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.' || name.rfind("installer", 0) == 0) own.push_back(name);
  }
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (std::vector<std::string>{".selvar", "installer_u"}));
}

TEST_F(Update, AMissingFolderEndsWithCode6BeforeAnythingIsAsked) {
  Outcome r = run({"--unattended", "--update", dir.path() + "/absent", "Boutique"});
  EXPECT_EQ(r.code, 6) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result folder 6"});
  EXPECT_NE(r.err.find("Le dossier '" + dir.path() + "/absent/' n'existe pas."), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() + "/absent"));
  EXPECT_EQ(requests(), "");
}

TEST_F(Update, AnUpdateKilledEarlierIsUndoneFirst) {
  std::string source = dir.path() + "/version13";
  for (const auto& [name, content] : packageFiles()) writeFile(source + "/" + name, "13 " + content);
  ASSERT_TRUE(makeZip(source, folder + "maj13.zip"));
  const Tree before = hashTree(folder);
  ASSERT_TRUE(interruptMoves(folder + "maj13.zip", folder, dir.path()));
  ASSERT_NE(before, hashTree(folder));
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.rfind("La mise à jour précédente a été interrompue.\n"
                        "Elle a été annulée : la version installée avant elle est rétablie.\n", 0),
            0u)
      << r.err;
  EXPECT_EQ(readFile(folder + "version.txt"), "12");
  EXPECT_FALSE(fs::exists(folder + ".selvar/journal"));
}

// A fresh installation killed once its files and marker were committed: the
// next start finishes it, shortcut included, instead of only tidying up.
TEST_F(Unattended, AnInstallationKilledAfterItsCommitIsFinishedByTheNextStart) {
  const std::string folder = dir.path() + "/magasin/";
  fs::create_directories(folder);
  ASSERT_TRUE(makeZip(tree, folder + "paquet.zip"));
  ASSERT_TRUE(transactiontest::interruptRun(folder + "paquet.zip", folder, InstallTransaction::Committed, 1,
                                            dir.path() + "/pret", -1, "installer_i"));
  ASSERT_TRUE(fs::exists(folder + ".selvar/journal"));
  ASSERT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  Outcome r = run({"--unattended", "--install", "Boutique", "--folder", folder, "--accept-licence"});
  // The folder now holds an installation: a new one is refused, as always.
  EXPECT_EQ(r.code, 6) << r.out << r.err;
  EXPECT_TRUE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  EXPECT_TRUE(fs::exists(folder + "installer_i"));
  EXPECT_FALSE(fs::exists(folder + ".selvar/journal"));
  for (const auto& [name, content] : packageFiles()) EXPECT_EQ(readFile(folder + name), content) << name;
}

// Setting the modes of the installed programs never goes through a link:
// a planted link in the new installer's place leaves its target as it was.
TEST_F(Update, ALinkInTheNewInstallersPlaceKeepsItsTargetsMode) {
  const std::string target = dir.path() + "/cible";
  writeFile(target, "un fichier d'ailleurs");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink(target, folder + "install_selvar_win32.exe.new");
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(fs::is_symlink(folder + "install_selvar_win32.exe.new"));
}

// A download folder another user planted and may write is never walked: it
// is set aside under a name of the installer's own, and the run stops with
// the folder outcome before anything is downloaded or installed.
TEST_F(Update, APlantedDownloadFolderOthersMayWriteIsSetAsideAndTheRunStops) {
  const std::string planted = folder + ".selvar/download/";
  writeFile(planted + "b/precious.txt", "à l'autre utilisateur");
  fs::create_directory_symlink(dir.path(), planted + "b/lien");
  fs::permissions(planted, fs::perms::all, fs::perm_options::replace);
  setting("SELVAR_LOG_PATH", dir.path() + "/install.log");
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, 6) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result folder 6"});
  EXPECT_NE(r.err.find("Le dossier '" + folder + ".selvar/download' peut être modifié par un autre utilisateur : il "
                       "a été mis de côté sous le nom '" + folder + ".selvar/.selvar-ecarte-1'."),
            std::string::npos)
      << r.err;
  EXPECT_NE(readFile(dir.path() + "/install.log").find("il n'est pas parcouru, il est mis de côté"), std::string::npos);
  EXPECT_EQ(readFile(folder + ".selvar/.selvar-ecarte-1/b/precious.txt"), "à l'autre utilisateur");
  EXPECT_TRUE(fs::is_symlink(folder + ".selvar/.selvar-ecarte-1/b/lien"));
  EXPECT_FALSE(fs::exists(folder + ".selvar/download"));
  EXPECT_EQ(readFile(folder + "version.txt"), "11");
  EXPECT_FALSE(fs::exists(folder + "installer_u"));
}

// An installation folder other users may write is named in the log; the update goes on.
TEST_F(Update, AnInstallationFolderOthersMayWriteIsNamedInTheLog) {
  fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
  setting("SELVAR_LOG_PATH", dir.path() + "/install.log");
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(readFile(folder + "version.txt"), "12");
  EXPECT_NE(readFile(dir.path() + "/install.log")
                .find("Attention : d'autres utilisateurs peuvent modifier le dossier d'installation '" + folder + "'"),
            std::string::npos)
      << readFile(dir.path() + "/install.log");
}

// The folder a fresh installation makes lets others read and run the
// program, never write beside it, whatever the mask the installer inherits.
TEST_F(Unattended, AFreshInstallationFolderIsWritableByItsOwnerAlone) {
  servePackage("paquet12.zip");
  serveShop(0x10, 12, 12, {{12, "paquet12.zip"}});
  const mode_t mask = ::umask(0);
  Outcome r = run({"--unattended", "--install", "Boutique", "--folder", dir.path() + "/magasin", "--accept-licence"});
  ::umask(mask);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  expectInstalled(dir.path() + "/magasin/", "paquet12.zip");
  EXPECT_EQ(fs::status(dir.path() + "/magasin").permissions() & fs::perms::mask,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
}

// Two runs of one folder, as a scheduled run and a user's wizard may meet:
// the second, started while the first moves its files, stops at once and
// touches nothing; the first ends as if it had been alone.
TEST_F(Update, ASecondRunWhileTheFirstMovesFilesStopsWithCode8) {
  bool moving = false;
  const pid_t first = startFrozenInItsMoves("first", moving);
  ASSERT_GT(first, 0);
  const std::string phase = readFile(journal());
  const bool caught = moving && phase.size() >= 7 && phase.compare(phase.size() - 7, 7, "moving\n") == 0;
  if (!caught) {
    kill(first, SIGCONT);
    waitProgram(first, 90000);
    FAIL() << "the first run was not caught moving its files: " << phase;
  }
  const Tree during = hashTree(folder);
  Outcome second = run({"--unattended", "--update", folder, "Boutique"});
  const Tree after = hashTree(folder);
  kill(first, SIGCONT);
  const int firstCode = waitProgram(first, 90000);

  EXPECT_EQ(second.code, 8) << second.out << second.err;
  EXPECT_EQ(second.lines("result"), std::vector<std::string>{"result busy 8"});
  EXPECT_EQ(second.err, "Une autre installation est en cours dans ce dossier.\n");
  EXPECT_EQ(during, after) << "the second run touched the folder";
  EXPECT_EQ(firstCode, 0) << readFile(dir.path() + "/first.err");
  EXPECT_EQ(readFile(folder + "version.txt"), "12");
  for (int i = 0; i < files; i += 397) {
    EXPECT_EQ(readFile(folder + "lot/f" + std::to_string(i) + ".txt"), "12:" + std::to_string(i));
  }
  EXPECT_FALSE(fs::exists(journal()));
  EXPECT_TRUE(fs::exists(folder + "installer_u"));
}

// The package's name in the server's answer is plain HTTP: whatever it
// names, the installed files are not touched through it.
struct ServedNameCase {
  const char* name;
  const char* served;   // the file name the update server gives
  bool signedPackage;   // the vendor's key is set and the package signed with it
  int code;
};

std::ostream& operator<<(std::ostream& out, const ServedNameCase& c) { return out << c.name; }

class ServedName : public Update, public ::testing::WithParamInterface<ServedNameCase> {};

TEST_P(ServedName, NeverDesignatesAnInstalledFile) {
  const ServedNameCase& c = GetParam();
  writeFile(folder + "ventes.db", "les ventes du magasin");
  writeFile(folder + "selvar_vendara_win32.exe", "programme installé");
  writeFile(tree + "/version.txt", "12");
  servePackage("maj12.zip");
  // Any name not ending in "zip" is read as the installer's own format.
  ASSERT_TRUE(makeCustom(tree, servers->ftpRoot() + "/version.txt"));
  writeFile(servers->ftpRoot() + "/selvar_vendara_win32.exe", "un programme que personne n'a signé");
  serveShop(0x20, 12, 14, {{12, c.served}});
  if (c.signedPackage || c.code == 7) {
    if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
    const std::string keys = dir.path() + "/";
    ASSERT_TRUE(minisign::makeKeys(keys + "editeur.pub", keys + "editeur.key"));
    setting("SELVAR_PACKAGE_KEY", minisign::publicKeyLine(keys + "editeur.pub"));
    if (c.signedPackage) {
      const std::string served = servers->ftpRoot() + "/" + c.served;
      ASSERT_TRUE(minisign::sign(keys + "editeur.key", served, served + ".minisig", false,
                                 minisign::releaseComment(c.served, 12)));
    }
  }
  Outcome r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  EXPECT_EQ(readFile(folder + "ventes.db"), "les ventes du magasin");
  EXPECT_EQ(readFile(folder + "version.txt"), c.code == 0 ? "12" : "11");
  if (c.code == 0) {
    EXPECT_EQ(readFile(folder + "selvar_vendara_win32.exe"), packageFiles().at("selvar_vendara_win32.exe"));
  } else {
    EXPECT_EQ(readFile(folder + "selvar_vendara_win32.exe"), "programme installé");
  }
  EXPECT_FALSE(fs::exists(folder + ".selvar/download"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ServedName,
    ::testing::Values(ServedNameCase{"AnInstalledFileNotOnTheServer", "ventes.db", false, 4},
                      ServedNameCase{"TheInstalledProgramUnsigned", "selvar_vendara_win32.exe", false, 7},
                      ServedNameCase{"AFileThePackageHoldsSigned", "version.txt", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A move that fails and a rollback that fails too: the outcome keeps its
// grade, the folder's (code 6) with the text saying it was not restored,
// never the package's "the folder is as it was". Made by freezing the run
// in its moves and making a folder it has moved files into unchangeable,
// which only root can do.
TEST_F(Update, ARollbackThatFailsEndsWithCode6AndSaysTheFolderIsNotRestored) {
  bool moving = false;
  const pid_t updater = startFrozenInItsMoves("run", moving);
  ASSERT_GT(updater, 0);
  // Let it run a little at a time until some of the folder's files are in.
  int movedIn = 0;
  for (int step = 0; moving && step < 2000 && movedIn == 0; ++step) {
    if (step) {
      kill(updater, SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      freeze(updater);
    }
    if (fs::is_directory(folder + "lot")) {
      for (auto& entry : fs::directory_iterator(folder + "lot")) movedIn += entry.is_regular_file();
    }
  }
  const bool frozen = movedIn > 0 && movedIn < files && transactiontest::setImmutable(folder + "lot", true);
  kill(updater, SIGCONT);
  const int code = waitProgram(updater, 90000);
  if (frozen) transactiontest::setImmutable(folder + "lot", false);
  if (!frozen) {
    GTEST_SKIP() << "the run was not frozen half-way through the folder (" << movedIn
                 << " files in), or this user cannot lock it";
  }
  const std::string out = readFile(dir.path() + "/run.out"), err = readFile(dir.path() + "/run.err");
  EXPECT_EQ(code, 6) << out << err;
  EXPECT_NE(out.find("result folder 6"), std::string::npos) << out;
  EXPECT_NE(err.find("l'installation précédente n'a pas pu être rétablie"), std::string::npos) << err;
  EXPECT_EQ(err.find("tel qu'il était"), std::string::npos) << err;
  // The journal stays for a later recovery to finish the rollback.
  EXPECT_TRUE(fs::exists(journal()));
}

// A fresh installation that fails: the exit code of its kind, the wizard's
// text on the error output, and nothing installed. Each case starts from a
// known shop whose package is on the FTP server.
class Failure;

struct FailureCase {
  const char* name;
  std::function<void(Failure&, std::vector<std::string>&)> prepare;
  int code;
  const char* result;
  std::string message;  // a part of the error output
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class Failure : public Unattended, public ::testing::WithParamInterface<FailureCase> {
public:
  std::string folder() const { return dir.path() + "/magasin/"; }
  void servePackage(const std::string& name) { Unattended::servePackage(name); }
  void serveShop(int version, const std::map<int, std::string>& files) {
    Unattended::serveShop(0x10, version, version, files);
  }
  void setting(const std::string& name, const std::string& value) { Unattended::setting(name, value); }
  std::string scratch() const { return dir.path() + "/"; }
  void stopFtp() { servers->ftp.stop(); }
  std::string ftpRoot() const { return servers->ftpRoot() + "/"; }
};

TEST_P(Failure, EndsWithTheCodeOfItsKind) {
  const FailureCase& c = GetParam();
  servePackage("paquet12.zip");
  serveShop(12, {{12, "paquet12.zip"}});
  std::vector<std::string> args = {"--unattended", "--install", "Boutique", "--folder", folder(), "--accept-licence"};
  c.prepare(*this, args);
  if (IsSkipped() || HasFatalFailure()) return;
  const bool folderExisted = fs::exists(folder());
  const Tree before = folderExisted ? hashTree(folder()) : Tree();
  Outcome r = run(args);
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{std::string("result ") + c.result + " " + std::to_string(c.code)});
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  expectNothingInstalled(folder());
  if (folderExisted) {
    EXPECT_EQ(before, hashTree(folder()));
  } else if (fs::exists(folder())) {
    EXPECT_TRUE(fs::is_empty(folder())) << "package or signature left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Failure,
    ::testing::Values(
        FailureCase{"UnknownShop", [](Failure&, std::vector<std::string>& args) { args[2] = "Inconnue"; },
                    3, "unknown-shop", "Le magasin 'Inconnue' est inconnu."},
        FailureCase{"NoPackageForTheVersion",
                    [](Failure& f, std::vector<std::string>&) { f.serveShop(12, {{11, "paquet11.zip"}}); },
                    3, "unknown-shop", "Impossible de télécharger ''."},
        FailureCase{"UpdateServerUnreachable",
                    [](Failure& f, std::vector<std::string>&) {
                      f.setting("SELVAR_UPDATE_SERVER", "127.0.0.1:" + std::to_string(LocalServer::freePort()));
                    },
                    4, "network", "Le magasin 'Boutique' est inconnu."},
        FailureCase{"FtpServerUnreachable", [](Failure& f, std::vector<std::string>&) { f.stopFtp(); },
                    4, "network", "Impossible de télécharger 'paquet12.zip'."},
        FailureCase{"PackageNotAnArchive",
                    [](Failure& f, std::vector<std::string>&) {
                      writeFile(f.ftpRoot() + "paquet12.zip", std::string("PK\3\4") + std::string(200, 'Z'));
                    },
                    5, "package", "FXUncompress : format incorrect"},
        FailureCase{"PackageEntryTooDeep",
                    [](Failure& f, std::vector<std::string>&) {
                      std::string deep;
                      for (int i = 0; i < 16000; ++i) deep += "a/";
                      writeFile(f.ftpRoot() + "paquet12.zip", archivetest::makeZip({{deep + "f", "x"}}));
                    },
                    5, "package", "FXUncompress : nom d'entrée refusé, plus de 128 niveaux de dossiers"},
        FailureCase{"FolderExists",
                    [](Failure& f, std::vector<std::string>&) { writeFile(f.folder() + "a_garder.txt", "déjà là"); },
                    6, "folder", "existe déjà."},
        FailureCase{"FolderCannotBeMade",
                    [](Failure& f, std::vector<std::string>& args) { args[4] = f.scratch() + "absent/magasin"; },
                    6, "folder", "Impossible de créer le dossier"},
        FailureCase{"SignatureMissing",
                    [](Failure& f, std::vector<std::string>&) {
                      if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
                      ASSERT_TRUE(minisign::makeKeys(f.scratch() + "editeur.pub", f.scratch() + "editeur.key"));
                      f.setting("SELVAR_PACKAGE_KEY", minisign::publicKeyLine(f.scratch() + "editeur.pub"));
                    },
                    7, "signature", "La signature 'paquet12.zip.minisig' est introuvable sur le serveur."}),
    [](const auto& info) { return std::string(info.param.name); });

// Command lines refused before anything is asked or made.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const UsageCase& c) { return out << c.name; }

class Usage : public Unattended, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, IsRefusedWithCode2) {
  serveShop(0x10, 12, 12, {{12, "paquet12.zip"}});
  servePackage("paquet12.zip");
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) {
    if (a == "@") a = dir.path() + "/magasin";
    if (a.rfind("~", 0) == 0) a = home() + a.substr(1);
  }
  Outcome r = run(args);
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result usage 2"});
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() + "/magasin"));
  EXPECT_FALSE(fs::exists(home() + "/selvar_vendara"));
  EXPECT_EQ(requests(), "");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Usage,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--unattended", "--install", "Boutique", "--accept-licence", "--vite"},
                  "Option inconnue : '--vite'."},
        UsageCase{"InstallWithoutAcceptingTheLicence", {"--unattended", "--install", "Boutique", "--folder", "@"},
                  "--accept-licence"},
        UsageCase{"NeitherInstallNorUpdate", {"--unattended", "--accept-licence"}, "Indiquez --install ou --update."},
        UsageCase{"UpdateWithoutShop", {"--unattended", "--update", "@"}, "L'option --update attend 2 valeurs."},
        UsageCase{"MajorForAnInstallation", {"--unattended", "--install", "Boutique", "--major", "--accept-licence"},
                  "--major"},
        UsageCase{"AllowDowngradeForAnInstallation",
                  {"--unattended", "--install", "Boutique", "--allow-downgrade", "--accept-licence"}, "--allow-downgrade"},
        UsageCase{"BothInstallAndUpdate",
                  {"--unattended", "--install", "Boutique", "--update", "@", "Boutique", "--accept-licence"},
                  "Une seule des options"},
        UsageCase{"BlankShopName", {"--unattended", "--install", "  ", "--folder", "@", "--accept-licence"},
                  "Vous devez saisir un nom de magasin."},
        UsageCase{"UpdateOfAnEmptyFolder", {"--unattended", "--update", "", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"UpdateOfABlankFolder", {"--unattended", "--update", "  ", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"UpdateOfTheRoot", {"--unattended", "--update", "//", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"UpdateOfTheHomeFolder", {"--unattended", "--update", "~", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        // The same folders under other spellings: compared as what they name.
        UsageCase{"UpdateOfTheRootWithADot", {"--unattended", "--update", "/.", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"UpdateOfTheRootThroughAParent", {"--unattended", "--update", "/tmp/..", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"UpdateOfTheHomeFolderWithADot", {"--unattended", "--update", "~/.", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"UpdateOfTheHomeFolderThroughItsParent", {"--unattended", "--update", "~/../home", "Boutique"},
                  "ne peut pas être un dossier d'installation."},
        UsageCase{"InstallationIntoABlankFolder",
                  {"--unattended", "--install", "Boutique", "--folder", " ", "--accept-licence"},
                  "L'option --folder attend un dossier."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Unattended, HelpListsTheFormsAndTheExitCodes) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* part : {"--unattended --update DOSSIER MAGASIN [--major]",
                           "--unattended --install MAGASIN [--folder DOSSIER] --accept-licence", "--log FICHIER",
                           "--allow-downgrade", "  0  ", "  2  ", "  3  ", "  4  ", "  5  ", "  6  ", "  7  ",
                           "  8  ", "  9  "}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
}

// The log: where --log says, else where the setting says.
struct LogCase {
  const char* name;
  bool option;
};

std::ostream& operator<<(std::ostream& out, const LogCase& c) { return out << c.name; }

class Log : public Unattended, public ::testing::WithParamInterface<LogCase> {};

TEST_P(Log, RecordsTheRunAndItsOutcome) {
  serveShop(0x10, 12, 12, {{12, "paquet12.zip"}});
  const std::string log = dir.path() + "/journal.log", other = dir.path() + "/reglage.log";
  std::vector<std::string> args = {"--unattended", "--install", "Boutique", "--folder", dir.path() + "/magasin",
                                   "--accept-licence"};
  if (GetParam().option) {
    args.insert(args.end(), {"--log", log});
    setting("SELVAR_LOG_PATH", other);
  } else {
    setting("SELVAR_LOG_PATH", log);
  }
  // No package on the server: the download fails and the FTP client says why.
  Outcome r = run(args);
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  const std::string text = readFile(log);
  EXPECT_NE(text.find("UnattendedRun::run : installation of 'Boutique'"), std::string::npos) << text;
  EXPECT_NE(text.find("Erreur FTP"), std::string::npos) << text;
  EXPECT_NE(text.find("UnattendedRun::run : network, exit code 4"), std::string::npos) << text;
  EXPECT_EQ(text.find("motdepasse"), std::string::npos);
  EXPECT_FALSE(fs::exists(other));
}

INSTANTIATE_TEST_SUITE_P(Places, Log, ::testing::Values(LogCase{"Option", true}, LogCase{"Setting", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A download slow enough for several progress lines.
class Throttled : public Unattended {
protected:
  std::vector<std::string> ftpOptions() const override { return {"--throttle", "150000"}; }
};

TEST_F(Throttled, ProgressLinesRiseAtMostOncePerSecond) {
  writeFile(tree + "/gros.bin", noise(450000));
  servePackage("paquet12.sva");
  serveShop(0x10, 12, 12, {{12, "paquet12.sva"}});
  Outcome r = run({"--unattended", "--install", "Boutique", "--folder", dir.path() + "/magasin", "--accept-licence"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> progress = r.lines("progress download ");
  ASSERT_GE(progress.size(), 2u) << r.out;
  // Never more lines than whole seconds the run lasted, plus the first.
  EXPECT_LE(static_cast<double>(progress.size()), r.seconds + 1) << r.out;
  int previous = -1;
  for (const std::string& line : progress) {
    ASSERT_EQ(line.back(), '%') << line;
    const int percent = std::stoi(line.substr(std::string("progress download ").size()));
    EXPECT_GT(percent, previous) << r.out;
    EXPECT_LE(percent, 100);
    previous = percent;
  }
  EXPECT_EQ(readFile(dir.path() + "/magasin/gros.bin"), noise(450000));
}

}  // namespace

// The server cuts the first download at 200 kB: the run takes it up again
// from there, says so on a retry line and in the log, and installs.
class CutOnce : public Unattended {
protected:
  std::vector<std::string> ftpOptions() const override { return {"--cut-after", "200000"}; }
};

TEST_F(CutOnce, DownloadResumesWithARetryLine) {
  writeFile(tree + "/gros.bin", noise(450000));
  servePackage("paquet12.sva");
  serveShop(0x10, 12, 12, {{12, "paquet12.sva"}});
  setting("SELVAR_LOG_PATH", dir.path() + "/install.log");
  Outcome r = run({"--unattended", "--install", "Boutique", "--folder", dir.path() + "/magasin", "--accept-licence"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.lines("retry"), std::vector<std::string>{"retry download 2/4"}) << r.out;
  expectInstalled(dir.path() + "/magasin/", "paquet12.sva");
  EXPECT_EQ(readFile(dir.path() + "/magasin/gros.bin"), noise(450000));
  EXPECT_NE(readFile(dir.path() + "/install.log").find("Reprise FTP paquet12.sva : tentative 2 sur 4 dans 1 s"),
            std::string::npos)
      << readFile(dir.path() + "/install.log");
}

namespace {

// ---- delta updates ----

// Rewrites the delta's manifest line of path: "size" states one byte more,
// "hash" another hash; "cut" keeps the first half of the file.
void spoilDelta(const std::string& delta, const std::string& how, const std::string& path) {
  int status = 0;
  const std::string out = flow::run(
      {LocalServer::python(), "-c",
       "import sys, zipfile\n"
       "src, how, path = sys.argv[1], sys.argv[2], sys.argv[3]\n"
       "if how == 'cut':\n"
       "    data = open(src, 'rb').read()\n"
       "    open(src, 'wb').write(data[:len(data) // 2])\n"
       "    sys.exit(0)\n"
       "with zipfile.ZipFile(src) as z:\n"
       "    entries = [(i.filename, z.read(i.filename)) for i in z.infolist()]\n"
       "with zipfile.ZipFile(src, 'w', zipfile.ZIP_DEFLATED) as out:\n"
       "    for name, data in entries:\n"
       "        if name == 'manifest':\n"
       "            lines = data.decode().split('\\n')\n"
       "            for k, line in enumerate(lines):\n"
       "                f = line.split(' ')\n"
       "                if line.endswith(' ' + path):\n"
       "                    if how == 'size': f[2] = str(int(f[2]) + 1)\n"
       "                    else: f[3] = 'f' * 64\n"
       "                    lines[k] = ' '.join(f)\n"
       "            data = '\\n'.join(lines).encode()\n"
       "        out.writestr(name, data)\n",
       delta, how, path},
      status);
  ASSERT_EQ(0, status) << out;
}

// An installation of version 12 that records its version, and version 14
// on the server with its delta from 12.
class DeltaUpdate : public Update {
protected:
  void SetUp() override {
    Update::SetUp();
    if (HasFatalFailure()) return;
    // Version 14 changes a little of a large file, adds and drops one.
    writeFile(tree + "/gros.bin", noise(400000));
    writeFile(tree + "/ancien.txt", "seulement en 12");
    writeFile(tree + "/version.txt", "12");
    servePackage("maj12.zip");
    std::string big = noise(400000);
    for (size_t at = 500; at < big.size(); at += 40000) big[at] = static_cast<char>(big[at] ^ 0x33);
    writeFile(tree + "/gros.bin", big);
    fs::remove(tree + "/ancien.txt");
    writeFile(tree + "/nouveau/ajout.txt", "nouveau en 14");
    writeFile(tree + "/version.txt", "14");
    servePackage("maj14.zip");
    setting("SELVAR_LOG_PATH", log());
    const Outcome first = run({"--unattended", "--update", folder, "Boutique"});
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    ASSERT_EQ(readFile(folder + ".selvar/version"), "12\n");
    // What a full update to 14 leaves, from the same installation.
    reference = dir.path() + "/reference/";
    fs::copy(folder, reference, fs::copy_options::recursive);
    fs::remove(reference + ".selvar/version");
    const Outcome full = run({"--unattended", "--update", reference, "Boutique", "--major"});
    ASSERT_EQ(full.code, 0) << full.out << full.err;
    writeFile(reference + ".selvar/version", "14\n");
    fs::remove(log());
  }

  // Publishes the delta from 12 to 14 beside the package.
  void publishDelta() {
    int status = 0;
    const std::string out = flow::run({SELVAR_BINARY_DIR "/bin/selvar-archive", "delta", servers->ftpRoot() + "/maj12.zip",
                                       servers->ftpRoot() + "/maj14.zip", delta(), "selvar-win32", "12", "14"},
                                      status);
    ASSERT_EQ(0, status) << out;
  }

  std::string delta() const { return servers->ftpRoot() + "/maj14.zip.from-12.delta"; }
  std::string log() const { return dir.path() + "/install.log"; }

  std::string reference;
};

TEST_F(DeltaUpdate, TakesTheDeltaAndLeavesWhatTheFullPackageLeaves) {
  publishDelta();
  ASSERT_LT(fs::file_size(delta()), fs::file_size(servers->ftpRoot() + "/maj14.zip") / 5);
  Outcome r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.lines("step"), (std::vector<std::string>{"step shop", "step package", "step delta", "step extraction"}));
  EXPECT_EQ(r.lines("fallback"), std::vector<std::string>{});
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result updated 0"});
  EXPECT_EQ(hashTree(reference), hashTree(folder));
  EXPECT_EQ(readFile(folder + "ancien.txt"), "seulement en 12");
  EXPECT_EQ(readFile(folder + "docs/magasin.txt"), "notes du magasin, absentes du paquet");
  EXPECT_FALSE(fs::exists(folder + ".selvar/download"));
  // The same version again takes the package itself.
  r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.lines("step"), (std::vector<std::string>{"step shop", "step package", "step download", "step extraction"}));
}

// Each reason a delta is given up for: the run goes on with the full
// package, ends updated, and says why on its output and in the log.
class DeltaFallback;

struct FallbackCase {
  const char* name;
  const char* reason;
  std::function<void(DeltaFallback&)> arrange;
};

std::ostream& operator<<(std::ostream& out, const FallbackCase& c) { return out << c.name; }

class DeltaFallback : public DeltaUpdate, public ::testing::WithParamInterface<FallbackCase> {
public:
  using DeltaUpdate::delta;
  using DeltaUpdate::folder;
  using DeltaUpdate::publishDelta;
};

TEST_P(DeltaFallback, EndsAtTheNewVersionThroughTheFullPackage) {
  const FallbackCase& c = GetParam();
  c.arrange(*this);
  if (IsSkipped() || HasFatalFailure()) return;
  const Outcome r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.lines("fallback"), std::vector<std::string>{std::string("fallback ") + c.reason}) << r.out;
  const std::vector<std::string> steps = r.lines("step");
  ASSERT_GE(steps.size(), 4u) << r.out;
  EXPECT_EQ(steps[2], "step delta");
  EXPECT_EQ(std::vector<std::string>(steps.end() - 2, steps.end()),
            (std::vector<std::string>{"step download", "step extraction"}));
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result updated 0"});
  EXPECT_EQ(readFile(folder + "version.txt"), "14");
  EXPECT_EQ(readFile(folder + ".selvar/version"), "14\n");
  EXPECT_EQ(readFile(folder + "docs/lisezmoi.txt"), packageFiles().at("docs/lisezmoi.txt"));
  EXPECT_EQ(readFile(folder + "gros.bin"), readFile(reference + "gros.bin"));
  EXPECT_NE(readFile(log()).find(std::string("given up for the full package (") + c.reason), std::string::npos)
      << readFile(log());
  EXPECT_FALSE(fs::exists(folder + ".selvar/update"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, DeltaFallback,
    ::testing::Values(
        FallbackCase{"no_delta_on_the_server", "no-delta", [](DeltaFallback&) {}},
        FallbackCase{"installed_file_differs", "base-differs",
                     [](DeltaFallback& t) {
                       t.publishDelta();
                       writeFile(t.folder + "docs/lisezmoi.txt", "modifiée à la main");
                     }},
        FallbackCase{"patch_does_not_apply", "patch-failed",
                     [](DeltaFallback& t) {
                       t.publishDelta();
                       spoilDelta(t.delta(), "size", "gros.bin");
                     }},
        FallbackCase{"wrong_result_hash", "result-differs",
                     [](DeltaFallback& t) {
                       t.publishDelta();
                       spoilDelta(t.delta(), "hash", "version.txt");
                     }},
        FallbackCase{"truncated_delta", "malformed",
                     [](DeltaFallback& t) {
                       t.publishDelta();
                       spoilDelta(t.delta(), "cut", "");
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a delta the server does not have is given up for the package: one
// that cannot be written ends the run as a folder failure, as the package
// would meet the same.
TEST_F(DeltaUpdate, ADeltaThatCannotBeWrittenEndsTheRunWithTheFolderCode) {
  publishDelta();
  // As a killed run leaves it: the installer's own folder, owner-only, here with a folder in the delta's place.
  const std::string downloads = folder + ".selvar/download/";
  fs::create_directories(downloads + "maj14.zip.from-12.delta");
  fs::permissions(folder + ".selvar", fs::perms::owner_all);
  fs::permissions(downloads, fs::perms::owner_all);
  const Outcome r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  EXPECT_EQ(r.code, 6) << r.out << r.err;
  EXPECT_EQ(r.lines("fallback"), std::vector<std::string>{}) << r.out;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result folder 6"}) << r.out;
  EXPECT_NE(r.err.find("Impossible de télécharger 'maj14.zip.from-12.delta' : impossible d'écrire dans le dossier '" +
                       downloads + "'"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(readFile(folder + "version.txt"), "12");
  EXPECT_FALSE(fs::exists(downloads));
}

// A disk too small for the delta, or one that fills up while the files are
// unpacked: the run ends with the folder's code and says to make room,
// without a larger download that would not fit either; the system's own
// words are in the log, and the installation is as it was.
class FullDisk;

struct FullDiskCase {
  const char* name;
  bool delta;                        // the delta from 12 is on the server
  std::function<void(TinyDisk&)> fill;
  const char* said;                  // in the text for the user
  const char* logged;
  std::vector<std::string> fallback;
};

std::ostream& operator<<(std::ostream& out, const FullDiskCase& c) { return out << c.name; }

class FullDisk : public DeltaUpdate, public ::testing::WithParamInterface<FullDiskCase> {
protected:
  TinyDisk disk{dir.path() + "/disque", "size=16m,nr_inodes=4000"};
};

TEST_P(FullDisk, EndsWithTheFolderCodeAndNoLargerDownload) {
  const FullDiskCase& c = GetParam();
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  if (c.delta) publishDelta();
  const std::string installed = dir.path() + "/disque/installe/";
  fs::copy(folder, installed, fs::copy_options::recursive);
  c.fill(disk);
  const Tree before = hashTree(installed);
  const Outcome r = run({"--unattended", "--update", installed, "Boutique", "--major"});
  EXPECT_EQ(r.code, 6) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result folder 6"});
  EXPECT_EQ(r.lines("fallback"), c.fallback) << r.out;
  const std::vector<std::string> steps = r.lines("step");
  ASSERT_FALSE(steps.empty()) << r.out;
  EXPECT_EQ(steps.back(), "step extraction");
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "step download"), c.delta ? 0 : 1) << r.out;
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Libérez de la place sur le disque du dossier '" + installed + "'"), std::string::npos) << r.err;
  EXPECT_NE(readFile(log()).find(c.logged), std::string::npos) << readFile(log());
  EXPECT_EQ(before, hashTree(installed));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FullDisk,
    ::testing::Values(
        FullDiskCase{"delta_too_large", true, [](TinyDisk& d) { d.leaveBytes(150000); },
                     "FXUncompress : espace disque insuffisant (", "bytes needed", {}},
        FullDiskCase{"filled_during_the_extraction", false, [](TinyDisk& d) { d.leaveEntries(10); },
                     "FXUncompress : le disque s'est rempli pendant l'extraction",
                     "FXArchive::toDir : No space left on device", {"fallback no-delta"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Signed packages: a delta signed with another key is refused like a
// package would be, and the signed package is installed instead.
TEST_F(DeltaUpdate, ADeltaSignedWithAnotherKeyFallsBackToTheSignedPackage) {
  if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
  publishDelta();
  const std::string keys = dir.path() + "/cles/";
  fs::create_directories(keys);
  ASSERT_TRUE(minisign::makeKeys(keys + "vendeur.pub", keys + "vendeur.key"));
  ASSERT_TRUE(minisign::makeKeys(keys + "autre.pub", keys + "autre.key"));
  const std::string package = servers->ftpRoot() + "/maj14.zip";
  const std::string deltaComment = minisign::releaseComment("maj14.zip.from-12.delta", 14, 12);
  ASSERT_TRUE(minisign::sign(keys + "vendeur.key", package, package + ".minisig", false,
                             minisign::releaseComment("maj14.zip", 14)));
  ASSERT_TRUE(minisign::sign(keys + "autre.key", delta(), delta() + ".minisig", false, deltaComment));
  setting("SELVAR_PACKAGE_KEY", minisign::publicKeyLine(keys + "vendeur.pub"));
  const std::string at12 = dir.path() + "/copie12/";
  fs::copy(folder, at12, fs::copy_options::recursive);
  Outcome r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.lines("fallback"), std::vector<std::string>{"fallback signature"}) << r.out;
  EXPECT_EQ(readFile(folder + "version.txt"), "14");
  // Signed with the vendor's key, the delta is taken.
  ASSERT_TRUE(minisign::sign(keys + "vendeur.key", delta(), delta() + ".minisig", false, deltaComment));
  fs::remove_all(folder);
  fs::copy(at12, folder, fs::copy_options::recursive);
  r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.lines("fallback"), std::vector<std::string>{}) << r.out;
  EXPECT_EQ(r.lines("step"), (std::vector<std::string>{"step shop", "step package", "step delta", "step extraction"}));
  EXPECT_EQ(hashTree(reference), hashTree(folder));
}

// ---- what a signed file is for ----

// A file validly signed by the vendor, served where another is asked for:
// the installation at 12 updates to 14 (--major), and the trusted comment
// or the delta's manifest tells the file it is from the one asked for.
class Binding;

struct BindingCase {
  const char* name;
  bool key;                                // packageKey set, the files signed with it
  std::function<void(Binding&)> arrange;   // after 14 and its delta are published (and signed)
  int code;
  std::vector<std::string> fallbacks;
  const char* version;                     // version.txt and .selvar/version after the run
  const char* message;                     // a part of the error output; empty for none
};

std::ostream& operator<<(std::ostream& out, const BindingCase& c) { return out << c.name; }

class Binding : public DeltaUpdate, public ::testing::WithParamInterface<BindingCase> {
public:
  using DeltaUpdate::delta;
  using DeltaUpdate::publishDelta;
  using Unattended::serveShop;

  std::string served(const std::string& name) const { return servers->ftpRoot() + "/" + name; }

  // Signs file as the vendor's tool does, the trusted comment naming it
  // under the name it has, for version (and from, for a delta).
  void toolSign(const std::string& file, int version, int from = 0) {
    int status = 0;
    std::vector<std::string> args = {SELVAR_BINARY_DIR "/bin/selvar-archive", "sign", keys() + "vendeur.key", file,
                                     "selvar-win32", std::to_string(version)};
    if (from) args.push_back(std::to_string(from));
    const std::string out = flow::run(args, status);
    ASSERT_EQ(0, status) << out;
  }

  // A file of the vendor's that the server publishes under name, with its signature.
  void publishAs(const std::string& file, const std::string& name) {
    fs::copy_file(file, served(name), fs::copy_options::overwrite_existing);
    if (fs::exists(file + ".minisig")) {
      fs::copy_file(file + ".minisig", served(name) + ".minisig", fs::copy_options::overwrite_existing);
    }
  }

  // The package of version 13 and the delta from 12 to it, made and signed
  // (when a key is set) under their own names, kept off the server.
  std::string deltaTo13() {
    const std::string tree13 = dir.path() + "/arbre13", vendor = dir.path() + "/editeur/";
    fs::create_directories(vendor);
    fs::copy(tree, tree13, fs::copy_options::recursive);
    writeFile(tree13 + "/version.txt", "13");
    EXPECT_TRUE(makeZip(tree13, vendor + "maj13.zip"));
    const std::string made = vendor + "maj13.zip.from-12.delta";
    int status = 0;
    const std::string out = flow::run({SELVAR_BINARY_DIR "/bin/selvar-archive", "delta", served("maj12.zip"),
                                       vendor + "maj13.zip", made, "selvar-win32", "12", "13"},
                                      status);
    EXPECT_EQ(0, status) << out;
    if (GetParam().key) toolSign(made, 13, 12);
    return made;
  }

  std::string keys() const { return dir.path() + "/cles/"; }
};

TEST_P(Binding, OnlyTheFileAskedForIsInstalled) {
  const BindingCase& c = GetParam();
  publishDelta();
  if (c.key) {
    if (!minisign::available()) GTEST_SKIP() << "minisign is not installed";
    fs::create_directories(keys());
    ASSERT_TRUE(minisign::makeKeys(keys() + "vendeur.pub", keys() + "vendeur.key"));
    setting("SELVAR_PACKAGE_KEY", minisign::publicKeyLine(keys() + "vendeur.pub"));
    // 12 as the vendor signed it with minisign, 14 and its delta with selvar-archive.
    ASSERT_TRUE(minisign::sign(keys() + "vendeur.key", served("maj12.zip"), served("maj12.zip.minisig"), false,
                               minisign::releaseComment("maj12.zip", 12)));
    toolSign(served("maj14.zip"), 14);
    toolSign(delta(), 14, 12);
  }
  c.arrange(*this);
  if (IsSkipped() || HasFatalFailure()) return;
  const Outcome r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  EXPECT_EQ(r.lines("fallback"), c.fallbacks) << r.out;
  EXPECT_EQ(readFile(folder + "version.txt"), c.version);
  EXPECT_EQ(readFile(folder + ".selvar/version"), c.version + std::string("\n"));
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  // The container's own entries never land in the folder.
  EXPECT_FALSE(fs::exists(folder + "manifest"));
  EXPECT_FALSE(fs::exists(folder + "data/0"));
  EXPECT_FALSE(fs::exists(folder + ".selvar/download"));
}

const char refusedBinding[] = "La signature du paquet 'maj14.zip' ne le désigne pas comme le paquet demandé";
const char deltaServed[] = "Le fichier 'maj14.zip' est un paquet de différences (delta), pas un paquet complet.";

INSTANTIATE_TEST_SUITE_P(
    Files, Binding,
    ::testing::Values(
        BindingCase{"SignedByTheVendorsTool", true, [](Binding&) {}, 0, {}, "14", ""},
        BindingCase{"PackageOf12ServedAs14", true,
                    [](Binding& t) {
                      t.publishAs(t.served("maj12.zip"), "maj14.zip");
                      fs::remove(t.delta());
                    },
                    7, {"fallback no-delta"},
                    "12", refusedBinding},
        BindingCase{"DeltaTo13PublishedAsTheDeltaTo14", true,
                    [](Binding& t) { t.publishAs(t.deltaTo13(), "maj14.zip.from-12.delta"); }, 0,
                    {"fallback signature"}, "14", ""},
        BindingCase{"DeltaTo13PublishedAsTheDeltaTo14WithoutKey", false,
                    [](Binding& t) { t.publishAs(t.deltaTo13(), "maj14.zip.from-12.delta"); }, 0,
                    {"fallback names"}, "14", ""},
        BindingCase{"DeltaServedAsThePackage", true,
                    [](Binding& t) {
                      t.publishAs(t.delta(), "maj14.zip");
                      fs::remove(t.delta());
                    },
                    7, {"fallback no-delta"}, "12", refusedBinding},
        BindingCase{"DeltaServedAsThePackageWithoutKey", false,
                    [](Binding& t) {
                      t.publishAs(t.delta(), "maj14.zip");
                      fs::remove(t.delta());
                    },
                    5, {"fallback no-delta"}, "12", deltaServed},
        // The container is told by its bytes, whatever the name says.
        BindingCase{"DeltaServedUnderAnotherSuffixWithoutKey", false,
                    [](Binding& t) {
                      t.serveShop(0x20, 12, 14, {{12, "maj12.zip"}, {14, "maj14.sva"}});
                      t.publishAs(t.delta(), "maj14.sva");
                    },
                    5, {"fallback no-delta"}, "12", "Le fichier 'maj14.sva' est un paquet de différences (delta)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An installation that records 14, whose shop the server says is at 12: a
// plain update does not go down, the explicit option does.
TEST_F(DeltaUpdate, APlainUpdateNeverGoesBelowTheRecordedVersion) {
  Outcome r = run({"--unattended", "--update", folder, "Boutique", "--major"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_EQ(readFile(folder + ".selvar/version"), "14\n");
  const Tree at14 = hashTree(folder);
  const size_t asked = requests().size();
  r = run({"--unattended", "--update", folder, "Boutique"});
  EXPECT_EQ(r.code, 9) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result downgrade 9"});
  EXPECT_NE(r.err.find("Le serveur propose la version 12, plus ancienne que la version 14 installée"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(hashTree(folder), at14);
  EXPECT_EQ(requests().substr(asked).find("read_fichier"), std::string::npos) << "a package was asked for";
  r = run({"--unattended", "--update", folder, "Boutique", "--allow-downgrade"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(readFile(folder + "version.txt"), "12");
  EXPECT_EQ(readFile(folder + ".selvar/version"), "12\n");
}

}  // namespace

namespace {

// ---- the download account ----

// The test authority and its server certificates (tests/servers/test_ca.py) in folder.
bool makeCertificates(const std::string& folder) {
  int status = 0;
  flow::run({LocalServer::python(), LocalServer::script("test_ca.py"), folder}, status);
  return status == 0;
}

// The update server (plain HTTP, on 127.0.0.1) names the FTP server by
// another name, localhost: the account goes there only when ftpHosts lists
// it, or when the update server is reached over https:// (its certificate
// checked). Refused, the run ends as a network failure naming the setting,
// and the FTP server never sees USER or PASS.
struct AccountCase {
  const char* name;
  const char* ftpHosts;
  bool https;
  int code;
};

std::ostream& operator<<(std::ostream& out, const AccountCase& c) { return out << c.name; }

class AccountHost : public Unattended, public ::testing::WithParamInterface<AccountCase> {
protected:
  std::vector<std::string> ftpOptions() const override { return {"--login-file", logins()}; }
  std::string logins() const { return dir.path() + "/logins"; }
};

TEST_P(AccountHost, GoesOnlyToATrustedServer) {
  const AccountCase& c = GetParam();
  servePackage("paquet12.zip");
  std::vector<std::string> options;
  if (c.https) {
    const std::string certs = dir.path() + "/certs";
    ASSERT_TRUE(makeCertificates(certs));
    options = {"--tls", certs + "/good.pem"};
    setting("SELVAR_CA_FILE", certs + "/ca.pem");
  }
  const std::string named = "localhost:" + std::to_string(servers->ftp.port()) + "/paquet12.zip";
  ASSERT_TRUE(servers->startUpdate(catalogue("Boutique", 0x10, 0, 12, {{12, named}}), options))
      << servers->update.error();
  setting("SELVAR_UPDATE_SERVER", (c.https ? "https://" : "http://") + servers->update.hostPort());
  setting("SELVAR_FTP_HOSTS", c.ftpHosts);
  const std::string folder = dir.path() + "/magasin/";
  Outcome r = run({"--unattended", "--install", "Boutique", "--folder", folder, "--accept-licence"});
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  if (c.code == 0) {
    expectInstalled(folder, "paquet12.zip");
    EXPECT_EQ(readFile(logins()), "USER selvar\nPASS\n");
    return;
  }
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result network 4"});
  EXPECT_NE(r.err.find("Le serveur de téléchargement '" + named.substr(0, named.find('/')) +
                       "' n'est pas un serveur de confiance"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ajoutez-le au réglage ftpHosts."), std::string::npos) << r.err;
  EXPECT_EQ(readFile(logins()), "") << "the account reached the server";
  expectNothingInstalled(folder);
}

INSTANTIATE_TEST_SUITE_P(Hosts, AccountHost,
                         ::testing::Values(AccountCase{"NotListed", "", false, 4},
                                           AccountCase{"Listed", "ftp.example.com, localhost", false, 0},
                                           AccountCase{"ListedWithAnotherPort", "localhost:1", false, 4},
                                           AccountCase{"NamedByAnHttpsUpdateServer", "", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A man in the middle between the installer and an FTPS server answers
// AUTH TLS with 502 itself (tcp_relay.py --refuse-tls) and records what the
// installer sends.
class ManInTheMiddle : public Unattended {
protected:
  void SetUp() override {
    Unattended::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(makeCertificates(certs()));
    ASSERT_TRUE(servers->startFtp({"--tls", certs() + "/good.pem"})) << servers->ftp.error();
    setting("SELVAR_CA_FILE", certs() + "/ca.pem");
    servePackage("paquet12.zip");
    port = std::to_string(LocalServer::freePort());
    const std::string named = "127.0.0.1:" + port + "/paquet12.zip";
    ASSERT_TRUE(servers->startUpdate(catalogue("Boutique", 0x10, 0, 12, {{12, named}}))) << servers->update.error();
    setting("SELVAR_UPDATE_SERVER", servers->update.hostPort());
  }

  std::string certs() const { return dir.path() + "/certs"; }

  // The relay on the port the catalogue names, recording into capture.
  void startRelay(bool hideTls, const std::string& capture) {
    std::vector<std::string> command = {LocalServer::python(), LocalServer::script("tcp_relay.py"), "--target",
                                        servers->ftp.hostPort(), "--capture", dir.path() + "/" + capture,
                                        "--port", port};
    if (hideTls) command.push_back("--refuse-tls");
    ASSERT_TRUE(relay.start(command)) << relay.error();
  }

  // Installs into a folder of its own; the run's outcome.
  Outcome install(const std::string& name) {
    return run({"--unattended", "--install", "Boutique", "--folder", dir.path() + "/" + name, "--accept-licence"});
  }

  bool passwordSeen(const std::string& capture) const {
    return readFile(dir.path() + "/" + capture).find("motdepasse") != std::string::npos;
  }

  LocalServer relay;
  std::string port;
};

// ftpTls unset: TLS is required, and the run stops before the login.
TEST_F(ManInTheMiddle, GetsNoPasswordFromTheDefaultSetting) {
  environment.erase(std::remove_if(environment.begin(), environment.end(),
                                   [](const std::string& e) { return e.rfind("SELVAR_FTP_TLS=", 0) == 0; }),
                    environment.end());
  startRelay(true, "wire.bin");
  Outcome r = install("magasin");
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_EQ(r.lines("result"), std::vector<std::string>{"result network 4"});
  EXPECT_FALSE(passwordSeen("wire.bin"));
  EXPECT_NE(readFile(dir.path() + "/wire.bin").find("AUTH TLS"), std::string::npos) << "the relay saw nothing";
  expectNothingInstalled(dir.path() + "/magasin/");
}

// ftpTls=try: a first run finds TLS offered and installs; a later run, the
// offer hidden, stops before the login instead of going on in clear.
TEST_F(ManInTheMiddle, GetsNoPasswordFromTheTryModeOnceTheServerOfferedTls) {
  setting("SELVAR_FTP_TLS", "try");
  startRelay(false, "first.bin");
  Outcome r = install("premier");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_FALSE(passwordSeen("first.bin"));
  relay.stop();
  startRelay(true, "second.bin");
  r = install("second");
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_FALSE(passwordSeen("second.bin"));
  EXPECT_NE(readFile(dir.path() + "/second.bin").find("AUTH TLS"), std::string::npos) << "the relay saw nothing";
  for (const auto& [name, content] : packageFiles()) EXPECT_FALSE(fs::exists(dir.path() + "/second/" + name)) << name;
}

}  // namespace
