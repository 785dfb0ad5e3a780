/*
 * Checks how PackageLocation::parse splits a package answer into host, port and file name, what
 * server() rebuilds from them, and which halves count as usable. The parse cases come from one
 * table. A round-trip test feeds server() + "/" + file back into parse. The account cases set two
 * environment variables before each parse, and TearDown unsets them so no setting leaks into the
 * next test.
 */
#include "net/PackageLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "common/Printable.h"

using namespace FX;

namespace {

// One answer of read_fichier and what the installer takes from it.
struct LocationCase {
  const char* answer;
  const char* host;
  // Expected port: 0 when the answer names none. -1 when a colon is there but what follows is not
  // a plain decimal in 1..65535, which covers empty, 0, 65536, "ftp", "-21" and leading zeros as
  // in "002121".
  FXint port;
  const char* file;
  // server() is the host plus ":port" only when the port is positive, so "serveur:0/paquet.zip"
  // gives back just "serveur".
  const char* server;
  bool fileUsable;
  bool serverUsable;
};

std::ostream& operator<<(std::ostream& out, const LocationCase& c) {
  return out << printable(c.answer);
}

class PackageLocationParse : public ::testing::TestWithParam<LocationCase> {};

TEST_P(PackageLocationParse, HostPortAndFileName) {
  const LocationCase& c = GetParam();
  PackageLocation location = PackageLocation::parse(c.answer);
  EXPECT_STREQ(location.host.text(), c.host);
  EXPECT_EQ(location.port, c.port);
  EXPECT_STREQ(location.file.text(), c.file);
  EXPECT_STREQ(location.server().text(), c.server);
  EXPECT_EQ(location.fileUsable(), c.fileUsable);
  EXPECT_EQ(location.serverUsable(), c.serverUsable);
}

// Rules the table expects. A trailing "\n" or "\r\n" is dropped, and only the last path segment
// becomes the file. An answer without a slash serves as both host and file. ".", "..", backslashes
// and control characters make the file unusable, while "*.zip" stays usable. A bad port makes the
// server unusable but keeps the host.
INSTANTIATE_TEST_SUITE_P(
    PackageLocation, PackageLocationParse,
    ::testing::Values(
        LocationCase{"serveur/paquet.zip\n", "serveur", 0, "paquet.zip", "serveur", true, true},
        LocationCase{"serveur/sub/paquet.zip", "serveur", 0, "paquet.zip", "serveur", true, true},
        LocationCase{"ftp.example:2121/paquet12.zip\r\n", "ftp.example", 2121, "paquet12.zip",
                     "ftp.example:2121", true, true},
        LocationCase{"127.0.0.1:21/a/b/c.sva", "127.0.0.1", 21, "c.sva", "127.0.0.1:21", true, true},
        LocationCase{"paquet.zip", "paquet.zip", 0, "paquet.zip", "paquet.zip", true, true},
        LocationCase{"", "", 0, "", "", false, false},
        LocationCase{"serveur/", "serveur", 0, "", "serveur", false, true},
        LocationCase{"/paquet.zip", "", 0, "paquet.zip", "", true, false},
        LocationCase{"serveur/..", "serveur", 0, "..", "serveur", false, true},
        LocationCase{"serveur/.", "serveur", 0, ".", "serveur", false, true},
        LocationCase{"serveur/*.zip", "serveur", 0, "*.zip", "serveur", true, true},
        LocationCase{"serveur/..\\..\\evil.exe", "serveur", 0, "..\\..\\evil.exe", "serveur", false, true},
        LocationCase{"serveur/pa\tquet.zip", "serveur", 0, "pa\tquet.zip", "serveur", false, true},
        LocationCase{"serveur:/paquet.zip", "serveur", -1, "paquet.zip", "serveur", true, false},
        LocationCase{"serveur:0/paquet.zip", "serveur", -1, "paquet.zip", "serveur", true, false},
        LocationCase{"serveur:65536/paquet.zip", "serveur", -1, "paquet.zip", "serveur", true, false},
        LocationCase{"serveur:65535/paquet.zip", "serveur", 65535, "paquet.zip", "serveur:65535", true, true},
        LocationCase{"serveur:ftp/paquet.zip", "serveur", -1, "paquet.zip", "serveur", true, false},
        LocationCase{"serveur:-21/paquet.zip", "serveur", -1, "paquet.zip", "serveur", true, false},
        LocationCase{"serveur:002121/paquet.zip", "serveur", -1, "paquet.zip", "serveur", true, false}));

// The answer has a middle segment "x" and a blank in the file name. Reparsing server() + "/" +
// file must still give the same host, port 990 and file, so nothing parse keeps is lost by
// dropping the middle segment.
TEST(PackageLocation, ServerAndFileGiveTheSameLocationBack) {
  PackageLocation location = PackageLocation::parse("maj.selvar.fr:990/x/paquet 14.zip\n");
  PackageLocation again = PackageLocation::parse(location.server() + "/" + location.file);
  EXPECT_EQ(again.host, location.host);
  EXPECT_EQ(again.port, location.port);
  EXPECT_EQ(again.file, location.file);
}

// Who may receive the download account: the update server's own host, a
// host of the ftpHosts setting, or any host an https:// update server names.
struct AccountCase {
  // The lambda passed to INSTANTIATE_TEST_SUITE_P turns this name into the test's name, so each
  // name must be unique and made only of letters, digits and underscores, as googletest requires.
  const char* name;
  const char* updateServer;
  const char* ftpHosts;
  const char* answer;
  bool allowed;
};

std::ostream& operator<<(std::ostream& out, const AccountCase& c) {
  return out << c.name;
}

class AccountHost : public ::testing::TestWithParam<AccountCase> {
protected:
  // Unsetting both variables here keeps one case's setting away from the next case and from other
  // suites that read the update server setting.
  void TearDown() override {
    unsetenv("SELVAR_UPDATE_SERVER");
    unsetenv("SELVAR_FTP_HOSTS");
  }
};

TEST_P(AccountHost, GoesOnlyToATrustedServer) {
  // Defined, even empty: the caller's registry is never read.
  setenv("SELVAR_UPDATE_SERVER", GetParam().updateServer, 1);
  setenv("SELVAR_FTP_HOSTS", GetParam().ftpHosts, 1);
  EXPECT_EQ(PackageLocation::parse(GetParam().answer).accountAllowed(), GetParam().allowed);
}

// The host is compared without regard to case, and the update server's scheme, port and path are
// ignored. A user part of its URL is not a host, and a longer name that merely starts with the
// server's is refused. An https update server allows any host. ftpHosts entries are split on
// commas, semicolons and blanks. A port given in a listed entry must match the answer's, with 21
// matching an answer that has no port.
INSTANTIATE_TEST_SUITE_P(
    PackageLocation, AccountHost,
    ::testing::Values(
        AccountCase{"update_server_host", "maj.selvar.fr", "", "maj.selvar.fr/p.zip", true},
        AccountCase{"update_server_host_any_case_any_port", "http://MAJ.Selvar.fr:8080/base", "",
                    "maj.selvar.fr:2121/p.zip", true},
        AccountCase{"update_server_account_is_no_host", "http://compte@maj.selvar.fr/", "", "compte/p.zip", false},
        AccountCase{"other_host", "maj.selvar.fr", "", "ftp.ailleurs.example/p.zip", false},
        AccountCase{"longer_name", "maj.selvar.fr", "", "maj.selvar.fr.ailleurs.example/p.zip", false},
        AccountCase{"https_update_server", "https://maj.selvar.fr", "", "ftp.ailleurs.example/p.zip", true},
        AccountCase{"listed", "maj.selvar.fr", "ftp.selvar.fr, FTP.Ailleurs.example;x",
                    "ftp.ailleurs.example:2121/p.zip", true},
        AccountCase{"listed_with_its_port", "maj.selvar.fr", "ftp.ailleurs.example:2121",
                    "ftp.ailleurs.example:2121/p.zip", true},
        AccountCase{"listed_with_another_port", "maj.selvar.fr", "ftp.ailleurs.example:2121",
                    "ftp.ailleurs.example/p.zip", false},
        AccountCase{"listed_with_the_standard_port", "maj.selvar.fr", "ftp.ailleurs.example:21",
                    "ftp.ailleurs.example/p.zip", true},
        AccountCase{"list_of_separators", "maj.selvar.fr", " ,; ", "ftp.ailleurs.example/p.zip", false}),
    [](const ::testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.name); });

}  // namespace
