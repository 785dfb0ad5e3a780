#include "support/Paths.h"

#include <chrono>
#include <clocale>
#include <thread>

#include "support/Log.h"
#include "support/Platform.h"

using namespace FX;

FXString programFolder;
FXString desktopFolder;

void initPaths(const FXchar* const* argv) {
  // Everything from the environment, except that numbers keep "." as the
  // decimal point whatever the user's language.
  setlocale(LC_ALL, "");
  setlocale(LC_NUMERIC, "POSIX");

  desktopFolder = desktopDirectory();

  FXString path = (argv && argv[0]) ? FXString(argv[0]) : FXString();
  path.substitute('\\', '/');
  FXString cwd = FXSystem::getCurrentDirectory();
  cwd.substitute('\\', '/');
  if (path.empty()) {
    // No program path at all: the working folder is the best guess for the
    // program's own folder (not its parent).
    path = cwd + "/";
  } else if (path.length() >= 2 && path[0] == '.' && path[1] == '/') {
    path.replace(0, 1, cwd);
  }
  FXint slash = path.rfind('/');
  programFolder = (slash < 0) ? FXString() : path.left(slash);
}

FXString installFolderPath(const FXString& given) {
  FXString path = given;
  path.trim();
  if (path.empty()) return path;
  path.substitute('\\', '/');
  while (!path.empty() && path[path.length() - 1] == '/') path.trunc(path.length() - 1);
  // The root keeps its one "/", as any other folder gets its own.
  return path + "/";
}

ShortcutStatus createShortcut(const FXString& folder, const FXString& exeName, const FXString& linkName) {
  return createShortcutOn(desktopFolder, folder, exeName, linkName);
}

ShortcutStatus createShortcutOn(const FXString& desktop, const FXString& folder, const FXString& exeName,
                                const FXString& linkName) {
  FXString icon = folder + "/" + "selvar" + ".ico";
  FXString target = folder + "/" + exeName;
  FXString link = desktop + "/" + linkName + ".lnk";
  const ShortcutStatus status = writeShortcut(link, target, "Logiciel Selvar", icon, 0);
  switch (status) {
    case ShortcutStatus::Written:
      break;
    case ShortcutStatus::NotBuilt:
      logMessage("createShortcut : impossible de créer le lien '" + link + "'");
      break;
    case ShortcutStatus::NotSaved:
      logMessage("createShortcut : impossible d'écrire le lien '" + link + "'");
      break;
  }
  return status;
}

void sleepMs(FXuint ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
