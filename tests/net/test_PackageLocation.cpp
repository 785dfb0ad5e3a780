#include "net/PackageLocation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/Printable.h"

using namespace FX;

namespace {

// One answer of read_fichier and what the installer takes from it.
struct LocationCase {
  const char* answer;
  const char* host;
  FXint port;
  const char* file;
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

TEST(PackageLocation, ServerAndFileGiveTheSameLocationBack) {
  PackageLocation location = PackageLocation::parse("maj.selvar.fr:990/x/paquet 14.zip\n");
  PackageLocation again = PackageLocation::parse(location.server() + "/" + location.file);
  EXPECT_EQ(again.host, location.host);
  EXPECT_EQ(again.port, location.port);
  EXPECT_EQ(again.file, location.file);
}

}  // namespace
