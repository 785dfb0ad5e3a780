/*
 * Implements Storage on a SQLite file: each call leases a connection from a pool, prepares its
 * statement with bound parameters and turns the SQLite outcome into a StorageResult or
 * StorageValue. migrate runs the missing entries of migrations in one transaction and records each
 * one in schema_migrations; checkSchema compares the recorded version with schemaVersion, and
 * importCatalogue runs it first. Writes run inside WriteTransaction, so an early return rolls them
 * back.
 */
#include "server/SqliteStorage.h"

#include <ctime>
#include <initializer_list>

#include <sqlite3.h>

namespace {

// The migrations, in order: migration N brings the schema to version N.
// Values are kept as the text the installer is answered.
const char* const migrations[] = {
    "CREATE TABLE shops ("
    "  name TEXT PRIMARY KEY,"
    "  type TEXT, version TEXT, version_max TEXT, ip TEXT);"
    "CREATE TABLE packages ("
    "  version TEXT NOT NULL, system TEXT NOT NULL, location TEXT NOT NULL,"
    "  PRIMARY KEY (version, system));",
};
// migrate runs migrations[next - 1] for each version next, so the array length must equal
// schemaVersion.
static_assert(sizeof(migrations) / sizeof(migrations[0]) == Storage::schemaVersion,
              "schemaVersion is the number of the last migration");

struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Reads the connection's latest error, so it is called right after the failing step, before
// another statement runs on db.
StorageResult failure(sqlite3* db, const std::string& what) {
  return {StorageStatus::Failed, what + " : " + sqlite3_errmsg(db)};
}

// A statement with its parameters bound, in order.
Statement prepare(sqlite3* db, const char* sql, std::initializer_list<const std::string*> params) {
  sqlite3_stmt* raw = nullptr;
  // A null return leaves the reason on the connection, where failure reads it.
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
  Statement s(raw);
  int i = 1;
  for (const std::string* p : params) {
    // A null pointer binds SQL NULL; SQLITE_TRANSIENT makes SQLite copy the text, so the string
    // need not outlive the statement. Parameters are numbered from 1.
    if (p) {
      sqlite3_bind_text(raw, i, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(raw, i);
    }
    ++i;
  }
  return s;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A write transaction that rolls back unless committed.
class WriteTransaction {
public:
  // BEGIN IMMEDIATE takes the write lock at once, so any wait for another writer happens here,
  // within the busy timeout.
  explicit WriteTransaction(sqlite3* db) : db_(db), begun_(exec(db, "BEGIN IMMEDIATE")) {}
  ~WriteTransaction() {
    // Any return before commit, and a failed commit, leaves begun_ set, so the work is rolled
    // back.
    if (begun_) exec(db_, "ROLLBACK");
  }
  bool begun() const { return begun_; }
  bool commit() {
    if (!exec(db_, "COMMIT")) return false;
    begun_ = false;
    return true;
  }

private:
  sqlite3* db_;
  bool begun_;
};

std::string now() {
  std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  // A UTC timestamp with a trailing Z, stored as applied_at.
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

void SqliteStorage::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

// A connection borrowed from the pool for one call, given back after.
class SqliteStorage::Lease {
public:
  // Takes the last pooled connection under the lock and opens a new one outside it only when the
  // pool is empty, so the pool grows to the largest number of calls running at once.
  explicit Lease(SqliteStorage& owner) : owner_(owner) {
    {
      std::lock_guard<std::mutex> lock(owner_.poolMutex_);
      if (!owner_.pool_.empty()) {
        db_ = std::move(owner_.pool_.back());
        owner_.pool_.pop_back();
      }
    }
    if (!db_) db_ = owner_.connect(result_);
  }
  ~Lease() {
    // A connection that failed to open is not put in the pool; result_ keeps the reason.
    if (!db_) return;
    std::lock_guard<std::mutex> lock(owner_.poolMutex_);
    owner_.pool_.push_back(std::move(db_));
  }
  sqlite3* get() const { return db_.get(); }
  const StorageResult& result() const { return result_; }

private:
  SqliteStorage& owner_;
  Connection db_;
  StorageResult result_;
};

SqliteStorage::SqliteStorage(const std::string& file, bool create) : file_(file), create_(create) {
  // The first connection is opened here so that opening errors show at once in opened_; it becomes
  // the pool's first entry.
  Connection first = connect(opened_);
  if (first) pool_.push_back(std::move(first));
}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Connection SqliteStorage::connect(StorageResult& result) const {
  // NOMUTEX is enough because a connection is used by one lease at a time; without create, a
  // missing file fails to open.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create_ ? SQLITE_OPEN_CREATE : 0);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &raw, flags, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) {
    result = {StorageStatus::CannotOpen,
              "impossible d'ouvrir la base " + file_ + " : " + (raw ? sqlite3_errmsg(raw) : "mémoire épuisée") +
                  (create_ ? "" : " (créez-la avec selvar-server migrate)")};
    return nullptr;
  }
  // Waits up to 5000 ms for a lock held by another connection before a call fails as busy.
  sqlite3_busy_timeout(raw, 5000);
  // WAL lets reads go on while another connection writes.
  if (!exec(raw, "PRAGMA journal_mode=WAL") || !exec(raw, "PRAGMA synchronous=NORMAL")) {
    result = failure(raw, "impossible de passer la base " + file_ + " en mode WAL");
    return nullptr;
  }
  result = {};
  return db;
}

int SqliteStorage::currentVersion(sqlite3* db, StorageResult& result) const {
  // A database without schema_migrations counts as version 0; -1 means the schema could not be
  // read, with result set.
  Statement exists = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'", {});
  if (!exists) {
    result = failure(db, "lecture du schéma");
    return -1;
  }
  if (sqlite3_step(exists.get()) != SQLITE_ROW) return 0;
  Statement max = prepare(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
  if (!max || sqlite3_step(max.get()) != SQLITE_ROW) {
    result = failure(db, "lecture du schéma");
    return -1;
  }
  return sqlite3_column_int(max.get(), 0);
}

StorageResult SqliteStorage::migrate() {
  Lease lease(*this);
  sqlite3* db = lease.get();
  if (!db) return lease.result();
  WriteTransaction transaction(db);
  if (!transaction.begun()) return failure(db, "début de la migration");
  // The table is made first, inside the same transaction, so that currentVersion finds it even on
  // a new file.
  if (!exec(db, "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)")) {
    return failure(db, "création de la table des migrations");
  }
  StorageResult result;
  int version = currentVersion(db, result);
  if (version < 0) return result;
  if (version > schemaVersion) {
    return {StorageStatus::SchemaNewer, "la base est au schéma " + std::to_string(version) +
                                            ", plus récent que celui de ce programme (" +
                                            std::to_string(schemaVersion) + ")"};
  }
  std::string at = now();
  // Example: at version 0 with schemaVersion 1, only migrations[0] runs and version 1 is recorded;
  // all steps of one run share the same applied_at.
  for (int next = version + 1; next <= schemaVersion; ++next) {
    if (!exec(db, migrations[next - 1])) return failure(db, "migration " + std::to_string(next));
    std::string number = std::to_string(next);
    Statement record = prepare(db, "INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)", {&number, &at});
    if (!record || sqlite3_step(record.get()) != SQLITE_DONE) return failure(db, "migration " + number);
  }
  if (!transaction.commit()) return failure(db, "fin de la migration");
  return {};
}

StorageResult SqliteStorage::checkSchema() {
  Lease lease(*this);
  sqlite3* db = lease.get();
  if (!db) return lease.result();
  StorageResult result;
  int version = currentVersion(db, result);
  if (version < 0) return result;
  // A new file that was never migrated reads as 0 and lands here.
  if (version < schemaVersion) {
    return {StorageStatus::SchemaOlder, "la base " + file_ + " est au schéma " + std::to_string(version) +
                                            ", ce programme attend le schéma " + std::to_string(schemaVersion) +
                                            " : lancez d'abord selvar-server migrate"};
  }
  if (version > schemaVersion) {
    return {StorageStatus::SchemaNewer, "la base " + file_ + " est au schéma " + std::to_string(version) +
                                            ", plus récent que celui de ce programme (" +
                                            std::to_string(schemaVersion) + ") : mettez selvar-server à jour"};
  }
  return {};
}

StorageResult SqliteStorage::importCatalogue(const Catalogue& catalogue) {
  // Checked on a lease of its own, which is released before the import takes its lease.
  StorageResult schema = checkSchema();
  if (!schema.ok()) return schema;
  Lease lease(*this);
  sqlite3* db = lease.get();
  if (!db) return lease.result();
  WriteTransaction transaction(db);
  if (!transaction.begun()) return failure(db, "début de l'import");
  // An absent optional field is bound as NULL, so a re-import clears a value the catalogue no
  // longer gives.
  auto text = [](const std::optional<std::string>& v) { return v ? &*v : nullptr; };
  for (const CatalogueShop& shop : catalogue.shops) {
    // Upsert on name: an existing shop has all four fields replaced instead of being refused as a
    // duplicate.
    Statement s = prepare(db,
                          "INSERT INTO shops (name, type, version, version_max, ip) VALUES (?, ?, ?, ?, ?) "
                          "ON CONFLICT (name) DO UPDATE SET type = excluded.type, version = excluded.version, "
                          "version_max = excluded.version_max, ip = excluded.ip",
                          {&shop.name, text(shop.type), text(shop.version), text(shop.versionMax), text(shop.ip)});
    if (!s || sqlite3_step(s.get()) != SQLITE_DONE) return failure(db, "import du magasin " + shop.name);
  }
  for (const CataloguePackage& p : catalogue.packages) {
    Statement s = prepare(db,
                          "INSERT INTO packages (version, system, location) VALUES (?, ?, ?) "
                          "ON CONFLICT (version, system) DO UPDATE SET location = excluded.location",
                          {&p.version, &p.system, &p.location});
    if (!s || sqlite3_step(s.get()) != SQLITE_DONE) return failure(db, "import du paquet " + p.version);
  }
  if (!transaction.commit()) return failure(db, "fin de l'import");
  return {};
}

StorageValue SqliteStorage::shopField(const std::string& shop, ShopField field) {
  Lease lease(*this);
  sqlite3* db = lease.get();
  // Value lookups drop the failure text and report only Failed.
  if (!db) return {StorageStatus::Failed, {}};
  Statement s = prepare(db, "SELECT type, version, version_max, ip FROM shops WHERE name = ?", {&shop});
  if (!s) return {StorageStatus::Failed, {}};
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return {StorageStatus::NotFound, {}};
  if (rc != SQLITE_ROW) return {StorageStatus::Failed, {}};
  // The field's integer value is used as the column index, so ShopField's order must follow the
  // SELECT: type, version, version_max, ip.
  int column = static_cast<int>(field);
  // A NULL field answers NotFound, the same as an unknown shop.
  if (sqlite3_column_type(s.get(), column) == SQLITE_NULL) return {StorageStatus::NotFound, {}};
  const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column));
  // The length comes from sqlite3_column_bytes, called after column_text, so the string has the
  // exact size of the text form.
  return {StorageStatus::Ok, std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), column)))};
}

