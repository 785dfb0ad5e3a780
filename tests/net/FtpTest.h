#ifndef SELVAR_TESTS_NET_FTPTEST_H
#define SELVAR_TESTS_NET_FTPTEST_H

// What the FTP client's tests share: a local FTP server rooted in a
// temporary folder, a local folder to download into, and a log file that
// must never hold the password.

#include "net/FXFTP2.h"
#include "support/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/LocalServer.h"
#include "common/TempDir.h"

inline constexpr char user[] = "magasin01";
inline constexpr char password[] = "Mdp-s3cret";

inline std::string randomBytes(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

inline FX::FXString fx(const std::string& text) {
  return FX::FXString(text.c_str());
}

// A file's modification time given as seconds since 1970 (UTC); the
// server's MDTM answers it to the second.
inline void setModified(const std::string& path, std::time_t when) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                             (std::chrono::system_clock::now() -
                                              std::chrono::system_clock::from_time_t(when)));
}

// The server with the account, and the network options of the settings.
inline FtpConfig account(const FX::FXString& host, const FX::FXString& name, const FX::FXString& secret) {
  FtpConfig config = FtpConfig::fromSettings(host);
  config.user = name;
  config.password = secret;
  return config;
}

// A request, then its end: true when it succeeded.
inline bool finished(FXFTP2& ftp, bool requested) {
  if (requested) ftp.waitWhilePending();
  return requested && ftp.getSuccess();
}

inline bool downloadWait(FXFTP2& ftp, const FX::FXString& remote, const FX::FXString& local, const FX::FXString& name) {
  return finished(ftp, ftp.download(TransferFile(remote, local, name)));
}

inline bool uploadWait(FXFTP2& ftp, const FX::FXString& remote, const FX::FXString& local, const FX::FXString& name) {
  return finished(ftp, ftp.upload(TransferFile(remote, local, name)));
}

inline bool sizeWait(FXFTP2& ftp, const FX::FXString& remote, const FX::FXString& name) {
  return finished(ftp, ftp.askSize(TransferFile(remote, FX::FXString::null, name)));
}

class FtpTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(root());
    std::filesystem::create_directories(local());
    setLogPath(dir.file("log.txt").c_str());
    // The registry (the servers that offered TLS) in the test's own folder,
    // and nothing remembered from an earlier test on a port used again.
    if (const char* home = getenv("HOME")) savedHome = home;
    setenv("HOME", dir.path().c_str(), 1);
    NetworkOptions::forgetTlsOfThisRun();
    setenv("SELVAR_FTP_PASSWORD", password, 1);
    // Plain FTP unless a test asks for TLS; no proxy of the caller's.
    setenv("SELVAR_FTP_TLS", "off", 1);
    for (const char* variable : networkVariables) unsetenv(variable);
    // Short waits between tries keep the suite fast; the restart test uses the real ones.
    FXFTP2::setRetryWaits(20, 40, 60);
  }

  void TearDown() override {
    FXFTP2::setRetryWaits(0, 0, 0);
    setLogPath("");
    unsetenv("SELVAR_FTP_PASSWORD");
    for (const char* variable : networkVariables) unsetenv(variable);
    unsetenv("SELVAR_FTP_TLS");
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(log().find(password), std::string::npos) << "password in the log:\n" << log();
  }

  static constexpr const char* networkVariables[] = {"SELVAR_CA_FILE", "SELVAR_PROXY", "http_proxy", "https_proxy",
                                                     "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY", "all_proxy",
                                                     "ALL_PROXY", "no_proxy", "NO_PROXY"};

  void startServer(std::vector<std::string> switches = {}) {
    std::vector<std::string> command = {LocalServer::python(), LocalServer::script("ftp_server.py"), "--root",
                                        root(), "--user", user};
    command.insert(command.end(), switches.begin(), switches.end());
    ASSERT_TRUE(server.start(command)) << server.error();
  }

  std::unique_ptr<FXFTP2> connect(const std::string& pass = password) {
    return std::make_unique<FXFTP2>(nullptr, account(server.hostPort().c_str(), user, pass.c_str()));
  }

  std::string root() const { return dir.file("root"); }
  std::string local() const { return dir.file("local"); }
  std::string log() const { return readFile(dir.file("log.txt")); }

  TempDir dir;
  LocalServer server;
  std::string savedHome;
};


#endif
