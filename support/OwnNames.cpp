#include "support/OwnNames.h"

#include <cstring>

using namespace FX;

namespace {

constexpr bool startsWith(const FXchar* text, const FXchar* start) {
  return *start == '\0' || (*text == *start && startsWith(text + 1, start + 1));
}

constexpr FXint lengthOf(const FXchar* text) {
  return *text == '\0' ? 0 : 1 + lengthOf(text + 1);
}

// One name below the state folder.
constexpr bool inStateFolder(const FXchar* path) {
  return startsWith(path, OwnNames::state) && path[lengthOf(OwnNames::state)] == '/';
}

static_assert(inStateFolder(OwnNames::journal), "journal outside the state folder");
static_assert(inStateFolder(OwnNames::work), "work folder outside the state folder");
static_assert(inStateFolder(OwnNames::download), "download folder outside the state folder");
static_assert(inStateFolder(OwnNames::version), "version record outside the state folder");
// The older folders and the aside names are kept by the prefix.
static_assert(startsWith(OwnNames::legacyWork, OwnNames::reservedPrefix), "old work folder not reserved");
static_assert(startsWith(OwnNames::legacyDownload, OwnNames::reservedPrefix), "old download folder not reserved");
static_assert(startsWith(OwnNames::asidePrefix, OwnNames::reservedPrefix), "aside names not reserved");

// What the installer keeps, or kept, at the folder's top: whole names, then starts of names.
const FXchar* const keptNames[] = {OwnNames::state, OwnNames::lock, OwnNames::legacyJournal, OwnNames::legacyVersion};
const FXchar* const keptStarts[] = {OwnNames::reservedPrefix};

}  // namespace

const FXchar* OwnNames::inState(const FXchar* path) {
  return path + lengthOf(state) + 1;
}

bool OwnNames::isOwnName(const FXString& name) {
  for (const FXchar* kept : keptNames) {
    if (comparecase(name, kept) == 0) return true;
  }
  for (const FXchar* start : keptStarts) {
    if (comparecase(name, start, static_cast<FXint>(std::strlen(start))) == 0) return true;
  }
  return false;
}
