/*
 * Reads and writes the one-line signature comment that names a file's product, version, optional
 * from-version and server file name. parse strips the fixed tag and takes the fields in a fixed
 * order with takeField. It checks each field with the static text rules and stores them only when
 * all of them pass. format writes them back in the same order and spacing.
 */
#include "support/TrustedComment.h"

using namespace FX;

namespace {

const char tag[] = "selvar";

// Splits off "key=value " at the start of rest; false when rest does not start so.
bool takeField(FXString& rest, const char* key, FXString& value) {
  // With rest "product=app version=3 file=x" and key "product", value becomes "app" and rest
  // "version=3 file=x"; a field with no space after it, as the last one has, is refused.
  const FXString prefix = FXString(key) + "=";
  if (rest.left(prefix.length()) != prefix) return false;
  FXint space = rest.find(' ', prefix.length());
  if (space < 0) return false;
  value = rest.mid(prefix.length(), space - prefix.length());
  rest = rest.mid(space + 1, rest.length() - space - 1);
  return true;
}

}  // namespace

bool TrustedComment::versionText(const FXString& text) {
  // "0" passes but "07" does not, and the nine-digit limit keeps a version at or below 999999999.
  if (text.empty() || text.length() > 9 || (text[0] == '0' && text.length() > 1)) return false;
  for (FXint i = 0; i < text.length(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool TrustedComment::productText(const FXString& text) {
  if (text.empty() || text.length() > 64) return false;
  for (FXint i = 0; i < text.length(); ++i) {
    const FXchar c = text[i];
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
    if (!word) return false;
  }
  return true;
}

bool TrustedComment::fileText(const FXString& text) {
  if (text.empty() || text == "." || text == ".." || text.length() > 255) return false;
  for (FXint i = 0; i < text.length(); ++i) {
    // Compared unsigned, so the bytes of UTF-8 characters, 0x80 and up, pass the control-character
    // check.
    const FXuchar c = static_cast<FXuchar>(text[i]);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  // The last field ends the line: a blank at either end would be lost on the way.
  return text[0] != ' ' && text[text.length() - 1] != ' ';
}

bool TrustedComment::parse(const FXString& text, FXString& reason) {
  // Every way out but the last leaves the fields empty.
  auto refuse = [&](const FXString& why) {
    product.clear();
    version.clear();
    from.clear();
    file.clear();
    reason = why;
    return false;
  };
  FXString rest = text;
  const FXString start = FXString(tag) + " ";
  if (rest.left(start.length()) != start) return refuse("the trusted comment is not a Selvar one");
  rest = rest.mid(start.length(), rest.length() - start.length());
  FXString p, v, f;
  if (!takeField(rest, "product", p) || !productText(p)) return refuse("no valid product in the trusted comment");
  if (!takeField(rest, "version", v) || !versionText(v)) return refuse("no valid version in the trusted comment");
  // from is optional: only text starting with "from=" is taken as one, and then it must be valid.
  if (rest.left(5) == "from=" && (!takeField(rest, "from", f) || !versionText(f))) {
    return refuse("no valid from-version in the trusted comment");
  }
  const FXString fileKey = "file=";
  if (rest.left(fileKey.length()) != fileKey) return refuse("no file name in the trusted comment");
  // The file name runs to the end of the text, spaces included; a doubled space or a field out of
  // order earlier on has already been refused.
  const FXString name = rest.mid(fileKey.length(), rest.length() - fileKey.length());
  if (!fileText(name)) return refuse("no valid file name in the trusted comment");
  product = p;
  version = v;
  from = f;
  file = name;
  return true;
}

FXString TrustedComment::format() const {
  FXString text = FXString(tag) + " product=" + product + " version=" + version;
  if (!from.empty()) text += " from=" + from;
  return text + " file=" + file;
}
