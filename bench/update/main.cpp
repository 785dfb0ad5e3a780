// One timed update of an installation folder, for bench/update.sh.
//
//   bench_update staged|direct|delta PACKAGE FOLDER
//
// staged: the installer's way, InstallTransaction (staging beside the
// folder, moves with a backup, clean-up). direct: every entry written
// straight over the installed files with toDir, as before. delta: the
// installer's way with a delta package (bench/delta.sh). Prints the
// seconds taken (staged: its three phases on standard error); exits 1 when
// the update failed.

#include <cstdio>
#include <cstring>
#include <memory>

#include "archive/ArchiveKind.h"
#include "archive/DeltaStaging.h"
#include "archive/FXArchiveStream.h"
#include "archive/InstallTransaction.h"
#include "archive/PackageStaging.h"
#include "support/Platform.h"

using namespace FX;

namespace {

// Notes when the extraction and the moves end, for the split on standard error.
class TimedTransaction : public InstallTransaction {
public:
  using InstallTransaction::InstallTransaction;
  FXlong staged = 0;
  FXlong committed = 0;

protected:
  void reached(Step step, FXint) override {
    if (step == Staged) staged = FXThread::time();
    if (step == Committed) committed = FXThread::time();
  }
};

double seconds(FXlong nanoseconds) {
  return static_cast<double>(nanoseconds) / 1e9;
}

bool direct(const FXString& package, const FXString& folder) {
  FXArchiveStream stream;
  stream.open(package, FXStreamLoad, 8192);
  std::unique_ptr<FXArchive> archive = newArchiveFor(package, ZipSuffix::LowerCase);
  return archive->open(&stream) && archive->toDir(folder);
}

}  // namespace

int main(int argc, char** argv) {
  const bool viaDelta = argc == 4 && strcmp(argv[1], "delta") == 0;
  if (argc != 4 || (strcmp(argv[1], "staged") != 0 && strcmp(argv[1], "direct") != 0 && !viaDelta)) {
    fprintf(stderr, "usage: %s staged|direct|delta PACKAGE FOLDER\n", argv[0]);
    return 2;
  }
  FXlong start = FXThread::time();
  bool ok;
  if (strcmp(argv[1], "direct") != 0) {
    TimedTransaction transaction(viaDelta ? DeltaStaging::open(argv[2]) : PackageStaging::open(argv[2]), argv[3]);
    ok = transaction.run() == InstallTransaction::Installed;
    FXlong end = FXThread::time();
    if (ok) {
      fprintf(stderr, "extraction %.3f s, moves %.3f s, clean-up %.3f s\n", seconds(transaction.staged - start),
              seconds(transaction.committed - transaction.staged), seconds(end - transaction.committed));
    }
  } else {
    ok = direct(argv[2], argv[3]);
  }
  FXlong elapsed = FXThread::time() - start;
  if (!ok) {
    fprintf(stderr, "update failed\n");
    return 1;
  }
  printf("%.6f\n", seconds(elapsed));
  return 0;
}
