#ifndef SELVAR_TESTS_FLOWHARNESS_H
#define SELVAR_TESTS_FLOWHARNESS_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/InstallerHarness.h"
#include "archive/FXInstallTransaction.h"
#include "archive/TransactionTestUtil.h"
#include "common/Files.h"
#include "common/LocalServer.h"

namespace flow {

namespace fs = std::filesystem;

// Runs a command (no shell) and returns its standard output; status gets the exit status.
inline std::string run(const std::vector<std::string>& command, int& status) {
  std::string line;
  for (const std::string& arg : command) {
    line += "'";
    for (char c : arg) line += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    line += "' ";
  }
  line += "2>&1";
  std::string out;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Starts a program (no shell) with exactly the environment given ("NAME=value"
// entries), its standard output and error into two files. Its process id, -1
// when it did not start.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const std::string& outFile,
                          const std::string& errFile) {
  std::vector<std::string> args = {program}, env = environment;
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Waits for a started program to end; after timeoutMs it is killed. Its exit
// status (128 + the signal when one ended it), -1 for no program.
inline int waitProgram(pid_t pid, int timeoutMs) {
  if (pid <= 0) return -1;
  int status = 0;
  if (!waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs, 20)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a program as startProgram does and waits for it as waitProgram does.
inline int runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const std::string& outFile,
                      const std::string& errFile, int timeoutMs) {
  return waitProgram(startProgram(program, arguments, environment, outFile, errFile), timeoutMs);
}

inline bool haveTool(const std::string& name) {
  int status = 0;
  run({"sh", "-c", "command -v " + name}, status);
  return status == 0;
}

// Bytes that no compressor shrinks, the same on every run.
inline std::string noise(size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// The files of the demo package, by stored path.
inline const std::map<std::string, std::string>& packageFiles() {
  static const std::map<std::string, std::string> files = {
    {"selvar_vendara_win32.exe", "#!/bin/sh\necho Selvar\n"},
    {"selvar.ico", std::string("\0\0\1\0", 4) + "icone"},
    {"docs/lisezmoi.txt", "Logiciel Selvar, version de test.\n"},
    {"data/tarifs.zip", "pas une archive, un fichier comme un autre\n"},
  };
  return files;
}

// Writes the package tree under folder/tree and returns its path.
inline std::string writePackageTree(const std::string& folder) {
  std::string tree = folder + "/tree";
  for (const auto& [name, content] : packageFiles()) writeFile(tree + "/" + name, content);
  return tree;
}

// A ZIP package made by Python's zipfile.
inline bool makeZip(const std::string& tree, const std::string& zipPath) {
  int status = 0;
  std::string out = run({LocalServer::python(), "-c",
                         "import os, sys, zipfile\n"
                         "root, target = sys.argv[1], sys.argv[2]\n"
                         "with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    for d, _, names in os.walk(root):\n"
                         "        for n in sorted(names):\n"
                         "            p = os.path.join(d, n)\n"
                         "            z.write(p, os.path.relpath(p, root))\n",
                         tree, zipPath},
                        status);
  return status == 0;
}

// A ZIP package of tree, stored uncompressed, whose last entry's bytes no
// longer match their CRC: every entry before it extracts.
inline bool makeZipWithCorruptLastEntry(const std::string& tree, const std::string& zipPath) {
  int status = 0;
  run({LocalServer::python(), "-c",
       "import os, sys, zipfile\n"
       "root, target = sys.argv[1], sys.argv[2]\n"
       "with zipfile.ZipFile(target, 'w', zipfile.ZIP_STORED) as z:\n"
       "    for d, _, names in os.walk(root):\n"
       "        for n in sorted(names):\n"
       "            p = os.path.join(d, n)\n"
       "            z.write(p, os.path.relpath(p, root))\n"
       "    z.writestr('zz/dernier.txt', b'CONTENU-INTACT')\n"
       "data = open(target, 'rb').read().replace(b'CONTENU-INTACT', b'CONTENU-ABIME!')\n"
       "open(target, 'wb').write(data)\n",
       tree, zipPath},
      status);
  return status == 0;
}

// Leaves folder as a run killed half-way through its moves leaves it: the
// package (already in the folder) partly moved in, the journal saying so.
inline bool interruptMoves(const std::string& package, const std::string& folder, const std::string& scratch) {
  return transactiontest::interruptRun(package, folder, FXInstallTransaction::MovedIn, 2, scratch + "/pret");
}

// Where the installer keeps the package it downloaded until "Fermer": a name
// of its own, in a folder of its own, whatever name the server gave.
inline std::string downloadedPackage(const std::string& target, const std::string& served) {
  const bool zip = served.size() >= 3 && served.compare(served.size() - 3, 3, "zip") == 0;
  return target + ".selvar-download/paquet." + (zip ? "zip" : "sva");
}

// A package in the installer's own format, made by the selvar-archive tool.
inline bool makeCustom(const std::string& tree, const std::string& path) {
  int status = 0;
  run({SELVAR_BINARY_DIR "/bin/selvar-archive", "create", path, tree}, status);
  return status == 0;
}

// The update server and the FTP server of a flow, on 127.0.0.1.
class Servers {
public:
  explicit Servers(const std::string& folder) : folder_(folder) {
    fs::create_directories(ftpRoot());
  }

  std::string ftpRoot() const { return folder_ + "/ftp"; }
  std::string requestsFile() const { return folder_ + "/requests.log"; }

  // Starts the FTP server with extra options (--refuse-size, --throttle N ...).
  bool startFtp(const std::vector<std::string>& options = {}) {
    std::vector<std::string> command = {LocalServer::python(), LocalServer::script("ftp_server.py"),
                                        "--root", ftpRoot(), "--user", "selvar"};
    command.insert(command.end(), options.begin(), options.end());
    return ftp.start(command);
  }

  // Starts the update server over a JSON catalogue, with extra options (--case silent ...).
  bool startUpdate(const std::string& catalogue, const std::vector<std::string>& options = {}) {
    std::string path = folder_ + "/catalogue.json";
    writeFile(path, catalogue);
    std::vector<std::string> command = {LocalServer::python(), LocalServer::script("update_server.py"),
                                        "--catalogue", path, "--requests", requestsFile()};
    command.insert(command.end(), options.begin(), options.end());
    return update.start(command);
  }

  LocalServer ftp;
  LocalServer update;

private:
  std::string folder_;
};

// A one-shop catalogue: the shop's type and versions, and packages by version.
inline std::string catalogue(const std::string& shop, int type, int version, int versionMax,
                             const std::map<int, std::string>& packages) {
  std::ostringstream json;
  json << "{\"shops\": {\"" << shop << "\": {\"type\": " << type << ", \"version\": " << version
       << ", \"version_max\": " << versionMax << "}}, \"packages\": {";
  bool first = true;
  for (const auto& [v, location] : packages) {
    json << (first ? "" : ", ") << "\"" << v << "\": {\"win32\": \"" << location << "\"}";
    first = false;
  }
  json << "}}";
  return json.str();
}

// Samples the progress bar and the status text while the event loop runs.
class ProgressWatch : public FX::FXObject {
  FXDECLARE(ProgressWatch)
public:
  InstallerProbe* installer = nullptr;
  FX::FXuint maxDownloadProgress = 0;
  int downloadSamples = 0;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* app, InstallerProbe* window) {
    installer = window;
    app->addTimeout(this, 0, 10);
  }
  void stop(FX::FXApp* app) { app->removeTimeout(this, 0); }
};

// Closes the window with the title-bar message once the download has begun
// writing the package, from inside the installer's own event processing.
class CloseDuringDownload : public FX::FXObject {
  FXDECLARE(CloseDuringDownload)
public:
  InstallerProbe* installer = nullptr;
  std::string package;
  bool sent = false;
  bool stillOpenAfterwards = false;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* app, InstallerProbe* window, const std::string& path) {
    installer = window;
    package = path;
    app->addTimeout(this, 0, 10);
  }
};

// Once the signature check is over (its status shown, the signature file
// deleted) and before the extraction, replaces the checked package, at
// whichever of the places it may lie, by another file, with one rename.
class SwapAfterCheck : public FX::FXObject {
  FXDECLARE(SwapAfterCheck)
public:
  InstallerProbe* installer = nullptr;
  std::vector<std::pair<std::string, std::string>> places;  // package and its signature
  std::string replacement;
  bool checking = false;
  bool swapped = false;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* app, InstallerProbe* window) {
    installer = window;
    app->addTimeout(this, 0, 1);
  }
};

// An installer window with its two servers and a package tree, HOME holding
// a desktop folder.
class FlowWindow : public InstallerWindow {
protected:
  explicit FlowWindow(std::vector<std::string> commandLine) : InstallerWindow(std::move(commandLine)) {}

