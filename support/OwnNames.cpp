#include "support/OwnNames.h"

#include <cstring>

using namespace FX;

namespace {

constexpr bool startsWith(const FXchar* text, const FXchar* start) {
  return *start == '\0' || (*text == *start && startsWith(text + 1, start + 1));
}

// The folders are kept by the prefix: a new one is refused as soon as it is named.
static_assert(startsWith(OwnNames::work, OwnNames::reservedPrefix), "work folder outside the reserved names");
static_assert(startsWith(OwnNames::download, OwnNames::reservedPrefix), "download folder outside the reserved names");
static_assert(startsWith(OwnNames::asidePrefix, OwnNames::reservedPrefix), "aside names outside the reserved names");

// What the installer keeps at the folder's top: whole names, then starts of names.
const FXchar* const keptNames[] = {OwnNames::journal, OwnNames::lock, OwnNames::version};
const FXchar* const keptStarts[] = {OwnNames::reservedPrefix};

}  // namespace

bool OwnNames::isOwnName(const FXString& name) {
  for (const FXchar* kept : keptNames) {
    if (comparecase(name, kept) == 0) return true;
  }
  for (const FXchar* start : keptStarts) {
    if (comparecase(name, start, static_cast<FXint>(std::strlen(start))) == 0) return true;
  }
  return false;
}
