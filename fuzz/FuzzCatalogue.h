#ifndef SELVAR_FUZZ_FUZZCATALOGUE_H
#define SELVAR_FUZZ_FUZZCATALOGUE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "translate/CatalogueTemplate.h"
#include "translate/FXTranslate.h"

// Parse arbitrary bytes as a catalogue text and look every message up
// again; scan them as a source line for the template. Shared by the
// libFuzzer target and the replay test.
inline int fuzzCatalogue(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  FX::FXStringDict dict;
  FXTranslate::parseCatalogue(text.data(), dict);
  for (FX::FXint pos = dict.first(); pos < dict.size(); pos = dict.next(pos)) {
    const FX::FXchar* key = dict.key(pos);
    if (!key || !key[0] || !dict.find(key)) abort();  // every pair stored is found again
  }
  // Every text found is one quoted string of the line.
  std::vector<std::string> texts;
  CatalogueTemplate::findTexts(reinterpret_cast<const char*>(data), size, texts);
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const std::string& found : texts) {
    if (found.size() < 2 || found.front() != '"' || found.back() != '"' ||
        found.find('"', 1) != found.size() - 1 || line.find(found) == std::string::npos)
      abort();
  }
  return 0;
}

#endif
