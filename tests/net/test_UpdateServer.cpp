/*
 * Drives the update-server query functions against a local Python fixture server and checks, for
 * each call, the ServerReply grade (Answered, Refused or Silent), its message, the output
 * arguments and the log. The fixture writes a JSON catalogue, starts the server with switches that
 * choose awkward answers, and points the client at it through SELVAR_UPDATE_SERVER by way of
 * ServerSetting. The server records each request path in requests.txt. SetUp sends the log into
 * the temporary folder so log() sees only this test's entries. The pure helpers for the base URL,
 * percent encoding and decimal reading are tested too, along with UrlStream's line and element
 * reads and the time limits against a silent server.
 */
#include "net/UpdateServer.h"
#include "net/UrlStream.h"
#include "support/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/Files.h"
#include "common/LocalServer.h"
#include "common/Printable.h"
#include "common/TempDir.h"
#include "common/Watchdog.h"

using namespace FX;

namespace {

// The blanks and the ampersand make percent encoding visible in the recorded requests as
// "Lune%20%26%20Soleil%202".
const char shop[] = "Lune & Soleil 2";
// Read failures carry this prefix followed by the server's answer, and write refusals carry
// writePrefix the same way. writeTimeout is the whole message when a write gets nothing back.
const char searchPrefix[] = "rechercherServeur : Message d'erreur internet ";
const char writePrefix[] = "ecrireVersion : Message d'erreur internet ";
const char writeTimeout[] = "ecrireVersion : Dépassement du délai, est ce que internet fonctionne ?";

// getline strips each "\n", and a missing file gives an empty vector, since the stream simply
// fails at once.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Points the client at a server through the setting and keeps the log in a temporary folder.
class ServerSetting {
public:
  // Overwrite flag 1 lets a nested ServerSetting replace the value. The destructor unsets the
  // variable instead of restoring any earlier value.
  explicit ServerSetting(const std::string& base) { setenv("SELVAR_UPDATE_SERVER", base.c_str(), 1); }
  ~ServerSetting() { unsetenv("SELVAR_UPDATE_SERVER"); }
};

class UpdateServerTest : public ::testing::Test {
protected:
  void SetUp() override { setLogPath(dir.file("log.txt").c_str()); }
  void TearDown() override { setLogPath(""); }

  // Start the fixture server with the catalogue and extra switches.
  void startServer(std::vector<std::string> switches = {}) {
    // The catalogue gives version 12, max 14, type 16 (read back as flags 0x10), an ip, and one
    // package, for version 12 on win32.
    std::ofstream(dir.file("catalogue.json"))
        << R"({"shops": {")" << shop
        << R"(": {"type": 16, "version": 12, "version_max": 14, "ip": "192.0.2.7"}},)"
        << R"( "packages": {"12": {"win32": "ftp.example:2121/paquet12.zip"}}})";
    std::vector<std::string> command = {LocalServer::python(), LocalServer::script("update_server.py"),
                                        "--catalogue", dir.file("catalogue.json"), "--requests",
                                        dir.file("requests.txt")};
    command.insert(command.end(), switches.begin(), switches.end());
    // ASSERT_TRUE inside a void helper returns only from startServer, so the test body keeps
    // running after a failed start.
    ASSERT_TRUE(server.start(command)) << server.error();
    // The setting can only be built after start, because hostPort is known only then. It is kept
    // in a member so it lasts until the fixture is destroyed.
    setting = std::make_unique<ServerSetting>(server.hostPort());
  }

  std::string log() const { return readFile(dir.file("log.txt")); }
  std::vector<std::string> requests() const { return readLines(dir.file("requests.txt")); }

  TempDir dir;
  LocalServer server;
  std::unique_ptr<ServerSetting> setting;
};

}  // namespace

// Text answers keep their line end ("...\n") while numbers are converted. The write of 13 followed
// by a read of 13 shows that writes reach the catalogue. Successful queries leave the log empty.
TEST_F(UpdateServerTest, CatalogueAnswersReachEveryQuery) {
  startServer();
  FXint flags = 0, version = 0, versionMax = 0;
  FXString location, address;
  const ServerReply replies[] = {readVersion(shop, version), readVersionMax(shop, versionMax),
                                 readType(shop, flags), readFichier(12, "win32", location),
                                 readIp(shop, address)};
  for (const ServerReply& reply : replies) {
    EXPECT_EQ(reply.grade, ServerReply::Answered);
    EXPECT_TRUE(reply.message.empty()) << reply.message.text();
  }
  EXPECT_EQ(version, 12);
  EXPECT_EQ(versionMax, 14);
  EXPECT_EQ(flags, 0x10);
  EXPECT_STREQ(location.text(), "ftp.example:2121/paquet12.zip\n");
  EXPECT_STREQ(address.text(), "192.0.2.7\n");

  EXPECT_TRUE(ecrireVersion(shop, 13).answered());
  EXPECT_TRUE(readVersion(shop, version).answered());
  EXPECT_EQ(version, 13);
  EXPECT_TRUE(log().empty());
}

