// selvar-server and the tests' stand-in server, started on the same
// catalogue, answer every query with the same status and the same body.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/LocalServer.h"
#include "common/TempDir.h"
#include "server/HttpClient.h"
#include "server/ServerProgram.h"

namespace {

// One parameter set: the catalogue both servers load, plus the shop, version and system
// substituted into every query pattern; name also becomes the instance name through the lambda at
// the end of the file, so it holds only letters, digits and underscores.
struct ParityCase {
  std::string name;
  std::string catalogue;  // JSON text, or "@FILE" for a file below the source tree
  std::string shop;       // the shop the queries name
  std::string version;    // and the package they ask for
  std::string system;
};

// Printing only the name keeps gtest's messages about a failing instance short instead of dumping
// the whole catalogue text.
std::ostream& operator<<(std::ostream& out, const ParityCase& c) { return out << c.name; }

// A one-shop catalogue in the form the installer's flow tests write it.
std::string flowCatalogue(const std::string& shop, int type, int version, int versionMax,
                          const std::string& packages) {
  // Plain concatenation with no JSON escaping, so shop is written as given and packages is pasted
  // inside the packages object as it stands; an empty packages string gives "packages": {}.
  // Integers go through std::to_string, so flowCatalogue("Vendara", 0x10, 0, 12, ...) writes
  // "type": 16.
  return "{\"shops\": {\"" + shop + "\": {\"type\": " + std::to_string(type) + ", \"version\": " +
         std::to_string(version) + ", \"version_max\": " + std::to_string(versionMax) + "}}, \"packages\": {" +
         packages + "}}";
}

// Keeps letters, digits and - _ . ~ and writes every other byte as %XY in upper-case hex, one
// escape per byte, so a multi-byte character becomes several escapes. For '&' (0x26): 0x26 >> 4 is
// 2 and 0x26 & 15 is 6, giving "%26"; likewise a space gives "%20", so "Café Noël & fils=1" cannot
// split the query string.
std::string percentEncoded(const std::string& s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Iterating as unsigned char keeps std::isalnum's argument non-negative and keeps c >> 4 within
  // 0..15 for bytes from 0x80 up, so the digits index stays in range.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// Replaces every occurrence, resuming the search just past the inserted text, so text inside a
// replacement is never matched again. Example: replaced("a{x}b{x}", "{x}", "1") gives "a1b1".
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

// Method and target of each query, in order: the writes change what later reads answer.
const std::vector<std::pair<std::string, std::string>> queries = {
    {"GET", "/script/read_type?base={shop}"},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/read_version_max?base={shop}"},
    {"GET", "/script/read_ip?base={shop}"},
    {"GET", "/script/read_type?base=Inconnu"},
    {"GET", "/script/read_type"},
    {"GET", "/script/read_type?base="},
    {"GET", "/script/read_type?base"},
    {"GET", "/script/read_type?base=Inconnu&base={shop}"},
    {"GET", "/script/read_type?&&base={shop}&"},
    {"GET", "/script/read_type?BASE={shop}"},
    {"GET", "/script/read_type?base=%ZZ%C3%E9+x%"},
    {"GET", "/script/read_version?base={shop}%C3"},
    {"GET", "/script/read_type?x=1;base={shop}"},
    {"GET", "/script/read_type?base=%F0%9F%98+%E2%82%AC%ED%A0%80%C0%AF"},
    {"GET", "http://example.invalid/script/read_type?base={shop}"},
    {"GET", "//script/read_version?base={shop}"},
    {"GET", "/script/read_fichier?version={version}&system={system}"},
    {"GET", "/script/read_fichier?system={system}&version={version}&version=0"},
    {"GET", "/script/read_fichier?version={version}"},
    {"GET", "/script/read_fichier?system={system}&version=0{version}"},
    {"GET", "/script/read_fichier?version={version}&system="},
    {"GET", "/script/write_version?base={shop}"},
    {"GET", "/script/write_version?base=Inconnu&version=3"},
    {"GET", "/script/write_version?base=Inconnu&version=--3"},
    {"GET", "/script/write_version?base={shop}&version=007"},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/write_version?base={shop}&version=-0"},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/write_version?base={shop}&version=-012"},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/write_version?base={shop}&version=13+b%C3%A9ta"},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/write_version?base={shop}&version="},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/write_version?base={shop}&version=-"},
    {"GET", "/script/read_version?base={shop}"},
    {"GET", "/script/read_nothing?base={shop}"},
    {"GET", "/script/"},
    {"GET", "/script"},
    {"GET", "/"},
    {"GET", "/script/read_type/x?base={shop}"},
    {"GET", "/script/read%5Ftype?base={shop}"},
    {"POST", "/script/read_type?base={shop}"},
    {"HEAD", "/script/read_type?base={shop}"},
    {"DELETE", "/script/write_version?base={shop}&version=1"},
};

class LegacyParity : public ::testing::TestWithParam<ParityCase> {};

