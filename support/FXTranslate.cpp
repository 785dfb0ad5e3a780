/*
 * Translates interface texts through a catalogue of message pairs, and builds that catalogue's
 * template from source files. extract() walks a folder tree; TemplateWriter reads each matching
 * file line by line, finds tr("...") texts with findTexts, and writes each distinct text once,
 * with an empty translation. load() reads the name.txt member of an archive into the catalogue
 * dictionary through parseCatalogue. tr() then answers from that dictionary and falls back to the
 * message itself.
 */
#include "support/FXTranslate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "archive/FXArchiveBuffer.h"
#include "archive/FXArchiveCustom.h"
#include "support/Log.h"

using namespace FX;

FXIMPLEMENT(FXTranslate, FXTranslator, nullptr, 0)

namespace {

// The cast keeps characters above 127 from reaching isspace as negative values, which are outside
// its allowed range.
inline bool isSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

// Every tr("...") text of one line, quotes included, in order.
void findTexts(const char* line, size_t length, std::vector<std::string>& texts) {
  // Stopping at i + 1 < length leaves room to read line[i + 1]. For example, in tr ( "Ouvrir" )
  // the blanks on both sides of "(" are skipped, and "Ouvrir" is kept with its quotes.
  for (size_t i = 0; i + 1 < length; ++i) {
    if (line[i] != 't' || line[i + 1] != 'r') continue;
    size_t j = i + 2;
    while (j < length && isSpace(line[j])) ++j;
    if (j >= length || line[j] != '(') continue;
    ++j;
    while (j < length && line[j] != '"' && line[j] != ')') ++j;
    // Only the first quote before the call's ")" counts, so a tr() with no quoted argument yields
    // nothing.
    if (j >= length || line[j] != '"') continue;
    size_t open = j;
    size_t close = open + 1;
    while (close < length && line[close] != '"') ++close;
    if (close >= length) continue;
    texts.emplace_back(line + open, close - open + 1);
    // Going on after the closing quote keeps a "tr" inside the text from being read as another
    // call.
    i = close;
  }
}

// Names of a folder listing, in a stable order.
std::vector<FXString> listNames(const FXString& folder, const FXString& pattern, FXuint flags) {
  std::vector<FXString> names;
  FXString* list = nullptr;
  FXint n = FXDir::listFiles(list, folder, pattern, flags);
  for (FXint i = 0; i < n; ++i) names.push_back(list[i]);
  // listFiles allocates the array it fills, so the array is released here once its names are
  // copied.
  delete[] list;
  // Sorting makes the template's order independent of the order in which the file system lists
  // entries.
  std::sort(names.begin(), names.end(), [](const FXString& a, const FXString& b) { return compare(a, b) < 0; });
  return names;
}

class TemplateWriter {
public:
  explicit TemplateWriter(FILE* out) : out(out) {}

  void scanFile(const FXString& path) {
    FILE* in = fopen(path.text(), "rb");
    if (!in) return;
    // Whole lines, however long: a long line must not hide the rest of the file.
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    std::vector<std::string> texts;
    // getline grows line as needed and returns -1 at end of file or on error, which ends the loop.
    while ((length = getline(&line, &capacity, in)) > 0) {
      texts.clear();
      findTexts(line, static_cast<size_t>(length), texts);
      for (const std::string& text : texts) {
        // seen lasts for the whole walk, so a text used in several files gets one entry, at its
        // first place.
        if (!seen.insert(text).second) continue;
        // The empty quotes keep an entry the translator has not filled in
        // a pair of its own; without them the next message would be read
        // as its translation.
        fputs("msgid =", out);
        fwrite(text.data(), 1, text.size(), out);
        fputs("\nmsgstr=\"\"\n", out);
      }
    }
    free(line);
    fclose(in);
  }

