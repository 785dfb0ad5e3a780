// Writes the sample theme: theme-sample FOLDER [--omit NAME]...
// FOLDER/theme/ receives widget.z, icon.z and accueil.jpg; each --omit
// leaves one file out (to try the loader on an incomplete theme).

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "SampleTheme.h"

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: theme-sample FOLDER [--omit NAME]...\n");
    return 2;
  }
  std::set<std::string> omitted;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--omit") == 0 && i + 1 < argc) {
      omitted.insert(argv[++i]);
    } else {
      std::fprintf(stderr, "theme-sample: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  return writeSampleTheme(argv[1], omitted) ? 0 : 1;
}
