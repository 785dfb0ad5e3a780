/*
 * Each method that takes on a new or moved folder releases the folder already held, so no handle
 * is left open.
 */
#include "support/HeldFolder.h"

using namespace FX;

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    close();
    handle = other.handle;
    other.handle = noFolder();
  }
  return *this;
}

bool HeldFolder::open(const FXString& path) {
  close();
  // On failure handle is set to noFolder(), so held() reports it.
  if (!openFolder(path, handle)) handle = noFolder();
  return held();
}

bool HeldFolder::openIn(const HeldFolder& parent, const FXString& name) {
  // Opened before this one is released: parent may be this very object.
  FolderHandle opened = noFolder();
  const bool ok = parent.held() && openFolderAt(parent.get(), name, opened);
  close();
  handle = ok ? opened : noFolder();
  return ok;
}

void HeldFolder::close() {
  if (held()) closeFolder(handle);
  handle = noFolder();
}
