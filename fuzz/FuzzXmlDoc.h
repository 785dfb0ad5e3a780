#ifndef SELVAR_FUZZ_FUZZXMLDOC_H
#define SELVAR_FUZZ_FUZZXMLDOC_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/FXXmlDoc.h"

// Parse text and write it back on one line or indented; false when the
// text does not parse.
inline bool xmlRewritten(const FX::FXString& text, bool indent, FX::FXString& out) {
  std::vector<char> copy(text.text(), text.text() + text.length());
  copy.push_back('\0');
  FXXmlDoc doc;
  return doc.fromText(copy.data()) && doc.toText(out, indent);
}

// Parse arbitrary bytes as XML, walk the tree and write it back both ways.
// What a successful parse wrote must parse again and write the same text;
// a failed parse leaves a partial tree, which only has to be writable.
// Shared by the libFuzzer target and by the replay test of normal builds.
inline int fuzzXmlDoc(const uint8_t* data, size_t size) {
  // Indented output grows with the square of the nesting depth.
  if (size > 4096) return 0;
  std::vector<char> text(data, data + size);
  text.push_back('\0');

  FXXmlDoc doc;
  bool parsed = doc.fromText(text.data());
  for (FXXmlNode* node = doc.findChild(nullptr, nullptr); node; node = doc.findSibling(node, nullptr)) {
    doc.findAttribute(node, "version");
    doc.findChild(node, "a");
  }
  for (bool indent : {false, true}) {
    FX::FXString written, again;
    doc.toText(written, indent);
    if (parsed && (!xmlRewritten(written, indent, again) || again != written)) abort();
  }
  return 0;
}

#endif
