/*
 * Writes and reads the manifest text of a delta package. addFile numbers the Patch and Whole files
 * in the order they are added, which ties each file to its data entry. format emits the header,
 * naming lines, folders, files and drops in that order. parse reads the same layout line by line,
 * checking every field and path and refusing names that repeat once case-folded. Every refusal
 * empties the manifest through the same clear step that begins each parse.
 */
#include "archive/DeltaManifest.h"

#include "archive/ContentHash.h"
#include "support/PathGuard.h"
#include "support/TrustedComment.h"

#include <set>
#include <string>

using namespace FX;

const FXchar DeltaManifest::entryName[] = "manifest";

namespace {

const FXchar header[] = "selvar-delta 2";
const FXchar firstHeader[] = "selvar-delta 1";
const FXuint permissionBits = 0777;

// Splits off the next space-separated field; false when none is left.
bool nextField(FXString& rest, FXString& field) {
  FXint space = rest.find(' ');
  // A missing space or a leading space gives no field. The path, which is last on its line, is
  // never split.
  if (space <= 0) return false;
  field = rest.left(space);
  rest = rest.mid(space + 1, rest.length() - space - 1);
  return true;
}

bool parseNumber(const FXString& text, FXint radix, FXlong limit, FXlong& value) {
  // The check before each step keeps value within limit without overflow. In octal with limit
  // 0777, "777" reaches 511, but "1000" stops at its last digit because 64 > 511/8.
  if (text.empty() || text.length() > 20) return false;
  value = 0;
  for (FXint i = 0; i < text.length(); ++i) {
    // A character below '0' gives a negative digit and is refused.
    const FXint digit = text[i] - '0';
    if (digit < 0 || digit >= radix) return false;
    if (value > (limit - digit) / radix) return false;
    value = value * radix + digit;
  }
  return true;
}

FXString octal(FXuint mode) {
  FXString text;
  text.format("%o", mode);
  return text;
}

// Case folded, so that names Windows takes as one are one here too.
std::string folded(const FXString& path) {
  std::string key(path.text(), static_cast<size_t>(path.length()));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

FXString DeltaManifest::dataEntry(FXint index) {
  return "data/" + FXStringVal(index);
}

bool DeltaManifest::acceptablePath(const FXString& path) {
  if (!PathGuard::plainRelative(path)) return false;
  for (FXint i = 0; i < path.length(); ++i) {
    const FXuchar c = static_cast<FXuchar>(path[i]);
    // ":" would name a stream of a file on Windows.
    if (c < 0x20 || c == 0x7f || c == ':') return false;
  }
  return true;
}

void DeltaManifest::addFile(Source source, FXuint mode, FXlong size, const FXString& hash, const FXString& base,
                              const FXString& path) {
  // A Same file uses no data entry. Each Patch or Whole file takes the next index, starting at 0.
  const FXint data = source == Same ? -1 : datas++;
  // The base hash is kept only for a Patch, and the mode is cut to its permission bits.
  files.push_back(File{source, mode & permissionBits, size, hash, source == Patch ? base : FXString::null, path, data});
}

FXString DeltaManifest::format() const {
  // A manifest read without names is written back as it came.
  FXString text = FXString(named() ? header : firstHeader) + "\n";
  if (named()) text += "product " + product + "\nfrom " + fromVersion + "\nto " + toVersion + "\n";
  for (const FXString& folder : folders) text += "folder " + folder + "\n";
  for (const File& file : files) {
    // The mode is written in octal, so 0644 becomes "644", which parse reads back with radix 8.
    const FXString common = octal(file.mode) + " " + FXStringVal(file.size) + " " + file.hash + " ";
    switch (file.source) {
      case Same:
        text += "same " + common + file.path + "\n";
        break;
      case Patch:
        text += "patch " + common + file.base + " " + file.path + "\n";
        break;
      case Whole:
        text += "whole " + common + file.path + "\n";
        break;
    }
  }
  for (const FXString& path : dropped) text += "drop " + path + "\n";
  return text;
}

bool DeltaManifest::parse(const FXchar* text, FXival size, FXString& reason) {
  auto clear = [this]() {
    folders.clear();
    files.clear();
    dropped.clear();
    product.clear();
    fromVersion.clear();
    toVersion.clear();
    datas = 0;
  };
  clear();
  auto refuse = [&clear, &reason](const FXString& why) {
    clear();
    reason = why;
    return false;
  };
  // All parsed state is cleared before any check, so a refused manifest is always left empty.
  if (size < 0 || size > maxManifestSize) return refuse("manifest too large");
  std::set<std::string> named;
  FXint names = 0;  // naming lines still expected
  FXival start = 0;
  FXint lineNumber = 0;
  while (start < size) {
    FXival end = start;
    while (end < size && text[end] != '\n') ++end;
    // Every line, the last included, must end in a newline, or the text counts as cut short.
    if (end == size) return refuse("manifest cut short");
    FXString line(text + start, static_cast<FXint>(end - start));
    start = end + 1;
    const FXString where = "manifest line " + FXStringVal(++lineNumber);
    if (lineNumber == 1) {
      if (line == header) {
        // The second format expects exactly three naming lines next.
        names = 3;
      } else if (line != firstHeader) {
        return refuse("not a delta manifest");
      }
      continue;
    }
    // The second format's names, in their order, right after the header.
    if (names > 0) {
      static const char* const keys[] = {"product ", "from ", "to "};
      FXString* const values[] = {&product, &fromVersion, &toVersion};
      // k counts 0, 1 and 2 as names falls from 3, picking product, then from, then to.
      const FXint k = 3 - names--;
      const FXString key = keys[k];
      const FXString value = line.mid(key.length(), line.length() - key.length());
      const bool valid = k == 0 ? TrustedComment::productText(value) : TrustedComment::versionText(value);
      // Each key must appear in its place, with a value that passes TrustedComment's check.
      if (line.left(key.length()) != key || !valid) return refuse(where + " does not name the delta");
      *values[k] = value;
      continue;
    }
    FXString rest = line, kind;
    if (!nextField(rest, kind)) return refuse(where + " malformed");
    if (kind == "folder" || kind == "drop") {
      if (!acceptablePath(rest)) return refuse(where + " names an unsafe path");
      if (kind == "folder") {
        // Folders and files share one set of folded names, so a folder and a file differing only
        // in case are refused. Drop paths are not in that set.
        if (!named.insert(folded(rest)).second) return refuse(where + " names '" + rest + "' twice");
        folders.push_back(rest);
      } else {
        dropped.push_back(rest);
      }
      continue;
    }
    Source source;
    if (kind == "same") source = Same;
    else if (kind == "patch") source = Patch;
    else if (kind == "whole") source = Whole;
    else return refuse(where + " unknown");
    FXString modeText, sizeText, hash, base;
    FXlong mode = 0, bytes = 0;
    // A patch line has one more hash field. The mode may not exceed 0777, and the size may not
    // exceed maxFileSize.
    if (!nextField(rest, modeText) || !nextField(rest, sizeText) || !nextField(rest, hash) ||
        (source == Patch && !nextField(rest, base)) || !parseNumber(modeText, 8, permissionBits, mode) ||
        !parseNumber(sizeText, 10, maxFileSize, bytes) || !ContentHash::isHashText(hash) ||
        (source == Patch && !ContentHash::isHashText(base))) {
      return refuse(where + " malformed");
    }
    if (!acceptablePath(rest)) return refuse(where + " names an unsafe path");
    if (!named.insert(folded(rest)).second) return refuse(where + " names '" + rest + "' twice");
    // The data index is assigned in line order, which matches "data/k" as DeltaMaker writes them.
    addFile(source, static_cast<FXuint>(mode), bytes, hash, base, rest);
  }
  // Only empty text reaches this point with no line read, since unterminated text was already
  // refused.
  if (lineNumber == 0) return refuse("empty manifest");
  // A second-format header that is not followed by all three naming lines is refused.
  if (names > 0) return refuse("manifest cut short");
  // A file inside a folder path given as a file, or the other way round, is no tree.
  std::set<std::string> filePaths;
  for (const File& file : files) filePaths.insert(folded(file.path));
  for (const File& file : files) {
    // Each prefix before a slash is checked against the file paths. For example, files "a" and
    // "a/b" are refused at the prefix "a".
    for (FXint slash = file.path.find('/'); slash > 0; slash = file.path.find('/', slash + 1)) {
      if (filePaths.count(folded(file.path.left(slash)))) {
        return refuse("manifest names '" + file.path.left(slash) + "' as file and folder");
      }
    }
  }
  return true;
}
