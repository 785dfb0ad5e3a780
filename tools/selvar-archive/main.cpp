// selvar-archive: creates, extracts and lists installation packages with the
// installer's own archive classes.

#include "archive/ArchiveKind.h"
#include "archive/DeltaMaker.h"
#include "archive/DeltaStaging.h"
#include "archive/FXArchiveStream.h"
#include "archive/InstallTransaction.h"
#include "support/Log.h"
#include "support/PackageSignature.h"
#include "support/PackageSigner.h"
#include "support/Platform.h"
#include "support/TrustedComment.h"

#include <fox-1.6/fx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace FX;

namespace {

// Reading seeks to every entry: a small buffer keeps each seek cheap, while
// entries are copied in large pieces anyway. Writing never seeks back.
const FXuval loadBuffer = 16 * 1024;
const FXuval saveBuffer = 256 * 1024;

// Printed to stdout for --help or -h, and to stderr with status 2 when the arguments match no
// command.
const char usage[] =
    "Usage:\n"
    "  selvar-archive create ARCHIVE FOLDER [PATTERN [THREADS]]\n"
    "      Archive everything in FOLDER whose name matches PATTERN (default \"*\",\n"
    "      applied at every level). ARCHIVE is written as ZIP when its name ends\n"
    "      in \"zip\" or \"ZIP\", in the installer's own format otherwise. The\n"
    "      files of a ZIP archive are packed on THREADS threads (default: one per\n"
    "      processor, at most 8); the bytes written are the same for any count.\n"
    "  selvar-archive extract ARCHIVE FOLDER [THREADS]\n"
    "      Unpack ARCHIVE into FOLDER, which must exist. Entries that would land\n"
    "      outside FOLDER are refused. The files of a ZIP archive are unpacked on\n"
    "      THREADS threads (default: one per processor, at most 8).\n"
    "  selvar-archive list ARCHIVE\n"
    "      Print the stored path of every file entry, one per line.\n"
    "  selvar-archive delta OLD NEW DELTA PRODUCT FROM TO\n"
    "      Write the delta package DELTA that turns an installation of the package\n"
    "      OLD (version FROM of PRODUCT) into what the package NEW (version TO)\n"
    "      installs: unchanged files by their hash, changed ones as patches against\n"
    "      the old file (or whole when that is smaller), added ones whole, dropped\n"
    "      ones by name only. The manifest names PRODUCT, FROM and TO.\n"
    "  selvar-archive apply-delta FOLDER DELTA\n"
    "      Update the installation FOLDER with DELTA as the installer does: all or\n"
    "      nothing, after checking every installed file the delta relies on and\n"
    "      every file it builds. Files the new version drops stay in place.\n"
    "  selvar-archive sign SECRETKEY FILE PRODUCT VERSION [FROM]\n"
    "      Sign FILE into FILE.minisig with the minisign secret key SECRETKEY\n"
    "      (pre-hashed kind). The trusted comment says what FILE is:\n"
    "      \"selvar product=PRODUCT version=VERSION [from=FROM] file=NAME\", NAME being\n"
    "      FILE's own name, under which it is published; FROM for a delta. The\n"
    "      password of an encrypted key is read from SELVAR_SIGN_PASSWORD.\n"
    "  selvar-archive --help\n"
    "Exit status: 0 on success, 1 on failure, 2 on a usage error.\n";

// The archive classes report through the diagnostic log: point it at a private
// file and hand its text to the user when something fails.
class LogFile {
public:
  // Tries up to 100 names built from the process id and the attempt number in the temporary
  // folder, and keeps the first one created. If none can be created, the log is not redirected and
  // reasons() returns nothing.
  LogFile() {
    FXString folder = FXSystem::getTempDirectory();
    // Created exclusively, so an existing file of the same name is never taken over.
    for (FXint attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      FXString name = folder + PATHSEPSTRING + "selvar-archive-" + FXStringVal(fxgetpid()) + "-" + FXStringVal(attempt);
      FXFile file;
      if (file.open(name, FXIO::ReadWrite | FXIO::Create | FXIO::Exclusive, FXIO::OwnerReadWrite)) path_ = name;
    }
    if (!path_.empty()) setLogPath(path_);
  }
  // The log path is reset before the file is removed, so no later entry goes to the deleted file.
  ~LogFile() {
    setLogPath(FXString::null);
    if (!path_.empty()) FXFile::remove(path_);
  }
  // Entries without their time stamps.
  std::string reasons() const {
    std::string text;
    FXFile file;
    if (path_.empty() || !file.open(path_, FXIO::Reading)) return text;
    std::string all(static_cast<size_t>(file.size()), '\0');
    // An empty file skips the read, so &all[0] is never taken on an empty string. A short or
    // failed read trims the text to the bytes actually read.
    FXival got = all.empty() ? 0 : file.readBlock(&all[0], static_cast<FXival>(all.size()));
    all.resize(got > 0 ? static_cast<size_t>(got) : 0);
    for (size_t start = 0; start < all.size();) {
      size_t end = all.find('\n', start);
      end = end == std::string::npos ? all.size() : end + 1;
      std::string line = all.substr(start, end - start);
      // Keeps only the indented reason lines: "  x\n" (4 characters) is kept, while a bare "  \n"
      // and the stamped header lines are dropped.
      if (line.rfind("  ", 0) == 0 && line.size() > 3) text += line;
      start = end;
    }
    return text;
  }

private:
  FXString path_;
};

// Packages named "….ZIP" by hand are ZIP too.
const ZipSuffix zipSuffix = ZipSuffix::LowerOrUpperCase;

// Prints the message under the tool's name, then the reasons the archive classes logged, and
// returns exit status 1.
int failure(const LogFile& log, const std::string& message) {
  fprintf(stderr, "selvar-archive: %s\n", message.c_str());
  std::string reasons = log.reasons();
  if (!reasons.empty()) fputs(reasons.c_str(), stderr);
  return 1;
}

int create(const FXString& archivePath, const FXString& folder, const FXString& pattern, FXint threads) {
  LogFile log;
  // The folder is checked first, so a missing one fails before the archive file is created.
  if (!FXStat::isDirectory(folder)) return failure(log, std::string("not a folder: ") + folder.text());
  FXArchiveStream stream;
  if (!stream.open(archivePath, FXStreamSave, saveBuffer)) {
    return failure(log, std::string("cannot write ") + archivePath.text());
  }
  std::unique_ptr<FXArchive> archive = newArchiveFor(archivePath, zipSuffix);
  // The worker count is set whether or not open succeeded. 0, passed when THREADS is absent,
  // stands for the default the usage text describes.
  bool ok = archive->open(&stream);
  archive->setWorkers(threads);
  if (ok) {
    ok = archive->fromDir(folder, pattern);
    // The archive is closed only when it opened, and only then are the files added.
    archive->close();
  }
  // The archive is released before its stream is closed, and a failure in either step fails the
  // command.
  archive.reset();
  bool closed = stream.close();
  if (!ok || !closed) return failure(log, std::string("creating ") + archivePath.text() + " failed");
  return 0;
}

int extract(const FXString& archivePath, const FXString& folder, FXint threads) {
  LogFile log;
  if (!FXStat::isDirectory(folder)) return failure(log, std::string("not a folder: ") + folder.text());
  FXArchiveStream stream;
  if (!stream.open(archivePath, FXStreamLoad, loadBuffer)) {
    return failure(log, std::string("cannot read ") + archivePath.text());
  }
  std::unique_ptr<FXArchive> archive = newArchiveFor(archivePath, zipSuffix);
  // The archive's format is chosen by the path's suffix, as in create, and a stream that opens but
  // does not read as that format is refused here.
  if (!archive->open(&stream)) return failure(log, std::string("not a valid archive: ") + archivePath.text());
  archive->setWorkers(threads);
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
  // Walks the entry tree in order from the root's first child and prints the files only; folders
  // are skipped.
  for (FXTreeItem2* item = archive->getRoot()->getFirst(); item; item = item->nextInOrder()) {
    FXArchiveItem* entry = static_cast<FXArchiveItem*>(item);
    if (!entry->isDirectory()) printf("%s\n", entry->path().text());
  }
  // The flush result sets the status, so output that could not be written (a closed pipe, say)
  // ends with 1.
  return fflush(stdout) == 0 ? 0 : 1;
}

int delta(const FXString& oldPackage, const FXString& newPackage, const FXString& deltaPath,
          const DeltaMaker::Names& names) {
  LogFile log;
  DeltaMaker::Counts counts;
  // make fills counts, which are printed only after it succeeds.
  if (!DeltaMaker::make(oldPackage, newPackage, deltaPath, zipSuffix, names, &counts)) {
    return failure(log, std::string("making ") + deltaPath.text() + " failed");
  }
  printf("%d unchanged, %d patched, %d whole, %d dropped\n", counts.same, counts.patched, counts.whole,
         counts.dropped);
  return fflush(stdout) == 0 ? 0 : 1;
}

int applyDelta(const FXString& folder, const FXString& deltaPath) {
  LogFile log;
  if (!FXStat::isDirectory(folder)) return failure(log, std::string("not a folder: ") + folder.text());
  InstallTransaction transaction(DeltaStaging::open(deltaPath), folder);
  const InstallTransaction::Status status = transaction.run();
  // NotApplied means the delta does not match the installed files, and getDeltaResult gives the
  // reason. Every other status but Installed is reported as a plain failure.
  if (status == InstallTransaction::NotApplied) {
    return failure(log, std::string("the delta does not fit: ") + DeltaApply::reasonText(transaction.getDeltaResult()));
  }
  if (status != InstallTransaction::Installed) return failure(log, std::string("applying ") + deltaPath.text() + " failed");
  return 0;
}

// The vendor's signature, with what the file is in its trusted comment.
int sign(const FXString& keyFile, const FXString& file, const FXString& product, const FXString& version,
         const FXString& from) {
  LogFile log;
  TrustedComment says;
  says.product = product;
  says.version = version;
  says.from = from;
  says.file = FXPath::name(file);
  FXString reason;
  // The comment is formatted and parsed back. When parse rejects it, signing stops with parse's
  // reason before the key is read.
  if (!says.parse(says.format(), reason)) return failure(log, std::string("cannot sign: ") + reason.text());
  // The password never goes through the command line, where others may read it.
  const char* password = getenv("SELVAR_SIGN_PASSWORD");
  PackageSigner signer;
  // When the environment variable is unset, an empty password is tried. Any result not listed is
  // reported as a key of the wrong kind.
  switch (signer.loadKey(keyFile, password ? password : "")) {
    case PackageSigner::Done:
      break;
    case PackageSigner::PasswordNeeded:
      return failure(log, "the secret key is encrypted: give its password in SELVAR_SIGN_PASSWORD");
    case PackageSigner::PasswordWrong:
      return failure(log, "wrong password for the secret key (or the key is damaged)");
    case PackageSigner::NoScrypt:
      return failure(log, "this build cannot open an encrypted secret key: sign with the Linux build or minisign");
    case PackageSigner::KeyUnreadable:
      return failure(log, std::string("cannot read ") + keyFile.text());
    default:
      return failure(log, std::string("not a minisign secret key: ") + keyFile.text());
  }
  const FXString signature = file + PackageSignature::suffix;
  // The signature is written to FILE followed by the signature suffix, next to the signed file.
  if (signer.sign(file, says.format(), signature) != PackageSigner::Done) {
    return failure(log, std::string("signing ") + file.text() + " failed");
  }
  // The trusted comment is printed so that the caller can see what the signature states.
  printf("%s\n", ("trusted comment: " + says.format()).text());
  return fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the first argument is checked for the help flags; help goes to stdout with status 0.
  if (argc >= 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
    fputs(usage, stdout);
    return 0;
  }
  std::string command = argc >= 2 ? argv[1] : "";
  if (command == "create" && argc >= 4 && argc <= 6) {
    // atoi turns a non-number into 0, so "create a b * x" fails the range check and ends as a
    // usage error.
    FXint threads = argc == 6 ? atoi(argv[5]) : 0;
    // Without THREADS, threads stays 0 and create uses the default.
    if (argc < 6 || (threads >= 1 && threads <= FXArchive::maxWorkers)) {
      return create(argv[2], argv[3], argc >= 5 ? argv[4] : "*", threads);
    }
  }
  if (command == "extract" && (argc == 4 || argc == 5)) {
    FXint threads = argc == 5 ? atoi(argv[4]) : 0;
    // With 4 arguments, threads is 0 and fails the range, so the next line runs extract with the
    // default. With 5 and a count out of range, the call falls through to the usage error.
    if (threads >= 1 && threads <= FXArchive::maxWorkers) return extract(argv[2], argv[3], threads);
    if (argc == 4) return extract(argv[2], argv[3], 0);
  }
  if (command == "list" && argc == 3) return list(argv[2]);
  // PRODUCT, FROM and TO fill the Names the manifest will carry.
  if (command == "delta" && argc == 8) return delta(argv[2], argv[3], argv[4], {argv[5], argv[6], argv[7]});
  // FROM is optional and becomes an empty string when absent.
  if (command == "sign" && (argc == 6 || argc == 7)) return sign(argv[2], argv[3], argv[4], argv[5], argc == 7 ? argv[6] : "");
  if (command == "apply-delta" && argc == 4) return applyDelta(argv[2], argv[3]);
  // Reached for unknown commands and for known ones with a wrong argument count or thread count.
  fputs(usage, stderr);
  return 2;
}
