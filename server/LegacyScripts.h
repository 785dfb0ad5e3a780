#ifndef SELVAR_LEGACYSCRIPTS_H
#define SELVAR_LEGACYSCRIPTS_H

#include <string>

#include "server/Storage.h"

/*
 * The six scripts the installers in shops ask, answered as the vendor's
 * server always has: a GET of /script/NAME?QUERY, one line and a line feed,
 * "Err : ..." for an unknown shop, version or system or a missing key.
 *
 *   read_type, read_version, read_version_max, read_ip   ?base=SHOP
 *   read_fichier                                         ?version=V&system=S
 *   write_version                                        ?base=SHOP&version=V
 *
 * write_version records the version, as a whole number when it is one
 * ("007" is kept as 7). Any other path is a 404 page and any other method a
 * 501 page, the same bytes as before. A name or value longer than
 * Catalogue::maxField is answered 400 without a look in the database.
 */
struct LegacyAnswer {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

class LegacyScripts {
public:
  /// Answer from storage, which outlives this
  explicit LegacyScripts(Storage& storage) : storage_(storage) {}

  /// The answer to a request's method and target (as sent: path and raw query)
  LegacyAnswer answer(const std::string& method, const std::string& target);

  /// The query parameter that names a shop ("base"), decoded, for the log; empty when absent
  static std::string shopOf(const std::string& target);

private:
  LegacyAnswer script(const std::string& name, const std::string& query);

  Storage& storage_;
};

#endif
