#include "archive/PackageStaging.h"

#include "support/Log.h"

#include <utility>

using namespace FX;

namespace {

// Disk space, unpacked bytes and file count of the entries below dir.
void measure(const FXArchiveItem* dir, InstallStaging::Size& size) {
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

FXInstallTransaction::Status PackageStaging::read(const FXString&, const std::atomic<bool>&, Size& size,
                                                  FXInstallTransaction::Faults& faults) {
  const FXString& name = package.getName();
  if (!package.isOpen()) {
    logMessage("FXInstallTransaction::run : can't open '" + name + "'\n");
    return FXInstallTransaction::BadFormat;
  }
  archive = newArchiveOf(package.getKind());
  if (!archive) {
    logMessage("FXInstallTransaction::run : '" + name +
               "' is neither a ZIP archive nor one of the installer's own format (by its first bytes)\n");
    return FXInstallTransaction::BadFormat;
  }
  package.read(stream, 8192);
  if (!archive->open(&stream)) {
    logMessage("FXInstallTransaction::run : can't read '" + name + "'\n");
    faults.name = archive->getNameFault();
    return faults.name == FXArchive::NameFine ? FXInstallTransaction::BadFormat : FXInstallTransaction::NameRefused;
  }
  measure(archive->getRoot(), size);
  return FXInstallTransaction::Installed;
}

FXInstallTransaction::Status PackageStaging::write(const FXString&, const FXString& staging,
                                                   const std::function<void(FXlong)>& written,
                                                   const std::atomic<bool>& stop, FXInstallTransaction::Faults&) {
  archive->setWritten(written);
  archive->setStop(&stop);
  if (archive->toDir(staging)) return FXInstallTransaction::Installed;
  return archive->diskWasFull() ? FXInstallTransaction::NoSpaceLeft : FXInstallTransaction::NotExtracted;
}