StorageValue SqliteStorage::packageLocation(const std::string& version, const std::string& system) {
  Lease lease(*this);
  sqlite3* db = lease.get();
  if (!db) return {StorageStatus::Failed, {}};
  Statement s = prepare(db, "SELECT location FROM packages WHERE version = ? AND system = ?", {&version, &system});
  if (!s) return {StorageStatus::Failed, {}};
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return {StorageStatus::NotFound, {}};
  if (rc != SQLITE_ROW) return {StorageStatus::Failed, {}};
  const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  return {StorageStatus::Ok, std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)))};
}

StorageResult SqliteStorage::findShop(const std::string& shop) {
  Lease lease(*this);
  sqlite3* db = lease.get();
  if (!db) return lease.result();
  Statement s = prepare(db, "SELECT 1 FROM shops WHERE name = ?", {&shop});
  if (!s) return failure(db, "lecture du magasin");
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) return {};
  if (rc == SQLITE_DONE) return {StorageStatus::NotFound, {}};
  return failure(db, "lecture du magasin");
}

StorageResult SqliteStorage::writeVersion(const std::string& shop, const std::string& version) {
  Lease lease(*this);
  sqlite3* db = lease.get();
  if (!db) return lease.result();
  WriteTransaction transaction(db);
  if (!transaction.begun()) return failure(db, "début de l'écriture");
  Statement s = prepare(db, "UPDATE shops SET version = ? WHERE name = ?", {&version, &shop});
  if (!s || sqlite3_step(s.get()) != SQLITE_DONE) return failure(db, "écriture de la version");
  // sqlite3_changes counts the rows this UPDATE changed; 0 means there is no shop of that name,
  // and the transaction is still committed.
  bool found = sqlite3_changes(db) > 0;
  if (!transaction.commit()) return failure(db, "fin de l'écriture");
  return found ? StorageResult{} : StorageResult{StorageStatus::NotFound, {}};
}