  void prepareHome(const std::string& path) override { fs::create_directories(path + "/Desktop"); }

  void SetUp() override {
    InstallerWindow::SetUp();
    if (IsSkipped()) return;
    servers = std::make_unique<Servers>(home->path() + "/servers");
    setenv("SELVAR_FTP_USER", "selvar", 1);
    setenv("SELVAR_FTP_PASSWORD", "motdepasse", 1);
    ASSERT_TRUE(servers->startFtp(ftpOptions())) << servers->ftp.error();
    tree = writePackageTree(home->path() + "/source");
  }

  void TearDown() override {
    servers.reset();
    InstallerWindow::TearDown();
  }

  virtual std::vector<std::string> ftpOptions() const { return {}; }

  // The installation folder, ending in "/".
  virtual std::string target() const = 0;

  void serveCatalogue(const std::string& json, const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(servers->startUpdate(json, options)) << servers->update.error();
    setenv("SELVAR_UPDATE_SERVER", servers->update.hostPort().c_str(), 1);
  }

  void next() {
    installer->handle(installer->nextButton, FXSEL(FX::SEL_COMMAND, Installer::ID_NEXT), nullptr);
  }

  void accept() {
    installer->acceptRadio->setCheck(TRUE);
    installer->handle(installer->acceptRadio, FXSEL(FX::SEL_COMMAND, Installer::ID_ACCEPT), nullptr);
  }

  // Runs the events until the result page shows, at most 60 s.
  bool waitForResult() {
    return waitUntil([&] { return installer->switcher->getCurrent() == Installer::PAGE_RESULT; }, 60000,
                     [&] { EventPause::run(app, 50); }, 0);
  }

  // "Fermer": the window closes itself.
  void fermer() {
    ASSERT_EQ(installer->nextButton->getText(), "Fermer");
    next();
    installer = nullptr;
  }

  bool installerWindowOpen() const {
    for (FX::FXWindow* w = app->getRootWindow()->getFirst(); w; w = w->getNext()) {
      if (w->isMemberOf(FXMETACLASS(Installer))) return true;
    }
    return false;
  }

  std::string desktop() const { return home->path() + "/Desktop/"; }
  std::string result() const { return installer->resultLabel->getText().text(); }
  std::string requests() const { return readFile(servers->requestsFile()); }

  std::unique_ptr<Servers> servers;
  std::string tree;
};

// The installation folder of an update run: one per test program, made
// before the application reads its arguments, emptied by each test.
inline const std::string& updateFolder() {
  static TempDir dir;
  return dir.path();
}

}  // namespace flow

#endif
