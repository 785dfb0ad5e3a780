/*
 * Holds the key filters shared by the typed lines. mapDigitRow turns a digit-row key into its
 * digit, and dateKey and decimalKey build on it. They rewrite the event text in place and tell the
 * caller whether to pass the key on, refuse it or decide for itself.
 */
#include "lib/libguitheme/widgets/DigitRow.h"

#include <fox-1.6/fxkeys.h>

using namespace FX;

namespace {

struct KeyDigit {
  FXuint code;
  FXchar digit;
};

struct TextDigit {
  const char* text;
  FXchar digit;
};

// The digit-row keys whose character is plain ASCII are known by key code.
const KeyDigit keyDigits[] = {
  {KEY_ampersand, '1'}, {KEY_quotedbl, '3'}, {KEY_apostrophe, '4'},
  {KEY_parenleft, '5'}, {KEY_minus, '6'}, {KEY_underscore, '8'},
};

// The accented ones by the text they type (UTF-8), capitals included.
const TextDigit textDigits[] = {
  {"\xC3\xA9", '2'}, {"\xC3\x89", '2'}, {"\xC3\xA8", '7'}, {"\xC3\x88", '7'},
  {"\xC3\xA7", '9'}, {"\xC3\x87", '9'}, {"\xC3\xA0", '0'}, {"\xC3\x80", '0'},
};

}  // namespace

bool mapDigitRow(FXString& text, FXuint code) {
  // A text that already starts with an ASCII digit counts as a digit and is left untouched.
  if (!text.empty() && Ascii::isDigit(text[0])) return true;
  for (const KeyDigit& key : keyDigits) {
    if (key.code == code) {
      if (text.empty()) {
        text = FXString(key.digit, 1);
      } else {
        // Only the first character is replaced; the rest of the text stays.
        text[0] = key.digit;
      }
      return true;
    }
  }
  for (const TextDigit& accented : textDigits) {
    if (text == accented.text) {
      // The text must equal the entry exactly, and it then becomes that single digit.
      text = FXString(accented.digit, 1);
      return true;
    }
  }
  return false;
}

TypedKey dateKey(FXString& text, FXuint code, FXint cursor) {
  const bool slashPlace = cursor == 2 || cursor == 5;
  if (mapDigitRow(text, code)) {
    // Example: at cursor 2 a typed "&" becomes "1" above and then "/1" here, so the separator
    // enters together with the digit.
    if (slashPlace) text = "/" + text.left(1);
    return TypedKey::Pass;
  }
  if (!text.empty() && text[0] == '/') return slashPlace ? TypedKey::Pass : TypedKey::Refused;
  return TypedKey::Other;
}

TypedKey decimalKey(FXString& text, FXuint code, const FXString& value) {
  if (mapDigitRow(text, code)) return TypedKey::Pass;
  if (text.empty() || (text[0] != ',' && text[0] != '.')) return TypedKey::Other;
  // A separator is refused while the value already holds a ".", so a second one never enters.
  if (value.find('.') >= 0) return TypedKey::Refused;
  text[0] = '.';
  return TypedKey::Pass;
}
