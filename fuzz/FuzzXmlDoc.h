#ifndef SELVAR_FUZZ_FUZZXMLDOC_H
#define SELVAR_FUZZ_FUZZXMLDOC_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/FXXmlDoc.h"

// Parse arbitrary bytes as XML, then walk the tree and write it back both
// ways and parse the written text again. Shared by the libFuzzer target and
// by the replay test of normal builds.
inline int fuzzXmlDoc(const uint8_t* data, size_t size) {
  // Indented output grows with the square of the nesting depth.
  if (size > 4096) return 0;
  std::vector<char> text(data, data + size);
  text.push_back('\0');

  FXXmlDoc doc;
  doc.fromText(text.data());
  for (FXXmlNode* node = doc.findChild(nullptr, nullptr); node; node = doc.findSibling(node, nullptr)) {
    doc.findAttribute(node, "version");
    doc.findChild(node, "a");
  }
  FX::FXString flat;
  FX::FXString indented;
  doc.toText(flat, false);
  doc.toText(indented, true);

  std::vector<char> again(flat.text(), flat.text() + flat.length());
  again.push_back('\0');
  FXXmlDoc second;
  second.fromText(again.data());
  second.toText(flat, true);
  return 0;
}

#endif
