/*
 * Turns a --db value into an open storage: empty means the default SQLite file, "sqlite:" takes
 * the rest as the file name, and PostgreSQL or any other form is refused with Unsupported before
 * anything is opened.
 */
#include "server/DatabaseUrl.h"

#include "server/SqliteStorage.h"

const char* const DatabaseUrl::defaultFile = "selvar-server.db";

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

DatabaseUrl::Opened DatabaseUrl::open(const std::string& url, bool create) {
  Opened opened;
  std::string file;
  if (url.empty()) {
    file = defaultFile;
  } else if (startsWith(url, "sqlite:")) {
    // 7 is the length of "sqlite:", so "sqlite:a.db" gives "a.db".
    file = url.substr(7);
  } else if (startsWith(url, "postgresql://") || startsWith(url, "postgres://")) {
    opened.result = {StorageStatus::Unsupported, "PostgreSQL n'est pas encore pris en charge : utilisez --db sqlite:FICHIER"};
    return opened;
  } else {
    opened.result = {StorageStatus::Unsupported, "base inconnue (attendu sqlite:FICHIER ou postgresql://...) : " + url};
    return opened;
  }
  if (file.empty()) {
    opened.result = {StorageStatus::CannotOpen, "sqlite: sans nom de fichier"};
    return opened;
  }
  auto storage = std::make_unique<SqliteStorage>(file, create);
  opened.result = storage->opened();
  // A storage that failed to open is dropped here; the caller gets only its result.
  if (opened.result.ok()) opened.storage = std::move(storage);
  return opened;
}