// Each instance gets its own temporary folder, and both servers load the same catalogue file.
TEST_P(LegacyParity, AnswersEveryQueryAsTheStandIn) {
  const ParityCase& c = GetParam();
  TempDir dir;
  std::string catalogue = dir.path() + "/catalogue.json";
  // A leading '@' names a file under SELVAR_SOURCE_DIR, copied in; any other text is written as
  // the catalogue itself, "{}" included.
  if (c.catalogue[0] == '@') {
    std::filesystem::copy_file(std::string(SELVAR_SOURCE_DIR) + "/" + c.catalogue.substr(1), catalogue);
  } else {
    std::ofstream(catalogue) << c.catalogue;
  }
  // The Python update_server.py server reads the catalogue file directly, while selvar-server only
  // sees it after migrate and import into a fresh SQLite database.
  LocalServer standIn;
  ASSERT_TRUE(standIn.start({LocalServer::python(), LocalServer::script("update_server.py"), "--catalogue", catalogue}))
      << standIn.error();
  std::string db = "sqlite:" + dir.path() + "/server.db";
  std::string output;
  // Both commands must exit with 0; their combined output is shown when they do not.
  ASSERT_EQ(ServerProgram::run({"migrate", "--db", db}, output, dir.path()), 0) << output;
  ASSERT_EQ(ServerProgram::run({"import", catalogue, "--db", db}, output, dir.path()), 0) << output;
  ServerProgram server;
  ASSERT_TRUE(server.start(db, dir.path())) << server.log();

  // Queries go out in list order, each first to the Python server and then to selvar-server, so
  // both have applied the same write_version calls before every later read is compared. Each fetch
  // opens a new connection and asks for Connection: close.
  for (const auto& [method, pattern] : queries) {
    // Shop, then version, then system, each percent-encoded first; encoded values hold no braces,
    // so a later replacement never touches text inserted earlier. In the demo case the
    // read_fichier pattern becomes "/script/read_fichier?version=14&system=win32".
    std::string target = replaced(replaced(replaced(pattern, "{shop}", percentEncoded(c.shop)), "{version}",
                                           percentEncoded(c.version)), "{system}", percentEncoded(c.system));
    SCOPED_TRACE(method + " " + target);
    HttpReply expected = HttpClient::fetch(standIn.port(), method, target);
    HttpReply got = HttpClient::fetch(server.port(), method, target);
    // A status of 0 means the Python server gave no answer; the assertion ends the instance there,
    // since comparing against an empty reply would prove nothing.
    ASSERT_NE(expected.status, 0);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.body, expected.body);
  }
}

// The flow catalogues write the hex literals 0x10 and 0x08 as 16 and 8. odd_values puts strings,
// null and booleans where numbers go, a shop name with accents, '&' and '=', and a system
// containing a space; empty has no shops at all, so every query names an unknown shop.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, LegacyParity,
    ::testing::Values(
        ParityCase{"demo", "@demo/catalogue.json", "Librairie Petit", "14", "win32"},
        ParityCase{"flow_install", flowCatalogue("Vendara", 0x10, 0, 12, "\"12\": {\"win32\": \"127.0.0.1:2121/p.zip\"}"),
                   "Vendara", "12", "win32"},
        ParityCase{"flow_major",
                   flowCatalogue("Boutique", 0x08, 12, 14,
                                 "\"12\": {\"win32\": \"127.0.0.1:2121/maj12.zip\"}, "
                                 "\"14\": {\"win32\": \"127.0.0.1:2121/maj14.zip\"}"),
                   "Boutique", "14", "win32"},
        ParityCase{"flow_no_package", flowCatalogue("Vendara", 0x10, 0, 15, ""), "Vendara", "15", "win32"},
        ParityCase{"transfer",
                   "{\n  \"shops\": {\"Librairie Petit\": {\"type\": 16, \"version\": 12, \"version_max\": 12, "
                   "\"ip\": \"127.0.0.1\"}},\n  \"packages\": {\"12\": {\"win32\": \"localhost:2121/selvar-12.zip\"}}\n}\n",
                   "Librairie Petit", "12", "win32"},
        ParityCase{"odd_values",
                   "{\"shops\": {\"Café Noël & fils=1\": {\"type\": \"0x10\", \"version\": \"007\", "
                   "\"version_max\": null, \"ip\": true},"
                   " \"Autre\": {\"type\": false}},"
                   " \"packages\": {\"012\": {\"linux x\": \"hôte/fichier\", \"win32\": 7}}}",
                   "Café Noël & fils=1", "012", "linux x"},
        ParityCase{"no_ip_field", "{\"shops\": {\"B\": {\"version\": 3}}}", "B", "3", "win32"},
        ParityCase{"empty", "{}", "Boutique", "12", "win32"}),
    [](const ::testing::TestParamInfo<ParityCase>& info) { return info.param.name; });

}  // namespace
