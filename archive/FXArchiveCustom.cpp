/*
 * Reads and writes the custom archive format on a stream. Open on a saving stream writes magic and
 * version at offset 0. On a loading stream it checks the magic, then walks the entry records,
 * adding each path to the tree with its mode, size and data offset and skipping over its data.
 * Close on a saving stream appends the end marker after whatever the items wrote.
 */
#include "archive/FXArchiveCustom.h"

#include "support/Log.h"

using namespace FX;

namespace {

const FXuint fileMode = FXIO::File | FXIO::OwnerReadWrite;

bool openFailed() {
  logMessage("FXArchiveCustom::open : open failed\n");
  return false;
}

}  // namespace

FXArchiveCustom::FXArchiveCustom() : version(0) {}

FXArchiveCustom::~FXArchiveCustom() {
  close();
}

FXArchiveItem* FXArchiveCustom::newItem(const FXString& name) {
  return new FXArchiveCustomItem(stream, name);
}

bool FXArchiveCustom::open(FXStream* s) {
  FXArchive::open(s);
  if (!stream || stream->direction() == FXStreamDead) return openFailed();
  if (stream->direction() == FXStreamSave) {
    stream->position(0);
    FXuint m = magic;
    version = currentVersion;
    *stream << m << version;
    return stream->status() == FXStreamOK ? true : openFailed();
  }
  stream->position(0);
  FXuint m = 0;
  *stream >> m >> version;
  // A wrong magic returns false without a log message, unlike the other failures.
  if (m != magic) return false;
  FXuint tag = 0;
  *stream >> tag;
  FXString path;
  // Each record is a tag, mode, reserved, two sizes, reserved, path length and path, followed by
  // datasize bytes; the tag is compared only to endMarker, never to entryTag.
  while (tag != endMarker) {
    if (stream->status() != FXStreamOK) return openFailed();
    FXushort storedmode = 0, reserved16 = 0, pathlength = 0;
    FXuint datasize = 0, datasize2 = 0, reserved32 = 0;
    *stream >> storedmode >> reserved16 >> datasize >> datasize2 >> reserved32 >> pathlength;
    path.length(pathlength);
    if (pathlength) stream->load(&path[0], pathlength);
    if (stream->status() != FXStreamOK) return openFailed();
    if (isFolderPath(path) && datasize != 0) {
      // No item can hold the bytes of a folder: refuse rather than lose them.
      logMessage("FXArchiveCustom::open : folder entry with data '" + path + "'\n");
      return false;
    }
    if (!admitName(path)) return false;
    FXArchiveItem* item = addPath(path, fileMode);
    if (item) {
      // An entry that carries data is a file, whatever folder bit its mode has.
      if (datasize != 0 && (storedmode & FXIO::Directory)) storedmode = (storedmode & ~FXIO::Directory) | FXIO::File;
      item->setMode(storedmode);
      item->setSize(datasize);
      item->setPosition(stream->position());
    }
    // Skipping the data lands on the next record's tag, whether or not addPath returned an item.
    stream->position(datasize, FXFromCurrent);
    *stream >> tag;
  }
  return stream->status() == FXStreamOK ? true : openFailed();
}

bool FXArchiveCustom::close() {
  if (stream && stream->direction() == FXStreamSave) {
    stream->position(0, FXFromEnd);
    FXuint marker = endMarker;
    *stream << marker;
    // Finished once: a later close, such as the destructor's, adds nothing.
    stream = nullptr;
  }
  return true;
}
