// selvar-translate: the translator's side of the catalogue.
//
//   selvar-translate extract FOLDER PATTERN OUTPUT
//   selvar-translate check ARCHIVE NAME

#include <cstdio>
#include <cstring>

#include <fox-1.6/fx.h>

#include "translate/FXTranslate.h"

using namespace FX;

namespace {

void usage(FILE* out) {
  fputs(
      "usage: selvar-translate extract FOLDER PATTERN OUTPUT\n"
      "       selvar-translate check ARCHIVE NAME\n"
      "\n"
      "extract  writes to OUTPUT a catalogue template with every text found in\n"
      "         tr(\"...\") calls of the files below FOLDER whose names match\n"
      "         PATTERN (for example \"*.cpp\"); each text appears once, followed\n"
      "         by an empty translation msgstr=\"\" to be filled in.\n"
      "check    loads the catalogue NAME.txt from ARCHIVE (an archive in the\n"
      "         system's own format, as made by selvar-archive create) and\n"
      "         prints how many message texts it translates.\n",
      out);
}

}  // namespace

// Dispatch uses the exact argument count together with the first word, so a known command with the
// wrong number of arguments falls through to the usage text on the standard error and exit status
// 2.
int main(int argc, char* argv[]) {
  // Help that was asked for goes to the standard output with status 0.
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc == 5 && strcmp(argv[1], "extract") == 0) {
    FXString folder(argv[2]);
    // Checked first so that a missing folder is reported as such, not as a failure to write
    // OUTPUT.
    if (!FXStat::isDirectory(folder)) {
      fprintf(stderr, "selvar-translate: %s is not a folder\n", argv[2]);
      return 1;
    }
    if (!FXTranslate::extract(folder, argv[3], argv[4])) {
      fprintf(stderr, "selvar-translate: cannot write %s\n", argv[4]);
      return 1;
    }
    return 0;
  }
  if (argc == 4 && strcmp(argv[1], "check") == 0) {
    // An FXApp is built only for check, because the translator is tied to one; extract is called
    // without an instance.
    FXApp app("selvar-translate", "Selvar");
    FXTranslate translator(&app);
    if (!translator.load(argv[2], argv[3])) {
      fprintf(stderr, "selvar-translate: cannot load the catalogue %s.txt from %s\n", argv[3], argv[2]);
      return 1;
    }
    FXint pairs = translator.count();
    // One gives "1 pair"; any other count, 0 included, takes the plural.
    printf("%s.txt: %d pair%s\n", argv[3], pairs, pairs == 1 ? "" : "s");
    return 0;
  }
  usage(stderr);
  return 2;
}
