#ifndef SELVAR_TESTS_FLOWSERVERS_H
#define SELVAR_TESTS_FLOWSERVERS_H

// What a test of the installation steps needs besides a window: the local
// update and FTP servers, their catalogue, packages made by other tools,
// and programs started and watched from the test.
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

#include "archive/InstallTransaction.h"
#include "archive/TransactionTestUtil.h"
#include "common/Files.h"
#include "common/LocalServer.h"
#include "common/Wait.h"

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
  return transactiontest::interruptRun(package, folder, InstallTransaction::MovedIn, 2, scratch + "/pret");
}

// Where the installer keeps the package it downloaded until "Fermer": a name
// of its own, in a folder of its own, whatever name the server gave.
inline std::string downloadedPackage(const std::string& target, const std::string& served) {
  const bool zip = served.size() >= 3 && served.compare(served.size() - 3, 3, "zip") == 0;
  return target + ".selvar/download/paquet." + (zip ? "zip" : "sva");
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

}  // namespace flow

#endif
