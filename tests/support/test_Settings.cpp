/*
 * Tests the Settings accessors, which read entries from the "[Settings]" group of the file
 * "Install" under "~/.foxrc". SELVAR_* environment variables take precedence over those entries,
 * even when set empty. The fixture gives HOME a fresh temporary folder and clears all six
 * variables both before and after each test, so no value leaks in from the outer environment or
 * between tests. The accessors are called after the file is written, and the TLS server list is
 * stored in that same file.
 */
#include "support/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/TempDir.h"

using namespace FX;

namespace {

// Gives the process a home of its own, holding the registry file of "Install".
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // HOME is saved only if it is set; TearDown puts this value back.
    if (const char* home = getenv("HOME")) savedHome = home;
    setenv("HOME", dir.path().c_str(), 1);
    for (const char* name : variables) unsetenv(name);
  }
  void TearDown() override {
    setenv("HOME", savedHome.c_str(), 1);
    for (const char* name : variables) unsetenv(name);
  }
  void writeRegistry(const std::string& text) {
    // The folder is created first, because an ofstream does not create missing folders.
    std::filesystem::create_directories(dir.file(".foxrc"));
    std::ofstream(dir.file(".foxrc/Install")) << text;
  }

  // The one list used by both SetUp and TearDown. A new variable read by Settings belongs here
  // too, so that it is cleared around each test.
  static constexpr const char* variables[] = {"SELVAR_UPDATE_SERVER", "SELVAR_FTP_USER", "SELVAR_FTP_PASSWORD",
                                              "SELVAR_LOG_PATH", "SELVAR_PACKAGE_KEY", "SELVAR_FTP_HOSTS"};
  TempDir dir;
  std::string savedHome;
};

}  // namespace

TEST_F(SettingsTest, RegistryEntriesAreRead) {
  writeRegistry(
      "[Settings]\nupdateServer=maj.example.org:8080\nftpUser=magasin\nftpPassword=s3cret\nlogPath=/tmp/x.log\n"
      "packageKey=RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\nftpHosts=ftp.selvar.fr, miroir:2121\n");
  EXPECT_STREQ(Settings::updateServer().text(), "maj.example.org:8080");
  EXPECT_STREQ(Settings::ftpUser().text(), "magasin");
  EXPECT_STREQ(Settings::ftpPassword().text(), "s3cret");
  EXPECT_STREQ(Settings::logPath().text(), "/tmp/x.log");
  EXPECT_STREQ(Settings::packageKey().text(), "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3");
  EXPECT_STREQ(Settings::ftpHosts().text(), "ftp.selvar.fr, miroir:2121");
}

// The servers that offered TLS are kept in the same file, for the next runs,
// without touching the settings beside them.
TEST_F(SettingsTest, TlsServersAreKeptBesideTheSettings) {
  writeRegistry("[Settings]\nupdateServer=maj.example.org\nftpTls=try\n");
  // A server is known only by its exact "host:port" text.
  EXPECT_FALSE(Settings::tlsServerKnown("ftp.example.org:2121"));
  Settings::rememberTlsServer("ftp.example.org:2121");
  EXPECT_TRUE(Settings::tlsServerKnown("ftp.example.org:2121"));
  // The same host without its port does not count as known.
  EXPECT_FALSE(Settings::tlsServerKnown("ftp.example.org"));
  // Writing the TLS entry must leave the entries already in the file readable.
  EXPECT_STREQ(Settings::updateServer().text(), "maj.example.org");
  EXPECT_STREQ(Settings::ftpTls().text(), "try");
}

TEST_F(SettingsTest, EnvironmentOverridesTheRegistryEvenWhenEmpty) {
  writeRegistry("[Settings]\nupdateServer=maj.example.org\nftpUser=magasin\npackageKey=RWQf6LRCGA9i53ml\n");
  setenv("SELVAR_UPDATE_SERVER", "https://127.0.0.1:8443/base", 1);
  // An empty variable still overrides the registry's "magasin".
  setenv("SELVAR_FTP_USER", "", 1);
  setenv("SELVAR_PACKAGE_KEY", "RWSx22HZozHXYxY0DjE/Q7e3z2wqxYuamzC7kbS141BIM6EFQ6rcQri2", 1);
  EXPECT_STREQ(Settings::updateServer().text(), "https://127.0.0.1:8443/base");
  EXPECT_STREQ(Settings::ftpUser().text(), "");
  EXPECT_STREQ(Settings::packageKey().text(), "RWSx22HZozHXYxY0DjE/Q7e3z2wqxYuamzC7kbS141BIM6EFQ6rcQri2");
}

// No registry file is written here, so every entry is missing and each accessor returns an empty
// string.
TEST_F(SettingsTest, MissingEntriesAreEmpty) {
  EXPECT_TRUE(Settings::updateServer().empty());
  EXPECT_TRUE(Settings::ftpPassword().empty());
  EXPECT_TRUE(Settings::logPath().empty());
  EXPECT_TRUE(Settings::packageKey().empty());
}
