#ifndef SELVAR_TESTS_PRINTABLE_H
#define SELVAR_TESTS_PRINTABLE_H

#include <cstdio>
#include <string>

// A text in double quotes with its control characters escaped, for the
// operator<< of a test case whose text holds line ends or tabs.
inline std::string printable(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

#endif
