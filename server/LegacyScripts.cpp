/*
 * Maps a request's method and target to a LegacyAnswer: the target is cut into path and query,
 * "/script/NAME" selects a script, and the script reads or writes shop and package data through
 * Storage. Answers are single lines, with 400 for oversize parameters and 500 when storage fails,
 * or the HTML error page for unknown paths and methods.
 */
#include "server/LegacyScripts.h"

#include <cctype>

#include "server/QueryString.h"

namespace {

// The error page of the server the installers have always talked to.
LegacyAnswer errorPage(int code, const std::string& message, const std::string& explain) {
  // message and explain are inserted as given, so anything taken from the request must be escaped
  // first, as answer does for the method.
  LegacyAnswer a;
  a.status = code;
  a.contentType = "text/html;charset=utf-8";
  std::string c = std::to_string(code);
  a.body = "<!DOCTYPE HTML>\n<html lang=\"en\">\n    <head>\n        <meta charset=\"utf-8\">\n"
           "        <title>Error response</title>\n    </head>\n    <body>\n"
           "        <h1>Error response</h1>\n        <p>Error code: " + c + "</p>\n"
           "        <p>Message: " + message + ".</p>\n"
           "        <p>Error code explanation: " + c + " - " + explain + ".</p>\n    </body>\n</html>\n";
  return a;
}

LegacyAnswer notFound() { return errorPage(404, "Not Found", "Nothing matches the given URI"); }

LegacyAnswer line(const std::string& text, int status = 200) {
  LegacyAnswer a;
  a.status = status;
  a.body = text + "\n";
  return a;
}

std::string htmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The path and raw query of a request target, as urlsplit cuts them: an
// absolute form loses its scheme and host, "#" ends the query.
void splitTarget(std::string target, std::string& path, std::string& query) {
  // Leading slashes are cut to one, e.g. "//script/x" to "/script/x", so the authority step below
  // does not take "script" for a host.
  if (target.rfind("//", 0) == 0) target = "/" + target.substr(target.find_first_not_of('/'));
  std::size_t colon = target.find(':');
  // A scheme needs a letter first and only letters, digits, "+", "-" or "." before the colon; a
  // target starting with "/" never has one.
  if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(target[0]))) {
    bool scheme = true;
    for (std::size_t i = 0; i < colon; ++i) {
      unsigned char c = static_cast<unsigned char>(target[i]);
      if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) scheme = false;
    }
    if (scheme) target = target.substr(colon + 1);
  }
  if (target.rfind("//", 0) == 0) {
    std::size_t end = target.find_first_of("/?#", 2);
    target = end == std::string::npos ? std::string() : target.substr(end);
  }
  std::size_t hash = target.find('#');
  if (hash != std::string::npos) target.resize(hash);
  std::size_t question = target.find('?');
  path = target.substr(0, question);
  query = question == std::string::npos ? std::string() : target.substr(question + 1);
}

// The version as write_version keeps it: a whole number without its leading
// zeros, anything else as sent. Empty when it looks like a number but is not one.
bool versionText(const std::string& v, std::string& kept) {
  // minus is the count of leading minus signs. Examples: "007" gives "7", "-007" gives "-7", "000"
  // and "-0" give "0", "5a" and "-" are kept as sent, and "--5" is refused.
  std::size_t minus = v.find_first_not_of('-');
  bool digits = minus != std::string::npos && v.find_first_not_of("0123456789", minus) == std::string::npos;
  if (!digits) {
    kept = v;
    return true;
  }
  if (minus > 1) return false;  // "--5": no number
  std::size_t first = v.find_first_not_of('0', minus);
  if (first == std::string::npos) {
    kept = "0";
  } else {
    kept = (minus == 1 ? "-" : "") + v.substr(first);
  }
  return true;
}

const char* const unavailable = "Err : base indisponible";

// A value read as its line, unknown when there is none.
LegacyAnswer valueLine(const StorageValue& v, const char* unknown) {
  // An unknown shop or package is still a 200 answer; only storage failures are 500.
  if (v.status == StorageStatus::Ok) return line(v.value);
  if (v.status == StorageStatus::NotFound) return line(unknown);
  return line(unavailable, 500);
}

}  // namespace

// Uses the same split and decoding as answer, so the logged hash is of the exact name the scripts
// look up.
std::string LegacyScripts::shopOf(const std::string& target) {
  std::string path, query;
  splitTarget(target, path, query);
  return QueryString(query).first("base").value_or(std::string());
}

LegacyAnswer LegacyScripts::answer(const std::string& method, const std::string& target) {
  if (method != "GET") {
    // Example: POST gives "Unsupported method ('POST')"; a method that holds a single quote is
    // wrapped in double quotes instead.
    std::string quoted = method.find('\'') == std::string::npos ? "'" + method + "'" : "\"" + method + "\"";
    return errorPage(501, "Unsupported method (" + htmlEscape(quoted) + ")", "Server does not support this operation");
  }
  std::string path, query;
  splitTarget(target, path, query);
  const std::string prefix = "/script/";
  if (path.rfind(prefix, 0) != 0) return notFound();
  return script(path.substr(prefix.size()), query);
}

LegacyAnswer LegacyScripts::script(const std::string& name, const std::string& raw) {
  QueryString query(raw);
  auto one = [&](const char* key) { return query.first(key); };
  // Checked before any script runs, so an oversize value never reaches storage; only the first
  // value of each key is checked, because only that one is used.
  for (const char* key : {"base", "version", "system"}) {
    auto v = one(key);
    if (v && v->size() > Catalogue::maxField) return line("Err : paramètre trop long", 400);
  }
  const std::pair<const char*, ShopField> reads[] = {{"read_type", ShopField::Type},
                                                     {"read_version", ShopField::Version},
                                                     {"read_version_max", ShopField::VersionMax},
                                                     {"read_ip", ShopField::Ip}};
  // The reads table maps a script name to the shop column it answers; a missing base gets a 200
  // line, not an error status.
  for (const auto& [script, field] : reads) {
    if (name != script) continue;
    auto shop = one("base");
    if (!shop) return line("Err : paramètre base manquant");
    return valueLine(storage_.shopField(*shop, field), "Err : magasin inconnu");
  }
  if (name == "read_fichier") {
    auto version = one("version");
    auto system = one("system");
    if (!version || !system) return line("Err : paramètre manquant");
    return valueLine(storage_.packageLocation(*version, *system), "Err : paquet introuvable");
  }
  if (name == "write_version") {
    auto shop = one("base");
    auto version = one("version");
    if (!shop || !version) return line("Err : paramètre manquant");
    std::string kept;
    if (!versionText(*version, kept)) {
      // The old server dropped the connection on these; a line says why instead.
      StorageResult found = storage_.findShop(*shop);
      if (found.status == StorageStatus::NotFound) return line("Err : magasin inconnu");
      return found.ok() ? line("Err : version invalide", 400) : line(unavailable, 500);
    }
    // writeVersion reports NotFound when no row changed, which is the unknown-shop case here.
    StorageResult r = storage_.writeVersion(*shop, kept);
    if (r.status == StorageStatus::Ok) return line("OK");
    if (r.status == StorageStatus::NotFound) return line("Err : magasin inconnu");
    return line(unavailable, 500);
  }
  return notFound();
}
