/*
 * Fills a string dictionary from a catalogue entry of a custom-format archive and answers toolkit
 * text lookups from it. load() finds NAME.txt in the archive, empties the catalogue and hands the
 * entry's text to parseCatalogue(), which pairs up quoted strings. tr() reads that dictionary, so
 * until a load finds its entry, every message comes back unchanged.
 */
#include "translate/FXTranslate.h"

#include "archive/FXArchiveBuffer.h"
#include "archive/FXArchiveCustom.h"
#include "support/Log.h"
#include "translate/CatalogueTemplate.h"

using namespace FX;

FXIMPLEMENT(FXTranslate, FXTranslator, nullptr, 0)

FXTranslate::FXTranslate(FXApp* app) : FXTranslator(app) {}

const FXchar* FXTranslate::tr(const FXchar*, const FXchar* message, const FXchar*) const {
  if (!message) return message;
  const FXchar* translation = catalogue.find(message);
  // An empty translation, as a fresh template's msgstr="" gives, falls back to the message.
  if (translation && translation[0]) return translation;
  return message;
}

void FXTranslate::parseCatalogue(const FXchar* text, FXStringDict& dict) {
  if (!text) return;
  const FXchar* p = text;
  for (;;) {
    // Where a pair may start: blanks, comments and stray characters.
    while (*p && *p != '"') {
      if (*p == '#' || *p == ';') {
        while (*p && *p != '\n') ++p;
      } else {
        ++p;
      }
    }
    if (!*p) return;
    const FXchar* message = ++p;
    while (*p && *p != '"') ++p;
    // A pair cut off at the end of the text is dropped; pairs before it stay.
    if (!*p) return;
    // For msgid ="Suivant" then msgstr="Next", the key is Suivant and the value Next.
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
    archive.close();
    return false;
  }
  // Cleared only once the entry is found, so a missing archive or entry keeps the previous
  // catalogue.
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
  return CatalogueTemplate::extract(folder, pattern, outputPath);
}

FXTranslate::~FXTranslate() {}
