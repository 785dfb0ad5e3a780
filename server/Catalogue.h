#ifndef SELVAR_CATALOGUE_H
#define SELVAR_CATALOGUE_H

#include <optional>
#include <string>
#include <vector>

/*
 * The JSON catalogue the tests' stand-in server reads, as "import" loads it:
 *
 *   {"shops": {"Boutique": {"type": 16, "version": 12, "version_max": 14,
 *                           "ip": "192.0.2.7"}},
 *    "packages": {"12": {"win32": "127.0.0.1:2121/p12.zip"}}}
 *
 * Every value is kept as the text the stand-in answers for it: a number as
 * its digits, a string as itself, true/false/null as True/False/None. A field
 * the shop lacks stays absent (the stand-in answers "Err" for it). Fractions,
 * lists and objects as values are refused: the stand-in would answer them in
 * Python's own notation, which no installer reads.
 */
enum class CatalogueStatus {
  Ok,
  Unreadable,  // the file cannot be read
  BadJson,     // not JSON
  BadShape,    // JSON, but not a catalogue (or a value of a kind not served)
  TooLong      // a name or value longer than Catalogue::maxField bytes
};

/// One shop and the four fields the installer asks for
struct CatalogueShop {
  std::string name;
  std::optional<std::string> type;        // edition flags
  std::optional<std::string> version;     // installed version
  std::optional<std::string> versionMax;  // latest version offered
  std::optional<std::string> ip;          // address text
};

/// Where the package of one version for one system lies
struct CataloguePackage {
  std::string version;
  std::string system;
  std::string location;  // "host/file"
};

class Catalogue {
public:
  /// Longest name or value kept, in bytes; the server refuses longer fields
  static const std::size_t maxField = 1024;

  CatalogueStatus status = CatalogueStatus::Ok;  // ok, or why nothing was read
  std::string error;                             // French text of the refusal
  std::vector<CatalogueShop> shops;
  std::vector<CataloguePackage> packages;

  /// The catalogue in text
  static Catalogue parse(const std::string& text);

  /// The catalogue in a file
  static Catalogue load(const std::string& path);

private:
  static Catalogue refused(CatalogueStatus status, const std::string& error);
};

#endif
