// The commands refuse what they cannot serve, with a message that says
// what to do, and leave a good database as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "common/TempDir.h"
#include "server/DatabaseUrl.h"
#include "server/ServerProgram.h"

namespace {

// What the database is before the command runs.
enum class Before { none, otherTables, migrated, newer };

// One command run: args go to ServerProgram::run once the placeholders are replaced, status is the
// exit status expected, and says must occur anywhere in the output.
struct CommandCase {
  std::string name;
  Before before;
  std::string catalogue;  // written to catalogue.json when not empty
  std::vector<std::string> args;  // "{db}" and "{catalogue}" are replaced
  int status;
  std::string says;  // a part of the message
};

std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << c.name; }

// Works on the database file directly through SQLite, not through the program; the statement runs
// only once open succeeded, and the handle is closed either way because sqlite3_open can hand one
// back even when it fails.
bool sql(const std::string& file, const char* statement) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

class ServerCommands : public ::testing::TestWithParam<CommandCase> {};

// The database state is built in order: otherTables creates an unrelated table with no migration,
// migrated runs migrate, and newer runs migrate and then adds a schema_migrations row with version
// 99. With none, no file is created at all.
TEST_P(ServerCommands, RefusesWithAClearMessage) {
  const CommandCase& c = GetParam();
  TempDir dir;
  std::string file = dir.path() + "/server.db";
  std::string db = "sqlite:" + file;
  std::string output;
  if (c.before == Before::otherTables) {
    ASSERT_TRUE(sql(file, "CREATE TABLE notes (text TEXT)"));
  }
  if (c.before == Before::migrated || c.before == Before::newer) {
    ASSERT_EQ(ServerProgram::run({"migrate", "--db", db}, output, dir.path()), 0) << output;
  }
  if (c.before == Before::newer) {
    ASSERT_TRUE(sql(file, "INSERT INTO schema_migrations (version, applied_at) VALUES (99, 'plus tard')"));
  }
  // An empty catalogue writes no file, so import_no_file names a path that does not exist.
  if (!c.catalogue.empty()) std::ofstream(dir.path() + "/catalogue.json") << c.catalogue;
  std::vector<std::string> args;
  // a is a copy, so the placeholders are replaced only in the argument list sent; only arguments
  // equal to a whole placeholder change, e.g. "{db}" becomes "sqlite:" plus the folder and
  // "/server.db".
  for (std::string a : c.args) {
    if (a == "{db}") a = db;
    if (a == "{catalogue}") a = dir.path() + "/catalogue.json";
    args.push_back(a);
  }
  // Both checks are EXPECT, so a wrong status still shows whether the message matched; output
  // holds standard output and error together.
  EXPECT_EQ(ServerProgram::run(args, output, dir.path()), c.status);
  EXPECT_NE(output.find(c.says), std::string::npos) << output;
}

// A valid catalogue, used where the refusal has to come from the database state and not from the
// JSON.
const std::string good = "{\"shops\": {\"B\": {\"type\": 1}}}";

// Refused input or databases expect exit status 1, wrong command lines (bad_listen,
// unknown_option) status 2; migrate_again expects 0 on a database already migrated.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerCommands,
    ::testing::Values(
        CommandCase{"import_not_json", Before::migrated, "{\"shops\": ", {"import", "{catalogue}", "--db", "{db}"}, 1,
                    "JSON"},
        CommandCase{"import_list_value", Before::migrated, "{\"shops\": {\"B\": {\"type\": [1]}}}",
                    {"import", "{catalogue}", "--db", "{db}"}, 1, "non prise en charge"},
        CommandCase{"import_fraction", Before::migrated, "{\"shops\": {\"B\": {\"version\": 1.5}}}",
                    {"import", "{catalogue}", "--db", "{db}"}, 1, "non prise en charge"},
        CommandCase{"import_shop_not_object", Before::migrated, "{\"shops\": {\"B\": 3}}",
                    {"import", "{catalogue}", "--db", "{db}"}, 1, "n'est pas un objet"},
        CommandCase{"import_no_file", Before::migrated, "", {"import", "{catalogue}", "--db", "{db}"}, 1,
                    "impossible de lire"},
        CommandCase{"import_before_migrate", Before::otherTables, good, {"import", "{catalogue}", "--db", "{db}"}, 1,
                    "selvar-server migrate"},
        CommandCase{"serve_old_schema", Before::otherTables, "", {"serve", "--listen", "127.0.0.1:0", "--db", "{db}"},
                    1, "selvar-server migrate"},
        CommandCase{"serve_no_database", Before::none, "", {"serve", "--listen", "127.0.0.1:0", "--db", "{db}"}, 1,
                    "selvar-server migrate"},
        CommandCase{"serve_newer_schema", Before::newer, "", {"serve", "--listen", "127.0.0.1:0", "--db", "{db}"}, 1,
                    "plus récent"},
        CommandCase{"migrate_newer_schema", Before::newer, "", {"migrate", "--db", "{db}"}, 1, "plus récent"},
        CommandCase{"migrate_again", Before::migrated, "", {"migrate", "--db", "{db}"}, 0, "version 1"},
        CommandCase{"postgresql", Before::none, "", {"migrate", "--db", "postgresql://localhost/selvar"}, 1,
                    "PostgreSQL"},
        CommandCase{"unknown_database", Before::none, "", {"migrate", "--db", "mysql://x"}, 1, "base inconnue"},
        CommandCase{"bad_listen", Before::migrated, "", {"serve", "--listen", "127.0.0.1", "--db", "{db}"}, 2,
                    "--listen"},
        CommandCase{"unknown_option", Before::migrated, "", {"import", "{catalogue}", "--workers", "2"}, 2,
                    "option inconnue"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// A second import replaces the shops and packages of the same names and keeps the others.
TEST(ServerImport, ReplacesWhatItNamesAndKeepsTheRest) {
  TempDir dir;
  // Uses the server library directly rather than the program; storage is dereferenced only after
  // result reports success.
  DatabaseUrl::Opened opened = DatabaseUrl::open("sqlite:" + dir.path() + "/server.db", true);
  ASSERT_TRUE(opened.result.ok()) << opened.result.message;
  Storage& storage = *opened.storage;
  ASSERT_TRUE(storage.migrate().ok());
  Catalogue first = Catalogue::parse(
      "{\"shops\": {\"A\": {\"type\": 1, \"version\": 12}, \"B\": {\"type\": 2}},"
      " \"packages\": {\"12\": {\"win32\": \"h/a.zip\"}}}");
  Catalogue second = Catalogue::parse("{\"shops\": {\"A\": {\"type\": 3}}, \"packages\": {\"12\": {\"win32\": \"h/b.zip\"}}}");
  ASSERT_TRUE(storage.importCatalogue(first).ok());
  ASSERT_TRUE(storage.importCatalogue(second).ok());
  // A's version was in the first import only and is NotFound afterwards, so a named shop is
  // replaced as a whole, not merged field by field; B, absent from the second import, keeps type
  // 2.
  EXPECT_EQ(storage.shopField("A", ShopField::Type).value, "3");
  EXPECT_EQ(storage.shopField("A", ShopField::Version).status, StorageStatus::NotFound);
  EXPECT_EQ(storage.shopField("B", ShopField::Type).value, "2");
  EXPECT_EQ(storage.packageLocation("12", "win32").value, "h/b.zip");
}

}  // namespace
