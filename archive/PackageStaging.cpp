/*
 * Stages a package. read() loads the package's entries in the format its first bytes show, then
 * measures the disk space, unpacked bytes and file count they take. write() extracts the archive
 * that read() loaded into the staging folder. While it does, write() reports the bytes written and
 * gives up when stop is set. write() uses the archive set by read(), so it must follow a read()
 * that returned Installed.
 */
#include "archive/PackageStaging.h"

#include "support/Log.h"

#include <utility>

using namespace FX;

namespace {

// Disk space, unpacked bytes and file count of the entries below dir.
void measure(const FXArchiveItem* dir, InstallStaging::Size& size) {
  // Each folder counts one block of space. Each file counts the blocks for its unpacked size. For
  // example, a folder holding one 1-byte file adds blockSize plus blocksFor(1) to space, 1 to
  // bytes and 1 to files.
  for (FXTreeItem2* child = dir->getFirst(); child; child = child->getNext()) {
    const FXArchiveItem* entry = static_cast<const FXArchiveItem*>(child);
    if (entry->isDirectory()) {
      size.space += InstallStaging::blockSize;
      measure(entry, size);
    } else {
      size.space += InstallStaging::blocksFor(entry->unpackedSize());
      size.bytes += entry->unpackedSize();
      ++size.files;
    }
  }
}

}  // namespace

PackageStaging::PackageStaging(OpenedPackage opened) : package(std::move(opened)) {}

PackageStaging::~PackageStaging() {}

std::unique_ptr<InstallStaging> PackageStaging::open(const FXString& path) {
  return std::unique_ptr<InstallStaging>(new PackageStaging(OpenedPackage::open(path)));
}

InstallTransaction::Status PackageStaging::read(const FXString&, const std::atomic<bool>&, Size& size,
                                                  InstallTransaction::Faults& faults) {
  const FXString& name = package.getName();
  if (!package.isOpen()) {
    logMessage("InstallTransaction::run : can't open '" + name + "'\n");
    return InstallTransaction::BadFormat;
  }
  // A null archive means there is no reader for the kind found, and the run ends as BadFormat.
  archive = newArchiveOf(package.getKind());
  if (!archive) {
    logMessage("InstallTransaction::run : '" + name +
               "' is neither a ZIP archive nor one of the installer's own format (by its first bytes)\n");
    return InstallTransaction::BadFormat;
  }
  package.read(stream, 8192);
  if (!archive->open(&stream)) {
    logMessage("InstallTransaction::run : can't read '" + name + "'\n");
    faults.name = archive->getNameFault();
    // A name that passes a cap gives NameRefused, with the cap kept in faults.name. Any other read
    // failure gives BadFormat.
    return faults.name == FXArchive::NameFine ? InstallTransaction::BadFormat : InstallTransaction::NameRefused;
  }
  measure(archive->getRoot(), size);
  return InstallTransaction::Installed;
}

InstallTransaction::Status PackageStaging::write(const FXString&, const FXString& staging,
                                                   const std::function<void(FXlong)>& written,
                                                   const std::atomic<bool>& stop, InstallTransaction::Faults&) {
  archive->setWritten(written);
  archive->setStop(&stop);
  if (archive->toDir(staging)) return InstallTransaction::Installed;
  // A failure because the disk was full is told apart, as NoSpaceLeft, from other write failures.
  return archive->diskWasFull() ? InstallTransaction::NoSpaceLeft : InstallTransaction::NotExtracted;
}
