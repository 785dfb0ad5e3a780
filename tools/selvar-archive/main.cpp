// selvar-archive: creates, extracts and lists installation packages with the
// installer's own archive classes.

#include "archive/ArchiveKind.h"
#include "archive/FXArchiveStream.h"
#include "support/Log.h"

#include <fox-1.6/fx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

using namespace FX;

namespace {

// Reading seeks to every entry: a small buffer keeps each seek cheap, while
// entries are copied in large pieces anyway. Writing never seeks back.
const FXuval loadBuffer = 16 * 1024;
const FXuval saveBuffer = 256 * 1024;

const char usage[] =
    "Usage:\n"
    "  selvar-archive create ARCHIVE FOLDER [PATTERN]\n"
    "      Archive everything in FOLDER whose name matches PATTERN (default \"*\",\n"
    "      applied at every level). ARCHIVE is written as ZIP when its name ends\n"
    "      in \"zip\", in the installer's own format otherwise.\n"
    "  selvar-archive extract ARCHIVE FOLDER\n"
    "      Unpack ARCHIVE into FOLDER, which must exist. Entries that would land\n"
    "      outside FOLDER are refused.\n"
    "  selvar-archive list ARCHIVE\n"
    "      Print the stored path of every file entry, one per line.\n"
    "  selvar-archive --help\n"
    "Exit status: 0 on success, 1 on failure, 2 on a usage error.\n";

// The archive classes report through the diagnostic log: point it at a private
// file and hand its text to the user when something fails.
class LogFile {
public:
  LogFile() {
    char name[] = "/tmp/selvar-archive-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) {
      ::close(fd);
      path_ = name;
      setLogPath(path_.c_str());
    }
  }
  ~LogFile() {
    setLogPath(FXString::null);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  // Entries without their time stamps.
  std::string reasons() const {
    std::string text, line;
    FILE* f = path_.empty() ? nullptr : fopen(path_.c_str(), "r");
    if (!f) return text;
    char buf[4096];
    while (fgets(buf, sizeof(buf), f)) {
      line = buf;
      if (line.rfind("  ", 0) == 0 && line.size() > 3) text += line;
    }
    fclose(f);
    return text;
  }

private:
  std::string path_;
};

// Packages named "….ZIP" by hand are ZIP too.
const ZipSuffix zipSuffix = ZipSuffix::LowerOrUpperCase;

int failure(const LogFile& log, const std::string& message) {
  fprintf(stderr, "selvar-archive: %s\n", message.c_str());
  std::string reasons = log.reasons();
  if (!reasons.empty()) fputs(reasons.c_str(), stderr);
  return 1;
}

int create(const FXString& archivePath, const FXString& folder, const FXString& pattern) {
  LogFile log;
  if (!FXStat::isDirectory(folder)) return failure(log, std::string("not a folder: ") + folder.text());
  FXArchiveStream stream;
  if (!stream.open(archivePath, FXStreamSave, saveBuffer)) {
    return failure(log, std::string("cannot write ") + archivePath.text());
  }
  std::unique_ptr<FXArchive> archive = newArchiveFor(archivePath, zipSuffix);
  bool ok = archive->open(&stream);
  if (ok) {
    ok = archive->fromDir(folder, pattern);
    archive->close();
  }
  archive.reset();
  bool closed = stream.close();
  if (!ok || !closed) return failure(log, std::string("creating ") + archivePath.text() + " failed");
  return 0;
}

int extract(const FXString& archivePath, const FXString& folder) {
  LogFile log;
  if (!FXStat::isDirectory(folder)) return failure(log, std::string("not a folder: ") + folder.text());
  FXArchiveStream stream;
  if (!stream.open(archivePath, FXStreamLoad, loadBuffer)) {
    return failure(log, std::string("cannot read ") + archivePath.text());
  }
  std::unique_ptr<FXArchive> archive = newArchiveFor(archivePath, zipSuffix);
  if (!archive->open(&stream)) return failure(log, std::string("not a valid archive: ") + archivePath.text());
  if (!archive->toDir(folder)) return failure(log, std::string("extracting ") + archivePath.text() + " failed");
  return 0;
}

int list(const FXString& archivePath) {
  LogFile log;
  FXArchiveStream stream;
  if (!stream.open(archivePath, FXStreamLoad, loadBuffer)) {
    return failure(log, std::string("cannot read ") + archivePath.text());
  }
  std::unique_ptr<FXArchive> archive = newArchiveFor(archivePath, zipSuffix);
  if (!archive->open(&stream)) return failure(log, std::string("not a valid archive: ") + archivePath.text());
  for (FXTreeItem2* item = archive->getRoot()->getFirst(); item; item = item->nextInOrder()) {
    FXArchiveItem* entry = static_cast<FXArchiveItem*>(item);
    if (!entry->isDirectory()) printf("%s\n", entry->path().text());
  }
  return fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
    fputs(usage, stdout);
    return 0;
  }
  std::string command = argc >= 2 ? argv[1] : "";
  if (command == "create" && (argc == 4 || argc == 5)) return create(argv[2], argv[3], argc == 5 ? argv[4] : "*");
  if (command == "extract" && argc == 4) return extract(argv[2], argv[3]);
  if (command == "list" && argc == 3) return list(argv[2]);
  fputs(usage, stderr);
  return 2;
}
