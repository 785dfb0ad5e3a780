// Runs one InstallTransaction in a process of its own, so that a test can
// kill it at a chosen point, or recovers a folder as the next start would.
//
//   transaction_runner run PACKAGE FOLDER STEP COUNT READY [FAIL [MARKER]]
//       When the transaction reaches STEP (its number) for the COUNTth time,
//       creates the file READY and waits to be killed. With FAIL, the staged file of
//       move FAIL is deleted when the moves begin, so that move fails and a
//       rollback follows. With MARKER, the run leaves that marker file. A
//       PACKAGE named "….delta" is a delta package the run stages from.
//   transaction_runner recover FOLDER
//
// Prints the outcome's number; exits 0.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/DeltaStaging.h"
#include "archive/InstallTransaction.h"
#include "archive/PackageStaging.h"
#include "support/Paths.h"
#include "support/Platform.h"

using namespace FX;

namespace {

class PausingTransaction : public InstallTransaction {
public:
  PausingTransaction(const FXString& package, const FXString& folder, int step, int count, const FXString& ready,
                     int fail)
      : InstallTransaction(package.right(6) == ".delta" ? DeltaStaging::open(package) : PackageStaging::open(package),
                             folder),
        step(step), count(count), ready(ready), fail(fail) {}

protected:
  void reached(Step s, FXint) override {
    if (s == Staged && fail >= 0) {
      std::vector<InstallJournal::Move> moves;
      InstallJournal journal(getFolder());
      journal.readMoves(moves);
      for (size_t m = static_cast<size_t>(fail); m < moves.size(); ++m) {
        if (moves[m].kind == InstallJournal::NewFolder) continue;
        FXFile::remove(journal.stagingFolder() + moves[m].path);
        break;
      }
    }
    if (s != step || ++seen != count) return;
    FXFile::create(ready);
    for (;;) sleepMs(1000);
  }

private:
  int step, count;
  int seen = 0;
  FXString ready;
  int fail;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && FXString(argv[1]) == "recover") {
    printf("%d\n", static_cast<int>(InstallTransaction::recover(argv[2])));
    return 0;
  }
  if (argc >= 7 && argc <= 9 && FXString(argv[1]) == "run") {
    PausingTransaction transaction(argv[2], argv[3], atoi(argv[4]), atoi(argv[5]), argv[6],
                                   argc >= 8 ? atoi(argv[7]) : -1);
    if (argc == 9) transaction.setMarker(argv[8]);
    printf("%d\n", static_cast<int>(transaction.run()));
    return 0;
  }
  fprintf(stderr, "usage: %s run PACKAGE FOLDER STEP COUNT READY [FAIL [MARKER]] | recover FOLDER\n", argv[0]);
  return 2;
}