// The negative version goes out as "-3", and "é" is sent as its two UTF-8 bytes, %C3%A9.
TEST_F(UpdateServerTest, ValuesArrivePercentEncoded) {
  startServer();
  FXint value = 0;
  FXString text;
  readType(shop, value);
  readFichier(-3, "win 32/x", text);
  ecrireVersion("é?=+", 7);
  std::vector<std::string> expected = {
      "/script/read_type?base=Lune%20%26%20Soleil%202",
      "/script/read_fichier?version=-3&system=win%2032%2Fx",
      "/script/write_version?base=%C3%A9%3F%3D%2B&version=7",
  };
  EXPECT_EQ(requests(), expected);
}

// Outputs are preset to 77 and "avant" so the test can show that a Refused reply writes nothing to
// them. The message is the prefix followed by the whole answer, and the log holds it indented by
// two blanks.
TEST_F(UpdateServerTest, ErrAnswerFailsAndLeavesOutputUntouched) {
  startServer();
  FXint version = 77;
  FXString location = "avant";
  const ServerReply shopReply = readVersion("inconnue", version);
  EXPECT_EQ(shopReply.grade, ServerReply::Refused);
  EXPECT_EQ(version, 77);
  EXPECT_STREQ(shopReply.message.text(), (std::string(searchPrefix) + "Err : magasin inconnu\n").c_str());
  const ServerReply packageReply = readFichier(99, "win32", location);
  EXPECT_EQ(packageReply.grade, ServerReply::Refused);
  EXPECT_STREQ(location.text(), "avant");
  std::string expectedLast = std::string(searchPrefix) + "Err : paquet introuvable\n";
  EXPECT_STREQ(packageReply.message.text(), expectedLast.c_str());
  std::string text = log();
  EXPECT_NE(text.find(std::string("  ") + searchPrefix + "Err : magasin inconnu\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("  ") + expectedLast), std::string::npos) << text;

  const ServerReply writeReply = ecrireVersion("inconnue", 3);
  EXPECT_EQ(writeReply.grade, ServerReply::Refused);
  EXPECT_STREQ(writeReply.message.text(), (std::string(writePrefix) + "Err : magasin inconnu\n").c_str());
  EXPECT_NE(log().find(std::string("  ") + writePrefix + "Err : magasin inconnu\n"), std::string::npos) << log();
}

// One awkward answer of the server, as seen by a numeric and a text query.
struct AwkwardCase {
  const char* name;
  std::vector<std::string> switches;
  ServerReply::Grade grade;
  FXint number;        // readVersion's output when ok (starts at -1)
  std::string text;    // readIp's output when ok, else the answer in the failure message
};

std::ostream& operator<<(std::ostream& out, const AwkwardCase& c) {
  return out << c.name;
}

class AwkwardAnswer : public UpdateServerTest, public ::testing::WithParamInterface<AwkwardCase> {};

// Presetting -1 and "untouched" catches a failing query that writes its output anyway.
TEST_P(AwkwardAnswer, ConvertsOrFails) {
  const AwkwardCase& c = GetParam();
  startServer(c.switches);
  FXint number = -1;
  FXString text = "untouched";
  const ServerReply numberReply = readVersion(shop, number);
  const ServerReply textReply = readIp(shop, text);
  EXPECT_EQ(numberReply.grade, c.grade);
  EXPECT_EQ(textReply.grade, c.grade);
  if (c.grade == ServerReply::Answered) {
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(std::string(text.text()), c.text);
    EXPECT_TRUE(log().empty());
  } else {
    std::string message = searchPrefix + c.text;
    EXPECT_EQ(number, -1);
    EXPECT_STREQ(text.text(), "untouched");
    EXPECT_EQ(std::string(numberReply.message.text()), message);
    EXPECT_EQ(std::string(textReply.message.text()), message);
    // The entry ends in one line end, whether or not the answer brought its own.
    const std::string entry = "  " + message + (message.back() == '\n' ? "" : "\n");
    EXPECT_NE(log().find(entry), std::string::npos) << log();
  }
}

// Only the first line of the body reaches the text output, and the number reading stops at the
// first non-digit, so "-1" gives 0. Only a leading, case-sensitive "Err" refuses. An empty body is
// Silent. A 404 page counts as answered with its first line. A one-second delay still answers
// within the limits.
INSTANTIATE_TEST_SUITE_P(
    UpdateServer, AwkwardAnswer,
    ::testing::Values(
        AwkwardCase{"twelve_with_line_feed", {"--case", "raw", "--body", "12\n"}, ServerReply::Answered, 12, "12\n"},
        AwkwardCase{"twelve_without_line_feed", {"--case", "nolf"}, ServerReply::Answered, 12, "192.0.2.7"},
        AwkwardCase{"blanks_then_number", {"--case", "raw", "--body", "  42abc\nsecond\n"}, ServerReply::Answered, 42, "  42abc\n"},
        AwkwardCase{"sign_is_no_digit", {"--case", "raw", "--body", "-1\n"}, ServerReply::Answered, 0, "-1\n"},
        AwkwardCase{"err_prefix", {"--case", "err"}, ServerReply::Refused, 0, "Err : base indisponible\n"},
        AwkwardCase{"err_alone", {"--case", "raw", "--body", "Err"}, ServerReply::Refused, 0, "Err"},
        AwkwardCase{"lower_case_err", {"--case", "raw", "--body", "err inconnu\n"}, ServerReply::Answered, 0, "err inconnu\n"},
        AwkwardCase{"empty_body", {"--case", "empty"}, ServerReply::Silent, 0, ""},
        AwkwardCase{"error_page", {"--case", "404"}, ServerReply::Answered, 0, "<!DOCTYPE HTML>\n"},
        AwkwardCase{"slow_answer", {"--case", "slow", "--delay", "1"}, ServerReply::Answered, 12, "192.0.2.7\n"}),
    [](const ::testing::TestParamInfo<AwkwardCase>& info) { return std::string(info.param.name); });

// The loop builds 103 copies of "0123456789", 1030 bytes, and resize cuts that to 1023, so the
// expected text ends in "012".
TEST_F(UpdateServerTest, TwoThousandByteAnswerGivesItsFirst1023Bytes) {
  startServer({"--case", "long"});
  FXString text;
  ASSERT_TRUE(readIp(shop, text).answered());
  std::string expected;
  while (expected.size() < 1023) expected += "0123456789";
  expected.resize(1023);
  EXPECT_EQ(std::string(text.text()), expected);
}

// "Err" appears in this body but not at its start, so the write counts as acknowledged.
TEST_F(UpdateServerTest, WriteVersionLooksOnlyAtErr) {
  startServer({"--case", "raw", "--body", "ok? err Err\n"});
  const ServerReply reply = ecrireVersion(shop, 5);
  EXPECT_TRUE(reply.answered());
  EXPECT_TRUE(reply.message.empty());
}

TEST_F(UpdateServerTest, UnreachableServer) {
  // Nothing is started on this free port, so every query gets no answer at all.
  ServerSetting unreachable("127.0.0.1:" + std::to_string(LocalServer::freePort()));
  FXint version = 5;
  FXString location = "avant";
  const ServerReply versionReply = readVersion(shop, version);
  EXPECT_EQ(versionReply.grade, ServerReply::Silent);
  EXPECT_EQ(version, 5);
  // With no answer, the message is the bare prefix, and the log entry is that prefix followed by
  // one line end.
  EXPECT_STREQ(versionReply.message.text(), searchPrefix);
  const ServerReply packageReply = readFichier(12, "win32", location);
  EXPECT_EQ(packageReply.grade, ServerReply::Silent);
  EXPECT_STREQ(packageReply.message.text(), searchPrefix);
  EXPECT_STREQ(location.text(), "avant");
  EXPECT_NE(log().find(std::string("  ") + searchPrefix + "\n"), std::string::npos);

  // Nothing came back: not an acknowledgement, whatever the moment the transfer ended.
  const ServerReply writeReply = ecrireVersion(shop, 3);
  EXPECT_EQ(writeReply.grade, ServerReply::Silent);
  EXPECT_STREQ(writeReply.message.text(), writeTimeout);
  // The write's timeout message is returned in the reply but, unlike read failures, is not written
  // to the log.
  EXPECT_EQ(log().find(writeTimeout), std::string::npos);
}

TEST_F(UpdateServerTest, WriteVersionWithEmptyAnswerFails) {
  startServer({"--case", "empty"});
  const ServerReply reply = ecrireVersion(shop, 3);
  EXPECT_EQ(reply.grade, ServerReply::Silent);
  EXPECT_STREQ(reply.message.text(), writeTimeout);
}

// The setting names a host, host:port or a full base URL.
struct BaseCase {
  const char* setting;
  const char* base;
};

std::ostream& operator<<(std::ostream& out, const BaseCase& c) {
  return out << '"' << c.setting << '"';
}

class ServerBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ServerBase, FromSetting) {
  ServerSetting setting(GetParam().setting);
  EXPECT_STREQ(updateServerBase().text(), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(UpdateServer, ServerBase,
                         ::testing::Values(BaseCase{"maj.selvar.fr", "http://maj.selvar.fr"},
                                           BaseCase{"maj.selvar.fr:8080", "http://maj.selvar.fr:8080"},
                                           BaseCase{"http://maj.selvar.fr", "http://maj.selvar.fr"},
                                           BaseCase{"https://maj.selvar.fr:8443/v2", "https://maj.selvar.fr:8443/v2"},
                                           BaseCase{"HTTPS://maj.selvar.fr/", "HTTPS://maj.selvar.fr"}));

// The nested setting overrides the one startServer made. Its trailing slash must not double the
// slash in the recorded path.
TEST_F(UpdateServerTest, FullHttpBaseIsUsedAsItStands) {
  startServer();
  ServerSetting full("http://" + server.hostPort() + "/");
  FXint version = 0;
  EXPECT_TRUE(readVersion(shop, version).answered());
  EXPECT_EQ(version, 12);
  EXPECT_EQ(requests(), std::vector<std::string>{"/script/read_version?base=Lune%20%26%20Soleil%202"});
}

// Only A-Z, a-z, 0-9 and "-._~" pass through unchanged. Every other byte becomes %XX in upper-case
// hex, one escape per byte, so "é" gives two escapes.
TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  EXPECT_STREQ(percentEncode("AZaz09-._~").text(), "AZaz09-._~");
  EXPECT_STREQ(percentEncode("a b&c=d/e?f+g%h#").text(), "a%20b%26c%3Dd%2Fe%3Ff%2Bg%25h%23");
  EXPECT_STREQ(percentEncode("\xC3\xA9\x01\xFF").text(), "%C3%A9%01%FF");
  EXPECT_STREQ(percentEncode("").text(), "");
}

// The body is "un\ndeux\n0123456789". A size of 8 reads "un\n". A size of 4 reads at most three
// characters, "deu". The next read gives the rest of that line, "x\n". Past the end, readLine
// gives nullptr and read gives 0.
TEST_F(UpdateServerTest, StreamReadsLinesThenElements) {
  startServer({"--case", "raw", "--body", "un\ndeux\n0123456789"});
  UrlStream stream;
  stream.open(("http://" + server.hostPort() + "/script/read_ip?base=x").c_str(), "r");
  ASSERT_TRUE(stream.hasTransfer());
  char line[8];
  ASSERT_NE(stream.readLine(line, sizeof(line)), nullptr);
  EXPECT_STREQ(line, "un\n");
  ASSERT_NE(stream.readLine(line, 4), nullptr);
  EXPECT_STREQ(line, "deu");
  ASSERT_NE(stream.readLine(line, sizeof(line)), nullptr);
  EXPECT_STREQ(line, "x\n");
  char elements[16] = {};
  EXPECT_EQ(stream.read(elements, 4, 3), 2u);  // 10 bytes: two whole elements, the rest dropped
  EXPECT_EQ(std::string(elements, 10), "0123456789");
  EXPECT_EQ(stream.readLine(line, sizeof(line)), nullptr);
  EXPECT_EQ(stream.read(elements, 1, 4), 0u);
  stream.close();
}

// The numeric reading of an answer: blanks, then digits; nothing else is a number.
struct NumberCase {
  const char* answer;
  FXint value;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << printable(c.answer) << " -> " << c.value;
}

class DecimalAnswer : public ::testing::TestWithParam<NumberCase> {};

// The table expects blanks and tabs to be skipped and digits to be read up to the first non-digit,
// with leading zeros allowed. A sign or "0x" gives 0, and overflow stops at INT_MAX.
TEST_P(DecimalAnswer, BlanksThenDigitsOnly) {
  EXPECT_EQ(decimalAnswer(GetParam().answer), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(UpdateServer, DecimalAnswer,
                         ::testing::Values(NumberCase{"12\n", 12},
                                           NumberCase{"12", 12},
                                           NumberCase{"  \t42abc", 42},
                                           NumberCase{"007", 7},
                                           NumberCase{"-1\n", 0},
                                           NumberCase{"+5", 0},
                                           NumberCase{" -12", 0},
                                           NumberCase{"1-2", 1},
                                           NumberCase{"", 0},
                                           NumberCase{"abc", 0},
                                           NumberCase{"0x10", 0},
                                           NumberCase{"2147483647", INT_MAX},
                                           NumberCase{"99999999999999999999", INT_MAX}));

// A server that takes the request and then says nothing.
class SilentServer : public UpdateServerTest {
protected:
  // The base SetUp runs first so the log path is set before the server starts. The limits are set
  // before any query and reset to 0, 0 in TearDown so other tests run without them.
  void SetUp() override {
    UpdateServerTest::SetUp();
    UrlStream::setTimeLimits(2000, limitMs);
    startServer({"--case", "silent"});
  }
  void TearDown() override {
    UrlStream::setTimeLimits(0, 0);
    UpdateServerTest::TearDown();
  }
  static long long elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
  }
  const int limitMs = 700;
};

TEST_F(SilentServer, QueryFailsAfterTheNoProgressLimit) {
  // The watchdog bounds the test at 30 seconds, so a query that ignores the limit fails the run
  // instead of hanging it.
  Watchdog guard(30000, "a query to a silent server");
  FXint version = 5;
  auto start = std::chrono::steady_clock::now();
  const ServerReply versionReply = readVersion(shop, version);
  EXPECT_GE(elapsedMs(start), limitMs);
  EXPECT_EQ(versionReply.grade, ServerReply::Silent);
  EXPECT_EQ(version, 5);
  EXPECT_STREQ(versionReply.message.text(), searchPrefix);
  EXPECT_NE(log().find(std::string("  ") + searchPrefix + "\n"), std::string::npos) << log();

  const ServerReply writeReply = ecrireVersion(shop, 3);
  EXPECT_EQ(writeReply.grade, ServerReply::Silent);
  EXPECT_STREQ(writeReply.message.text(), writeTimeout);
}

// The bound 2 × 700 + 1000 = 2400 ms, together with the single recorded request, shows that
// rechercherServeur stops after the first Silent reply and leaves the outputs at 0.
TEST_F(SilentServer, ShopQueriesStopAtTheFirstTimeOut) {
  Watchdog guard(30000, "the shop queries on a silent server");
  FXint version = 0, versionMax = 0, flags = 0;
  auto start = std::chrono::steady_clock::now();
  const ServerReply reply = rechercherServeur(shop, version, versionMax, flags);
  EXPECT_LT(elapsedMs(start), 2 * limitMs + 1000);
  EXPECT_EQ(reply.grade, ServerReply::Silent);
  EXPECT_STREQ(reply.message.text(), searchPrefix);
  EXPECT_EQ(requests(), std::vector<std::string>{"/script/read_version?base=Lune%20%26%20Soleil%202"});
  EXPECT_EQ(version, 0);
  EXPECT_EQ(flags, 0);
}

// Unlike silence, a refusal does not stop the sequence. The unknown shop still costs three
// requests, and the known shop then sends read_version, read_version_max and read_type in that
// order.
TEST_F(UpdateServerTest, ShopQueriesGoOnAfterARefusal) {
  startServer();
  FXint version = 0, versionMax = 0, flags = 0;
  const ServerReply refused = rechercherServeur("inconnue", version, versionMax, flags);
  EXPECT_EQ(refused.grade, ServerReply::Refused);
  EXPECT_STREQ(refused.message.text(), (std::string(searchPrefix) + "Err : magasin inconnu\n").c_str());
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_TRUE(rechercherServeur(shop, version, versionMax, flags).answered());
  EXPECT_EQ(version, 12);
  EXPECT_EQ(versionMax, 14);
  EXPECT_EQ(flags, 0x10);
  std::vector<std::string> sent = requests();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[3], "/script/read_version?base=Lune%20%26%20Soleil%202");
  EXPECT_EQ(sent[4], "/script/read_version_max?base=Lune%20%26%20Soleil%202");
  EXPECT_EQ(sent[5], "/script/read_type?base=Lune%20%26%20Soleil%202");
}
