/*
 * Base archive entry: builds its path by walking up the tree and gives fallback transfers, where
 * extract goes through read and writeFrom loads the whole file into one buffer for write. Read,
 * write, extractAt, packInto and writePacked return false until a format overrides them.
 */
#include "archive/FXArchiveItem.h"

#include "archive/FXArchiveStream.h"

#include <climits>
#include <cstring>

using namespace FX;

FXArchiveItem::FXArchiveItem(FXStream* s, const FXString& n) : FXDirItem2(n), position(0), stream(s) {
  mode = FXIO::OwnerFull;
}

// Measured first, then filled from the end: one allocation and each name
// copied once, whatever the depth.
FXString FXArchiveItem::path() const {
  // The root, having no parent, is left out. With folder docs holding file a.txt, length is 4 + 1
  // + 5 = 10; a.txt fills 5 to 9, the slash goes at 4 and docs at 0.
  FXint length = 0;
  for (const FXTreeItem2* item = this; item && item->getParent(); item = item->getParent()) {
    const FXDirItem2* dir = static_cast<const FXDirItem2*>(item);
    length += dir->getName().length() + (dir->isDirectory() ? 1 : 0);
  }
  FXString text;
  text.length(length);
  FXint end = length;
  for (const FXTreeItem2* item = this; item && item->getParent(); item = item->getParent()) {
    const FXDirItem2* dir = static_cast<const FXDirItem2*>(item);
    if (dir->isDirectory()) text[--end] = '/';
    end -= dir->getName().length();
    if (dir->getName().length() > 0) memcpy(&text[end], dir->getName().text(), dir->getName().length());
  }
  // A folder with an empty name would leave a leading slash.
  if (!text.empty() && text[0] == '/') text.erase(0, 1);
  return text;
}

bool FXArchiveItem::read(FXArchiveBuffer&, FXuint) {
  return false;
}

bool FXArchiveItem::write(FXArchiveBuffer&) {
  return false;
}

bool FXArchiveItem::extract(FXFile& file, FXuchar*, FXint) {
  FXArchiveBuffer buffer;
  if (!read(buffer, 0)) return false;
  return file.writeBlock(buffer.bytes(), buffer.length()) == buffer.length();
}

bool FXArchiveItem::extractAt(FXFile&, const ReadAt&, FXuchar*, FXint) {
  return false;
}

bool FXArchiveItem::writeFrom(FXFile& file, FXlong size, FXuchar*, FXint) {
  if (size < 0 || size >= INT_MAX) return false;
  FXuchar* block = nullptr;
  if (!fxmalloc(reinterpret_cast<void**>(&block), static_cast<unsigned long>(size) + 1)) return false;
  FXArchiveBuffer buffer;
  buffer.adopt(block, static_cast<FXint>(size), static_cast<FXint>(size) + 1);
  // On a short read this returns false, and the buffer, owning the block, frees it on return.
  if (file.readBlock(block, size) != size) return false;
  return write(buffer);
}

void FXArchiveItem::loadBlock(FXuchar* data, FXlong n) {
  // When the stream is an FXArchiveStream, the bytes come straight from the file instead of
  // through the stream's buffer.
  if (FXArchiveStream* file = dynamic_cast<FXArchiveStream*>(stream)) {
    file->readBlock(data, n);
  } else {
    stream->load(data, n);
  }
}

bool FXArchiveItem::packInto(FXFile&, FXlong, std::vector<FXuchar>&, FXuchar*, FXint) {
  return false;
}

bool FXArchiveItem::writePacked(const std::vector<FXuchar>&) {
  return false;
}
