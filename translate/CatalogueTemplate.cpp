#include "translate/CatalogueTemplate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using namespace FX;

namespace {

inline bool isSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

// A character that continues a name: letters, digits, "_" and the bytes of
// non-ASCII characters.
inline bool isNameCharacter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return isalnum(u) != 0 || c == '_' || u >= 0x80;
}

// Names of a folder listing, in a stable order.
std::vector<FXString> listNames(const FXString& folder, const FXString& pattern, FXuint flags) {
  std::vector<FXString> names;
  FXString* list = nullptr;
  FXint n = FXDir::listFiles(list, folder, pattern, flags);
  for (FXint i = 0; i < n; ++i) names.push_back(list[i]);
  delete[] list;
  std::sort(names.begin(), names.end(), [](const FXString& a, const FXString& b) { return compare(a, b) < 0; });
  return names;
}

// Whole file; false when it cannot be read.
bool readWhole(const FXString& path, std::string& text) {
  FXFile file;
  if (!file.open(path, FXIO::Reading)) return false;
  text.clear();
  char chunk[16384];
  FXival n;
  while ((n = file.readBlock(chunk, sizeof(chunk))) > 0) text.append(chunk, static_cast<size_t>(n));
  return n == 0;
}

class TemplateWriter {
public:
  explicit TemplateWriter(FILE* out) : out(out) {}

  void scanFile(const FXString& path) {
    std::string text;
    if (!readWhole(path, text)) return;
    // Whole lines, however long: a long line must not hide the rest of the file.
    std::vector<std::string> texts;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      texts.clear();
      CatalogueTemplate::findTexts(text.data() + start, end - start, texts);
      for (const std::string& found : texts) {
        if (!seen.insert(found).second) continue;
        // The empty quotes keep an entry the translator has not filled in
        // a pair of its own; without them the next message would be read
        // as its translation.
        fputs("msgid =", out);
        fwrite(found.data(), 1, found.size(), out);
        fputs("\nmsgstr=\"\"\n", out);
      }
      start = end + 1;
    }
  }

  // Files of the folder first, then its sub-folders, depth first. Folders
  // are walked without recursion and each real folder once, so a link back
  // up the tree cannot loop.
  void walk(const FXString& top, const FXString& pattern) {
    std::vector<FXString> pending(1, top);
    while (!pending.empty()) {
      FXString folder = pending.back();
      pending.pop_back();
      if (!FXStat::isDirectory(folder)) continue;
      std::error_code error;
      std::filesystem::path real = std::filesystem::canonical(folder.text(), error);
      if (error || !visited.insert(real.string()).second) continue;

      for (const FXString& name : listNames(folder, pattern, FXDir::MatchAll)) {
        FXString path = folder + "/" + name;
        if (FXStat::isFile(path)) scanFile(path);
      }
      std::vector<FXString> subfolders =
          listNames(folder, "*", FXDir::NoFiles | FXDir::AllDirs | FXDir::NoParent);
      for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
        if (*it == "." || *it == "..") continue;
        pending.push_back(folder + "/" + *it);
      }
    }
  }

private:
  FILE* out;
  std::set<std::string> seen;
  std::set<std::string> visited;  // real paths of the folders walked
};

}  // namespace

void CatalogueTemplate::findTexts(const FXchar* line, size_t length, std::vector<std::string>& texts) {
  for (size_t i = 0; i + 1 < length; ++i) {
    if (line[i] != 't' || line[i + 1] != 'r') continue;
    // Only a name that is tr itself: str(, attr( or my_tr( are other calls.
    if (i > 0 && isNameCharacter(line[i - 1])) continue;
    size_t j = i + 2;
    while (j < length && isSpace(line[j])) ++j;
    if (j >= length || line[j] != '(') continue;
    ++j;
    while (j < length && line[j] != '"' && line[j] != ')') ++j;
    if (j >= length || line[j] != '"') continue;
    size_t open = j;
    size_t close = open + 1;
    while (close < length && line[close] != '"') ++close;
    if (close >= length) continue;
    texts.emplace_back(line + open, close - open + 1);
    i = close;
  }
}

bool CatalogueTemplate::extract(const FXString& folder, const FXString& pattern, const FXString& outputPath) {
  FILE* out = fopen(outputPath.text(), "wb");
  if (!out) return false;
  TemplateWriter writer(out);
  writer.walk(folder, pattern);
  bool written = !ferror(out);
  return fclose(out) == 0 && written;
}
