#ifndef SELVAR_DATABASEURL_H
#define SELVAR_DATABASEURL_H

#include <memory>
#include <string>

#include "server/Storage.h"

/*
 * The --db argument every command takes: "sqlite:FILE", or nothing for
 * defaultFile in the current folder. "postgresql://..." names the shared
 * back-end, which this build refuses with a clear message.
 */
class DatabaseUrl {
public:
  /// The SQLite file used when no --db is given
  static const char* const defaultFile;

  /// How an opening went, and the storage when it went well
  struct Opened {
    StorageResult result;
    std::unique_ptr<Storage> storage;
  };

  /// Open the database the URL names; create lets a missing SQLite file be made (migrate)
  static Opened open(const std::string& url, bool create);
};

#endif
