/*
 * Checks, against fixed tables, how NetworkOptions picks the web proxy out of a system proxy list
 * and how it reads the FTP TLS setting. Each case goes through one static call and compares the
 * text or enum value that comes back.
 */
#include "net/NetworkOptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace FX;

namespace {

// The system's proxy list, as Windows' Internet settings give it.
struct ListCase {
  const char* list;
  const char* proxy;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) {
  return out << '"' << c.list << '"';
}

class SystemProxyList : public ::testing::TestWithParam<ListCase> {};

// The table expects an https= entry to win over http= whatever its case, and blanks and semicolons
// both to separate entries. A list holding only other schemes gives "", and of two bare entries
// the first is taken, so "x:1 y:2" gives "x:1".
TEST_P(SystemProxyList, GivesTheWebProxy) {
  EXPECT_STREQ(NetworkOptions::proxyFromList(GetParam().list).text(), GetParam().proxy);
}

INSTANTIATE_TEST_SUITE_P(
    Proxy, SystemProxyList,
    ::testing::Values(ListCase{"", ""}, ListCase{"proxy.magasin:3128", "proxy.magasin:3128"},
                      ListCase{"http=a:80;https=b:443;ftp=c:21", "b:443"}, ListCase{"http=a:80", "a:80"},
                      ListCase{"HTTPS=b:443 http=a:80", "b:443"}, ListCase{"ftp=c:21;socks=d:1080", ""},
                      ListCase{" ; http=a:80 ; ", "a:80"}, ListCase{"x:1 y:2", "x:1"}));

// No value and an unknown one are read the safe way.
TEST(FtpTlsSetting, ReadsEachValueAndRequiresByDefaultAndOnAnUnknownOne) {
  // Empty and misspelled values both fall back to TlsRequired, while surrounding blanks and letter
  // case are ignored, as " Required " and "OFF" show.
  EXPECT_EQ(NetworkOptions::parseTls(""), NetworkOptions::TlsRequired);
  EXPECT_EQ(NetworkOptions::parseTls("try"), NetworkOptions::TlsTry);
  EXPECT_EQ(NetworkOptions::parseTls(" Required "), NetworkOptions::TlsRequired);
  EXPECT_EQ(NetworkOptions::parseTls("OFF"), NetworkOptions::TlsOff);
  EXPECT_EQ(NetworkOptions::parseTls("requierd"), NetworkOptions::TlsRequired);
}

}  // namespace
