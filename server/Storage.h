#ifndef SELVAR_STORAGE_H
#define SELVAR_STORAGE_H

#include <string>

#include "server/Catalogue.h"

/*
 * Where the update server keeps shops and packages. The server holds no
 * state of its own: every answer is read here, so several servers can share
 * one database. Each back-end applies the same numbered migrations and
 * refuses to serve a database whose schema is not the one it was built for.
 * Every call may come from any worker thread at the same time.
 */
enum class StorageStatus {
  Ok,
  NotFound,      // no such shop, field or package
  CannotOpen,    // the database cannot be opened (or does not exist)
  SchemaOlder,   // migrations are missing: run "selvar-server migrate"
  SchemaNewer,   // made by a newer selvar-server
  Unsupported,   // a kind of database this build does not handle
  Failed         // a query failed (the message says why)
};

/// A status and, for a failure, its French text
struct StorageResult {
  StorageStatus status = StorageStatus::Ok;
  std::string message;
  bool ok() const { return status == StorageStatus::Ok; }
};

/// One of the shop's fields the installer asks for
enum class ShopField { Type, Version, VersionMax, Ip };

/// A value read, or why there is none
struct StorageValue {
  StorageStatus status = StorageStatus::NotFound;
  std::string value;
};

class Storage {
public:
  /// The schema this build serves: the number of the last migration
  static const int schemaVersion = 1;

  virtual ~Storage() = default;

  /// Apply the migrations the database lacks
  virtual StorageResult migrate() = 0;

  /// ok when the database's schema is exactly schemaVersion
  virtual StorageResult checkSchema() = 0;

  /// Add the catalogue's shops and packages, replacing those of the same names, all or nothing
  virtual StorageResult importCatalogue(const Catalogue& catalogue) = 0;

  /// A field of a shop: notFound when the shop or its field is missing
  virtual StorageValue shopField(const std::string& shop, ShopField field) = 0;

  /// The package of a version for a system
  virtual StorageValue packageLocation(const std::string& version, const std::string& system) = 0;

  /// ok when the shop exists, notFound when it does not
  virtual StorageResult findShop(const std::string& shop) = 0;

  /// Record the shop's installed version: notFound when there is no such shop
  virtual StorageResult writeVersion(const std::string& shop, const std::string& version) = 0;
};

#endif
