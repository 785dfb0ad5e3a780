/*
 * Reads the tests' server catalogue from JSON into lists of shops and packages, checking shape and
 * length as it goes. load reads the whole file and hands the text to parse. parse stops at the
 * first fault and returns a Catalogue built by refused that holds only a status and a French
 * error, so a refused catalogue never carries a partial list. Each value passes through valueText,
 * which turns it into the text the server answers or rejects its kind.
 */
#include "server/Catalogue.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

// The text the stand-in answers for a value (Python's str()); false when the
// value is of a kind it would print in Python's notation.
bool valueText(const nlohmann::json& value, std::string& text) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: text = value.get<std::string>(); return true;
    // Negative numbers keep their sign: -3 gives "-3".
    case nlohmann::json::value_t::number_integer: text = std::to_string(value.get<long long>()); return true;
    case nlohmann::json::value_t::number_unsigned:
      text = std::to_string(value.get<unsigned long long>());
      return true;
    case nlohmann::json::value_t::boolean: text = value.get<bool>() ? "True" : "False"; return true;
    case nlohmann::json::value_t::null: text = "None"; return true;
    default: return false;
  }
}

}  // namespace

Catalogue Catalogue::refused(CatalogueStatus status, const std::string& error) {
  Catalogue c;
  c.status = status;
  c.error = error;
  return c;
}

Catalogue Catalogue::parse(const std::string& text) {
  // Passing false as the third argument makes nlohmann return a discarded value instead of
  // throwing on bad input.
  nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded()) return refused(CatalogueStatus::BadJson, "le catalogue n'est pas du JSON valide");
  if (!data.is_object()) return refused(CatalogueStatus::BadShape, "le catalogue n'est pas un objet JSON");
  Catalogue c;
  auto section = [&](const char* name, const nlohmann::json*& found) {
    found = nullptr;
    auto it = data.find(name);
    // A missing section is no fault and yields no entries; a section that is present but not an
    // object is refused.
    if (it == data.end()) return true;
    if (!it->is_object()) return false;
    found = &*it;
    return true;
  };
  const nlohmann::json* shops = nullptr;
  const nlohmann::json* packages = nullptr;
  if (!section("shops", shops)) return refused(CatalogueStatus::BadShape, "\"shops\" n'est pas un objet");
  if (!section("packages", packages)) return refused(CatalogueStatus::BadShape, "\"packages\" n'est pas un objet");

  auto tooLong = [](const std::string& s) { return s.size() > maxField; };
  if (shops) {
    // With nlohmann's default object map, items() walks keys in sorted order, so shops come out
    // sorted by name.
    for (const auto& [name, fields] : shops->items()) {
      if (!fields.is_object()) return refused(CatalogueStatus::BadShape, "le magasin " + name + " n'est pas un objet");
      if (tooLong(name)) return refused(CatalogueStatus::TooLong, "nom de magasin trop long");
      CatalogueShop shop;
      shop.name = name;
      const std::pair<const char*, std::optional<std::string>*> wanted[] = {
          {"type", &shop.type}, {"version", &shop.version}, {"version_max", &shop.versionMax}, {"ip", &shop.ip}};
      for (const auto& [key, slot] : wanted) {
        auto it = fields.find(key);
        // A missing key leaves the optional empty, which stays distinct from an empty string.
        if (it == fields.end()) continue;
        std::string value;
        if (!valueText(*it, value)) {
          return refused(CatalogueStatus::BadShape,
                         "valeur non prise en charge pour " + std::string(key) + " du magasin " + name);
        }
        if (tooLong(value)) return refused(CatalogueStatus::TooLong, "valeur trop longue pour le magasin " + name);
        *slot = value;
      }
      c.shops.push_back(std::move(shop));
    }
  }
  if (packages) {
    for (const auto& [version, systems] : packages->items()) {
      if (!systems.is_object()) {
        return refused(CatalogueStatus::BadShape, "les paquets de la version " + version + " ne sont pas un objet");
      }
      for (const auto& [system, location] : systems.items()) {
        CataloguePackage package{version, system, {}};
        // The location must be a served kind too: a number such as 12 becomes "12", while a list
        // is refused.
        if (!valueText(location, package.location)) {
          return refused(CatalogueStatus::BadShape, "emplacement non pris en charge pour la version " + version);
        }
        // Length is checked after kind, so a list location is BadShape even when it is long.
        if (tooLong(version) || tooLong(system) || tooLong(package.location)) {
          return refused(CatalogueStatus::TooLong, "champ trop long dans les paquets de la version " + version);
        }
        c.packages.push_back(std::move(package));
      }
    }
  }
  return c;
}

Catalogue Catalogue::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (!in) return refused(CatalogueStatus::Unreadable, "impossible de lire " + path);
  text << in.rdbuf();  // an empty file leaves text empty, refused as JSON below
  return parse(text.str());
}
