#ifndef SELVAR_SQLITESTORAGE_H
#define SELVAR_SQLITESTORAGE_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"

struct sqlite3;

/*
 * The embedded back-end: one SQLite file in WAL mode, so readers never wait
 * for the one writer. Each worker thread takes a connection of its own from
 * a small pool; writes take the write lock at once (BEGIN IMMEDIATE) rather
 * than upgrading a read lock, which could fail midway with SQLITE_BUSY.
 */
class SqliteStorage : public Storage {
public:
  /// Open the file; create lets it be made when missing
  SqliteStorage(const std::string& file, bool create);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  /// How the first connection went
  StorageResult opened() const { return opened_; }

  StorageResult migrate() override;
  StorageResult checkSchema() override;
  StorageResult importCatalogue(const Catalogue& catalogue) override;
  StorageValue shopField(const std::string& shop, ShopField field) override;
  StorageValue packageLocation(const std::string& version, const std::string& system) override;
  StorageResult findShop(const std::string& shop) override;
  StorageResult writeVersion(const std::string& shop, const std::string& version) override;

private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;
  class Lease;

  Connection connect(StorageResult& result) const;
  int currentVersion(sqlite3* db, StorageResult& result) const;

  std::string file_;
  bool create_;
  StorageResult opened_;
  std::mutex poolMutex_;
  std::vector<Connection> pool_;  // connections not in use
};

#endif
