#ifndef SELVAR_HELDFOLDER_H
#define SELVAR_HELDFOLDER_H

#include "support/Platform.h"

/*
 * A folder held open (openFolder, openFolderAt) for as long as the object
 * lives: the names below it are looked up in it, never through a link,
 * whatever becomes of the path that led there. Movable, not copyable.
 */
class HeldFolder {
private:
  FolderHandle handle;  // The folder, or noFolder()
public:
  /// Holds nothing yet
  HeldFolder() : handle(noFolder()) {}

  /// Takes over what other holds
  HeldFolder(HeldFolder&& other) noexcept : handle(other.handle) { other.handle = noFolder(); }

  /// Releases its folder and takes over what other holds
  HeldFolder& operator=(HeldFolder&& other) noexcept;

  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  /// Hold the folder at path instead, as the path names it; false (holding nothing) for anything else
  bool open(const FX::FXString& path);

  /// Hold the real folder name inside parent instead, never through a link;
  /// false (holding nothing) for anything else
  bool openIn(const HeldFolder& parent, const FX::FXString& name);

  /// True when a folder is held
  bool held() const { return handle != noFolder(); }

  /// The platform's handle, for the calls that take one
  FolderHandle get() const { return handle; }

  /// Release the folder
  void close();

  /// Releases the folder
  ~HeldFolder() { close(); }
};

#endif
