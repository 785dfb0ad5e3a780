#ifndef SELVAR_QUERYSTRING_H
#define SELVAR_QUERYSTRING_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

/*
 * A request's query string read the way the installers' server has always
 * read it (Python's parse_qs with blank values kept), so that the same bytes
 * find the same shop: pairs split on "&" only, empty pairs skipped, a name
 * without "=" taken with an empty value, "+" is a space, a valid %XX is a
 * byte, anything else stays as sent. The bytes a %XX run makes are read as
 * UTF-8, each ill-formed part becoming U+FFFD; a raw byte above 0x7F stands
 * for the Latin-1 character of that code. Names and values come out in UTF-8.
 */
class QueryString {
public:
  /// Read a raw query string (what follows "?", without the "#" part)
  explicit QueryString(const std::string& raw);

  /// The first value of name, or nothing when the name is absent
  std::optional<std::string> first(const std::string& name) const;

  /// Decode one name or value
  static std::string decode(const std::string& raw);

private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

#endif