  // Files of the folder first, then its sub-folders, depth first. Folders
  // are walked without recursion and each real folder once, so a link back
  // up the tree cannot loop.
  void walk(const FXString& top, const FXString& pattern) {
    std::vector<FXString> pending(1, top);
    while (!pending.empty()) {
      FXString folder = pending.back();
      pending.pop_back();
      struct stat info;
      if (stat(folder.text(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
      // Device and inode identify the folder itself, whatever path led to it.
      if (!visited.insert(std::make_pair(info.st_dev, info.st_ino)).second) continue;

      for (const FXString& name : listNames(folder, pattern, FXDir::MatchAll)) {
        FXString path = folder + "/" + name;
        // Only regular files are scanned, so a folder whose name matches pattern is not read as a
        // file.
        if (FXStat::isFile(path)) scanFile(path);
      }
      std::vector<FXString> subfolders =
          listNames(folder, "*", FXDir::NoFiles | FXDir::AllDirs | FXDir::NoParent);
      // Pushing in reverse makes the stack pop the sub-folders in sorted order.
      for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
        if (*it == "." || *it == "..") continue;
        pending.push_back(folder + "/" + *it);
      }
    }
  }

private:
  FILE* out;
  std::set<std::string> seen;
  std::set<std::pair<dev_t, ino_t>> visited;
};

}  // namespace

FXTranslate::FXTranslate(FXApp* app) : FXTranslator(app) {}

const FXchar* FXTranslate::tr(const FXchar*, const FXchar* message, const FXchar*) const {
  if (!message) return message;
  const FXchar* translation = catalogue.find(message);
  // An empty translation, as in a template entry not yet filled in, falls back to the message.
  if (translation && translation[0]) return translation;
  return message;
}

void FXTranslate::parseCatalogue(const FXchar* text, FXStringDict& dict) {
  if (!text) return;
  const FXchar* p = text;
  for (;;) {
    // Where a pair may start: blanks, comments and stray characters.
    while (*p && *p != '"') {
      // Comments are only recognised between pairs, so a "#" inside quotes stays part of the text.
      if (*p == '#' || *p == ';') {
        while (*p && *p != '\n') ++p;
      } else {
        ++p;
      }
    }
    if (!*p) return;
    const FXchar* message = ++p;
    while (*p && *p != '"') ++p;
    // A pair cut off by the end of the text is dropped, and the pairs before it are kept.
    if (!*p) return;
    FXString key(message, static_cast<FXint>(p - message));
    ++p;
    while (*p && *p != '"') ++p;
    if (!*p) return;
    const FXchar* translation = ++p;
    while (*p && *p != '"') ++p;
    if (!*p) return;
    FXString value(translation, static_cast<FXint>(p - translation));
    ++p;
    if (!key.empty()) dict.insert(key.text(), value.text());
  }
}

bool FXTranslate::load(const FXString& archivePath, const FXString& name) {
  if (!FXStat::exists(archivePath)) return false;
  FXFileStream stream;
  if (!stream.open(archivePath, FXStreamLoad, 8192)) return false;
  FXArchiveCustom archive;
  if (!archive.open(&stream)) {
    archive.close();
    return false;
  }
  FXArchiveItem* item = archive.find(name + ".txt");
  if (!item) {
    logMessage("FXTranslate::load : fichier inaccessible\n");
    printf("FXTranslate::load : fichier inaccessible\n");
    archive.close();
    return false;
  }
  // The catalogue is emptied only once the member is found, so a missing member keeps the earlier
  // translations. A failed read from this point on leaves the catalogue empty.
  catalogue.clear();
  FXArchiveBuffer buffer;
  bool ok = item->read(buffer, 1);
  if (ok && buffer.length() > 0) {
    FXString text(reinterpret_cast<const FXchar*>(buffer.bytes()), buffer.length());
    parseCatalogue(text.text(), catalogue);
  }
  buffer.release();
  archive.close();
  return ok;
}

bool FXTranslate::extract(const FXString& folder, const FXString& pattern, const FXString& outputPath) {
  FILE* out = fopen(outputPath.text(), "wb");
  if (!out) return false;
  TemplateWriter writer(out);
  writer.walk(folder, pattern);
  // ferror must be read before fclose releases the stream. A failed flush at close shows up in
  // fclose's result.
  bool written = !ferror(out);
  return fclose(out) == 0 && written;
}

FXTranslate::~FXTranslate() {}
