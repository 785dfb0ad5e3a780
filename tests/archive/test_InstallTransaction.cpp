/*
 * Tests the installer's update path end to end. InstallJournal records a phase line by line and a
 * list of moves in a work folder hidden in the installation, and InstallTransaction stages a
 * package, moves each file in, then commits or rolls back. The fixtures build an older
 * installation and a newer source tree, pack the source with FXArchiveZip into the installation
 * folder, and compare content hashes of the folder before and after a run. Further groups refuse
 * bad packages, make a move fail half-way, kill a runner process at a chosen step before starting
 * a recovery, plant hostile journals and work folders, and race folder walks against folders
 * swapped for links through a hook.
 */
#include "ArchiveTestUtil.h"
#include "TransactionTestUtil.h"
#include "ZipWriter.h"
#include "archive/FXArchiveZip.h"
#include "archive/FXUncompress.h"
#include "archive/InstallTransaction.h"
#include "common/Wait.h"
#include "support/OwnNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>

using namespace FX;
using namespace archivetest;
using namespace transactiontest;
namespace fs = std::filesystem;

namespace {

// ---- the journal ----

struct WorkCase {
  // The installation folder as passed to InstallJournal, with or without a trailing separator.
  const char* folder;
  // The work folder text expected back, always ending in .selvar/update/ with forward slashes.
  const char* work;
};

// Prints the folder in quotes so that a failing case names its input in gtest's output.
std::ostream& operator<<(std::ostream& os, const WorkCase& c) {
  return os << "'" << c.folder << "'";
}

class WorkFolder : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WorkFolder, IsHiddenInsideTheInstallation) {
  // workFolder comes from the folder text alone: a trailing '/' is added when missing and
  // backslashes become '/', so 'c:\selvar_vendara\' gives 'c:/selvar_vendara/.selvar/update/'.
  EXPECT_EQ(std::string(GetParam().work), InstallJournal(GetParam().folder).workFolder().text());
}

INSTANTIATE_TEST_SUITE_P(Folders, WorkFolder, ::testing::Values(
    WorkCase{"/x/boutique/", "/x/boutique/.selvar/update/"},
    WorkCase{"/x/boutique", "/x/boutique/.selvar/update/"},
    WorkCase{"c:\\selvar_vendara\\", "c:/selvar_vendara/.selvar/update/"},
    WorkCase{"/", "/.selvar/update/"},
    WorkCase{"c:/", "c:/.selvar/update/"}));

class Journal : public ::testing::Test {
protected:
  TempDir dir;
  // Built before SetUp creates the folder, so the constructor must not need the folder to exist.
  InstallJournal journal{dir.file("boutique").c_str()};

  void SetUp() override { fs::create_directories(dir.file("boutique")); }

  // Fails the test when readPhase reports an error; p starts at None, so a read that sets nothing
  // gives None.
  InstallJournal::Phase phase() {
    InstallJournal::Phase p = InstallJournal::None;
    EXPECT_TRUE(journal.readPhase(p));
    return p;
  }
};

TEST_F(Journal, ThePhaseIsTheLastCompleteLine) {
  // With no journal yet the phase reads as None, and readPhase still succeeds.
  EXPECT_EQ(InstallJournal::None, phase());
  ASSERT_TRUE(journal.setPhase(InstallJournal::Staging));
  ASSERT_TRUE(journal.setPhase(InstallJournal::Moving));
  EXPECT_EQ(InstallJournal::Moving, phase());
  std::string text = readFile(journal.journalFile().text());
  // A header line, then one line for each setPhase, in order.
  EXPECT_EQ("selvar installer journal 1\nstaging\nmoving\n", text);

  writeFile(journal.journalFile().text(), text + "committ");  // cut short by a crash
  // The unfinished 'committ' line is ignored, so the phase stays at the last complete line,
  // moving.
  EXPECT_EQ(InstallJournal::Moving, phase());
  writeFile(journal.journalFile().text(), "selvar installer jour");
  // A header cut short reads as Staging rather than None.
  EXPECT_EQ(InstallJournal::Staging, phase());
  ASSERT_TRUE(journal.removeJournal());
  EXPECT_EQ(InstallJournal::None, phase());
  // Removing a journal that is already gone still succeeds, so removal can be repeated.
  EXPECT_TRUE(journal.removeJournal());
}

TEST_F(Journal, MovesComeBackAsWrittenWhateverTheirNames) {
  // The moves file lives in the work folder, which has to exist first.
  ASSERT_TRUE(journal.createWork());
  // Paths with non-ASCII letters, a ':' and a newline, one that starts like a length prefix, and
  // one that is just 'E', the end marker; the length-prefixed format must carry all of them
  // unchanged.
  std::vector<InstallJournal::Move> moves = {
      {InstallJournal::NewFolder, "données"},
      {InstallJournal::NewFile, "données/a:b\nc"},
      {InstallJournal::Replacing, "12:x"},
      {InstallJournal::NewFile, "E"},
  };
  ASSERT_TRUE(journal.writeMoves(moves));
  std::vector<InstallJournal::Move> back;
  ASSERT_TRUE(journal.readMoves(back));
  ASSERT_EQ(moves.size(), back.size());
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].kind, back[i].kind);
    EXPECT_EQ(std::string(moves[i].path.text()), back[i].path.text());
  }
  // A list cut short is refused rather than read in part.
  std::string file = journal.workFolder().text() + std::string("moves");
  std::string whole = readFile(file);
  // Dropping the last byte takes off the closing 'E', so the list no longer ends as written.
  writeFile(file, whole.substr(0, whole.size() - 1));
  EXPECT_FALSE(journal.readMoves(back));
  EXPECT_TRUE(journal.removeWork());
  // removeWork deletes the whole work folder, the moves file with it.
  EXPECT_FALSE(fs::exists(journal.workFolder().text()));
}

// ---- the transaction ----

// An installation folder, an older installation in it, and a package of the
// next version: files replaced, files added in old and new folders, files
// the package leaves alone, empty files, and files with their own modes.
class Transaction : public ::testing::Test {
protected:
  TempDir dir;
  std::string folder = dir.file("boutique");
  std::string source = dir.file("source");
  std::string package = folder + "/paquet.zip";
  LogCapture log{dir};
  // Size of the fixture; Killed raises both to 20 before SetUp uses them.
  int folders = 6;
  int perFolder = 8;

  void SetUp() override {
    // In each module folder: perFolder older files, a newer version of every even-numbered one,
    // and an ajout.dat that only the package has; with 6 folders of 8 that is 48 old files, 24
    // replaced and 6 added.
    for (int d = 0; d < folders; ++d) {
      for (int f = 0; f < perFolder; ++f) {
        std::string name = "module" + std::to_string(d) + "/fichier" + std::to_string(f) + ".txt";
        writeFile(folder + "/" + name, "ancien " + makeBytes(100 + 37 * f, d * 100 + f, f % 3 == 0));
        if (f % 2 == 0) writeFile(source + "/" + name, "nouveau " + makeBytes(200 + 53 * f, d * 77 + f, f % 4 == 0));
      }
      writeFile(source + "/module" + std::to_string(d) + "/ajout.dat", makeBytes(5000, d, true));
    }
    writeFile(folder + "/selvar", "ancien programme");
    // Modes are set on installed files because hashTree records modes too (see FileState below).
    fs::permissions(folder + "/selvar", fs::perms::owner_all | fs::perms::group_read);
    writeFile(folder + "/config.ini", "réglages du magasin");
    fs::permissions(folder + "/config.ini", fs::perms::owner_read | fs::perms::owner_write);
    writeFile(source + "/selvar", "nouveau programme");
    writeFile(source + "/config.ini", "réglages par défaut");
    // An empty file, and a file under two folders that do not exist yet, so staging must create
    // folders.
    writeFile(source + "/vide", "");
    writeFile(source + "/nouveau/dossier/profond.txt", makeBytes(70000, 9, false));
  }

  // The package as the installer finds it: downloaded into the installation folder.
  void pack() { ASSERT_TRUE(packFolder<FXArchiveZip>(source, package)); }

  // What extracting the package straight over a copy of the installation leaves.
  Tree directExtraction() {
    // The copy lies beside the installation, out of the way of the update under test.
    std::string copy = dir.file("direct");
    fs::copy(folder, copy, fs::copy_options::recursive);
    // Plain extraction over the old files is the reference: same names replaced, other files left,
    // new ones added.
    EXPECT_TRUE(unpackInto<FXArchiveZip>(package, copy));
    return hashTree(copy);
  }

  // The installer's own work, where it keeps it and where installers before the state folder kept it.
  bool leftovers() {
    // Any of the four, in the current layout or the older one, counts as something left behind.
    return fs::exists(folder + "/.selvar/update") || fs::exists(folder + "/.selvar/journal") ||
           fs::exists(folder + "/.selvar-update") || fs::exists(folder + "/installer_journal");
  }

  int countFiles(const std::string& root) {
    int n = 0;
    // Only regular files add one; folders are not counted.
    for (auto& entry : fs::recursive_directory_iterator(root)) n += entry.is_regular_file();
    return n;
  }
};

// Records the progress at each step of a transaction.
class WatchedTransaction : public InstallTransaction {
public:
  using InstallTransaction::InstallTransaction;
  // Optional callback, run after the step is recorded and given the step's index.
  std::function<void(Step, FXint)> onStep;
  // Each step with the transaction's done counter at that moment, in the order the steps came.
  std::vector<std::pair<Step, FXlong>> steps;

protected:
  // Called by the transaction at each step; getDone is read here so the recorded progress is the
  // one current when the step was reached.
  void reached(Step step, FXint index) override {
    steps.emplace_back(step, getDone());
    if (onStep) onStep(step, index);
  }
};

TEST_F(Transaction, AnUpdateLeavesWhatADirectExtractionLeaves) {
  pack();
  Tree expected = directExtraction();
  ASSERT_NE(hashTree(folder), expected);
  InstallTransaction transaction(package.c_str(), folder.c_str());
  EXPECT_EQ(InstallTransaction::Installed, transaction.run());
  EXPECT_EQ(expected, hashTree(folder));
  // After a successful run neither the work folder nor the journal is left.
  EXPECT_FALSE(leftovers());
  EXPECT_GT(transaction.getTotal(), 0);
  // Progress ends exactly at its total.
  EXPECT_EQ(transaction.getTotal(), transaction.getDone());
}

// The folder is taken as the user names it: only what lies below it is never followed.
TEST_F(Transaction, AnInstallationNamedThroughALinkIsUpdated) {
  pack();
  Tree expected = directExtraction();
  const std::string named = dir.file("raccourci");
  // The installation is named through a symlink to it; the run has to follow this one link.
  fs::create_directory_symlink(folder, named);
  InstallTransaction transaction((named + "/paquet.zip").c_str(), named.c_str());
  EXPECT_EQ(InstallTransaction::Installed, transaction.run());
  EXPECT_EQ(expected, hashTree(folder));
  EXPECT_FALSE(leftovers());
  // removeTree is given a path through the named link and still deletes module0 in the real
  // folder.
  EXPECT_EQ(InstallJournal::Removed, InstallJournal::removeTree((named + "/module0").c_str()));
  EXPECT_FALSE(fs::exists(folder + "/module0"));
}

TEST_F(Transaction, AFreshInstallationFillsTheEmptyFolder) {
  pack();
  std::string fresh = dir.file("neuf");
  fs::create_directories(fresh);
  // The fresh folder holds only the package.
  fs::copy_file(package, fresh + "/paquet.zip");
  std::string direct = dir.file("direct");
  fs::create_directories(direct);
  // The reference folder keeps a copy of the package too, since the comparison expects the run to
  // leave paquet.zip where it was.
  fs::copy_file(package, direct + "/paquet.zip");
  ASSERT_TRUE(unpackInto<FXArchiveZip>(package, direct));
  InstallTransaction transaction((fresh + "/paquet.zip").c_str(), fresh.c_str());
  EXPECT_EQ(InstallTransaction::Installed, transaction.run());
  EXPECT_EQ(hashTree(direct), hashTree(fresh));
  // Not even an empty state folder remains after a fresh installation.
  EXPECT_FALSE(fs::exists(fresh + "/.selvar"));
}

TEST_F(Transaction, ProgressCoversTheExtractionThenEachMove) {
  pack();
  WatchedTransaction transaction(package.c_str(), folder.c_str());
  ASSERT_EQ(InstallTransaction::Installed, transaction.run());
  // The staged bytes are the summed sizes of the source's regular files.
  FXlong unpacked = 0;
  for (auto& entry : fs::recursive_directory_iterator(source)) {
    if (entry.is_regular_file()) unpacked += static_cast<FXlong>(entry.file_size());
  }
  const FXlong moves = countFiles(source);
  // The total is every unpacked byte plus moveWeight for each file to move: with 10,000 bytes and
  // 40 files it is 10,000 + 40 × moveWeight.
  EXPECT_EQ(unpacked + moves * InstallTransaction::moveWeight, transaction.getTotal());
  FXlong last = 0;
  int fileMoves = 0;
  // Progress never goes backward; at Staged it has counted exactly the unpacked bytes.
  for (auto& [step, done] : transaction.steps) {
    EXPECT_GE(done, last);
    if (step == InstallTransaction::Staged) {
      EXPECT_EQ(unpacked, done);
    }
    // MovedIn steps that leave done unchanged are folders made on the way; every other one adds
    // exactly moveWeight.
    if (step == InstallTransaction::MovedIn && done != last) {
      EXPECT_EQ(InstallTransaction::moveWeight, done - last);
      ++fileMoves;
    }
    last = done;
  }
  EXPECT_EQ(moves, fileMoves);  // the folders made on the way count for nothing
}

// ---- failures that change nothing ----

struct Refusal {
  // Case name, which also picks how the package is built below.
  const char* name;
  // The status run() must return.
  InstallTransaction::Status status;
  const char* error;  // FXUncompress's text, or its beginning
};

std::ostream& operator<<(std::ostream& os, const Refusal& r) {
  return os << r.name;
}

class Refused : public Transaction, public ::testing::WithParamInterface<Refusal> {
protected:
  // Hand-made package from the new version's files, in a fixed order.
  void packByHand(const std::function<void(std::vector<ZipEntry>&)>& change) {
    // Every regular file of the source, by its path relative to the source, with its bytes.
    std::vector<ZipEntry> entries;
    for (auto& entry : fs::recursive_directory_iterator(source)) {
      if (entry.is_regular_file()) {
        entries.emplace_back(fs::relative(entry.path(), source).string(), readFile(entry.path().string()));
      }
    }
    // Sorted by name so that the entries, and whatever change appends after them, come in a known
    // order.
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    change(entries);
    // makeZip's bytes replace any earlier package at the same path.
    writeFile(package, makeZip(entries));
  }
};

TEST_P(Refused, LeavesEveryInstalledFileAsItWas) {
  const Refusal& r = GetParam();
  const std::string name = r.name;
  // The case name picks how the package is made broken.
  if (name == "corrupt last entry") {
    packByHand([](std::vector<ZipEntry>& entries) {
      entries.emplace_back("zz/dernier.txt", "contenu abîmé");
      // A stored CRC set by hand, not matching the content; the entry comes last, so every other
      // entry is already extracted when it fails.
      entries.back().crc = 0x12345678;
    });
  } else if (name == "cut package") {
    pack();
    // Cutting off the tail, where a ZIP keeps its central directory, leaves a file that cannot be
    // read as a ZIP.
    fs::resize_file(package, fs::file_size(package) - 30);
  } else if (name == "disk too small") {
    const uintmax_t free = fs::space(folder).available;
    const uintmax_t declared = 0xFFFFFF00u;
    // Enough entries for their declared sizes to pass the free space: with free at 10.5 ×
    // declared, count is 12 and the package claims 12 × declared.
    const uintmax_t count = free / declared + 2;
    if (count > 60000) GTEST_SKIP() << "the disk is too large for a ZIP to claim more";
    packByHand([&](std::vector<ZipEntry>& entries) {
      for (uintmax_t i = 0; i < count; ++i) {
        entries.emplace_back("gros/" + std::to_string(i), "x");
        // Only the declared uncompressed size is large; each entry's data is one byte.
        entries.back().uncompressed = static_cast<uint32_t>(declared);
      }
    });
  } else if (name == "journal name in capitals") {
    // The older journal's file name in capitals, refused all the same.
    packByHand([](std::vector<ZipEntry>& entries) { entries.emplace_back("INSTALLER_JOURNAL", "moving\n"); });
  } else if (name == "work folder name in the package") {
    // Likewise the older work folder's name in mixed case, with a file inside it.
    packByHand([](std::vector<ZipEntry>& entries) { entries.emplace_back(".Selvar-Update/moves", "E"); });
  } else if (name == "NUL byte in a name") {
    // The length 9 keeps the NUL inside the name.
    packByHand([](std::vector<ZipEntry>& entries) { entries.emplace_back(std::string("zz/a\0.txt", 9), "x"); });
  } else if (name == "entry 16000 folders deep") {
    std::string deep;
    for (int i = 0; i < 16000; ++i) deep += "a/";
    // 16000 levels of 'a/', well past the 128 levels the expected error names.
    packByHand([&](std::vector<ZipEntry>& entries) { entries.emplace_back(deep + "f", "x"); });
  } else if (name == "entry name of 256 bytes") {
    packByHand([](std::vector<ZipEntry>& entries) { entries.emplace_back("zz/" + std::string(256, 'n'), "x"); });
  } else if (name == "file where a folder is") {
    // A folder in the installation where the package brings a file of the same name.
    fs::create_directories(folder + "/module1/fichier0.txt.d");
    writeFile(source + "/module1/fichier0.txt.d", "un fichier");
    pack();
  }
  // Taken after the package is written; the package lies inside the folder, so it is part of the
  // comparison.
  const Tree before = hashTree(folder);

  InstallTransaction transaction(package.c_str(), folder.c_str());
  EXPECT_EQ(r.status, transaction.run());
  // A refused run leaves every file, the package included, as it was.
  EXPECT_EQ(before, hashTree(folder));
  EXPECT_FALSE(leftovers());

  // The same package through FXUncompress; the test waits until it has stopped running, then
  // checks its error text.
  FXUncompress worker(package.c_str(), folder.c_str());
  ASSERT_TRUE(waitUntil([&] { return !worker.running(); }, 60000));
  // rfind from position 0 tests for a prefix: it returns 0 only when the text begins with r.error.
  EXPECT_EQ(0, std::string(worker.getError().text()).rfind(r.error, 0)) << worker.getError().text();
  EXPECT_EQ(before, hashTree(folder));
  EXPECT_FALSE(leftovers());
}

INSTANTIATE_TEST_SUITE_P(Packages, Refused, ::testing::Values(
    Refusal{"corrupt last entry", InstallTransaction::NotExtracted, "FXUncompress : échec d'extraction"},
    Refusal{"cut package", InstallTransaction::BadFormat, "FXUncompress : format incorrect"},
    Refusal{"disk too small", InstallTransaction::DiskFull, "FXUncompress : espace disque insuffisant ("},
    Refusal{"file where a folder is", InstallTransaction::NotExtracted, "FXUncompress : échec d'extraction"},
    Refusal{"journal name in capitals", InstallTransaction::NotExtracted, "FXUncompress : échec d'extraction"},
    Refusal{"work folder name in the package", InstallTransaction::NotExtracted,
            "FXUncompress : échec d'extraction"},
    Refusal{"NUL byte in a name", InstallTransaction::NotExtracted, "FXUncompress : échec d'extraction"},
    Refusal{"entry 16000 folders deep", InstallTransaction::NameRefused,
            "FXUncompress : nom d'entrée refusé, plus de 128 niveaux de dossiers"},
    Refusal{"entry name of 256 bytes", InstallTransaction::NameRefused,
            "FXUncompress : nom d'entrée refusé, un nom de dossier ou de fichier de plus de 255 octets"}),
    [](const auto& info) {
      // gtest names take only letters, digits and underscores, so spaces become '_'.
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

namespace {

// A transaction asked to stop once its third file is staged.
class StoppingTransaction : public InstallTransaction {
public:
  using InstallTransaction::InstallTransaction;
  void reached(Step step, FXint index) override {
    // stop() is asked from inside the hook, on the run's own thread, when EntryWritten reaches
    // index 3.
    if (step == EntryWritten && index == 3) stop();
  }
};

}  // namespace

// A stop half-way through the staging, asked from the run's own thread or by
// destroying the extraction thread, changes nothing in the folder.
TEST_F(Transaction, StoppedHalfWayLeavesEveryInstalledFileAsItWas) {
  // Two 24 MiB files make the package large enough that the stop comes while staging is still
  // under way.
  writeFile(source + "/gros/a.bin", makeBytes(24 << 20, 5, false));
  writeFile(source + "/gros/b.bin", makeBytes(24 << 20, 6, false));
  pack();
  const Tree before = hashTree(folder);

  StoppingTransaction transaction(package.c_str(), folder.c_str());
  // A stop during staging reports NotExtracted.
  EXPECT_EQ(InstallTransaction::NotExtracted, transaction.run());
  EXPECT_TRUE(log.contains("FXArchive::toDir : stopped at '")) << log.text();
  EXPECT_EQ(before, hashTree(folder));
  EXPECT_FALSE(leftovers());

  { FXUncompress worker(package.c_str(), folder.c_str()); }
  EXPECT_EQ(before, hashTree(folder));
  EXPECT_FALSE(leftovers());
}

TEST_F(Transaction, EachOutcomeHasItsText) {
  // The transaction is never run, so both space figures in the DiskFull text below are 0.
  writeFile(dir.file("x.zip"), "");
  InstallTransaction transaction(dir.file("x.zip").c_str(), folder.c_str());
  EXPECT_EQ("FXUncompress : échec d'extraction",
            std::string(FXUncompress::errorFor(InstallTransaction::RolledBack, transaction).text()));
  // Installed maps to an empty error text.
  EXPECT_EQ("", std::string(FXUncompress::errorFor(InstallTransaction::Installed, transaction).text()));
  EXPECT_EQ("FXUncompress : espace disque insuffisant (0 Mo nécessaires, 0 Mo disponibles)",
            std::string(FXUncompress::errorFor(InstallTransaction::DiskFull, transaction).text()));
}

// ---- a move that fails half-way ----

enum class Lock { Folder, File };

std::ostream& operator<<(std::ostream& os, Lock lock) {
  return os << (lock == Lock::Folder ? "folder" : "file");
}

class Unwritable : public Transaction, public ::testing::WithParamInterface<Lock> {
protected:
  // The path lock() made unwritable; empty when nothing was locked.
  std::string locked;
  bool immutable = false;

  // Undoes whichever lock was made: the immutable flag is cleared, or full owner rights are given
  // back.
  void TearDown() override {
    if (locked.empty()) return;
    if (immutable) setImmutable(locked, false);
    else fs::permissions(locked, fs::perms::owner_all);
  }

  // Makes path unwritable the strongest way this user can: the immutable
  // flag for root, whom permissions do not stop.
  bool lock(const std::string& path, bool folder) {
    if (geteuid() == 0) {
      if (!setImmutable(path, true)) return false;
      immutable = true;
    } else if (folder) {
      // Read and search only, so nothing inside it can be created, renamed or removed by its
      // owner.
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      return false;  // a read-only file can still be renamed by its owner
    }
    locked = path;
    return true;
  }
};

TEST_P(Unwritable, InstallationPartRollsTheMovesBack) {
  pack();
  const Tree before = hashTree(folder);
  WatchedTransaction transaction(package.c_str(), folder.c_str());
  int failing = -1;
  int total = 0;
  // Chooses what to lock once staging is done, when the move list is written and before any move
  // is made.
  transaction.onStep = [&](InstallTransaction::Step step, FXint) {
    if (step != InstallTransaction::Staged) return;
    // A file to replace in a folder, three quarters of the way through the moves.
    std::vector<InstallJournal::Move> moves;
    InstallJournal journal(folder.c_str());
    ASSERT_TRUE(journal.readMoves(moves));
    total = static_cast<int>(moves.size());
    // Starts three quarters of the way into the list: with 40 moves, i runs from 30.
    for (int i = total * 3 / 4; i < total; ++i) {
      std::string path = moves[i].path.text();
      // Only a replaced file inside a folder, so that a folder can be locked around it.
      if (moves[i].kind != InstallJournal::Replacing || path.find('/') == std::string::npos) continue;
      // The folder part with its '/', e.g. 'module3/' from 'module3/fichier2.txt'.
      std::string within = path.substr(0, path.rfind('/') + 1);
      if (GetParam() == Lock::File) {
        if (lock(folder + "/" + path, false)) failing = i;
      } else if (lock(folder + "/" + within, true)) {
        // The first move into or out of the locked folder is the one that fails.
        failing = i;
        // The first earlier move whose path begins with that folder.
        for (int j = 0; j < i; ++j) {
          if (std::string(moves[j].path.text()).rfind(within, 0) == 0) {
            failing = j;
            break;
          }
        }
      }
      // Only the first suitable move is tried, whether the lock worked or not.
      break;
    }
  };
  InstallTransaction::Status status = transaction.run();
  // Without a lock nothing failed, so there is no rollback to check.
  if (failing < 0) GTEST_SKIP() << "this user cannot make a " << GetParam() << " unwritable";

  EXPECT_EQ(InstallTransaction::RolledBack, status);
  int movedIn = 0, restored = 0;
  for (auto& step : transaction.steps) {
    movedIn += step.first == InstallTransaction::MovedIn;
    restored += step.first == InstallTransaction::Restored;
  }
  EXPECT_GT(failing, 0);
  EXPECT_EQ(failing, movedIn);  // every move before the locked one was made ...
  EXPECT_EQ(total, restored);   // ... and the rollback went over all of them
  EXPECT_EQ(before, hashTree(folder));
  EXPECT_FALSE(leftovers());
}

INSTANTIATE_TEST_SUITE_P(Locks, Unwritable, ::testing::Values(Lock::Folder, Lock::File),
                         [](const auto& info) { return info.param == Lock::Folder ? "Folder" : "File"; });

// ---- a process killed half-way ----

struct Kill {
  const char* name;
  // The step at which the runner is killed.
  InstallTransaction::Step step;
  int percent;      // of the step's occurrences, at the last of which the process is killed
  bool failMoves;   // a move three quarters of the way fails, so a rollback runs
  bool endsNew;     // the next start finds the new version in place
  bool older;       // left as an installer before the state folder leaves it, at the folder's top
};

std::ostream& operator<<(std::ostream& os, const Kill& k) {
  return os << k.name;
}

class Killed : public Transaction, public ::testing::WithParamInterface<Kill> {
protected:
  void SetUp() override {
    folders = 20;
    perFolder = 20;  // 400 files installed, a package of about 230 files and moves
    Transaction::SetUp();
  }

  // How many times the runner will reach the step, from the trees and the move list.
  int occurrences(InstallTransaction::Step step, int moves, int replaced) {
    switch (step) {
      // One EntryWritten for each file in the package.
      case InstallTransaction::EntryWritten: return countFiles(source);
      // One MovedAside for each replaced file, counted by the probe run.
      case InstallTransaction::MovedAside: return replaced;
      case InstallTransaction::MovedIn:
      case InstallTransaction::Restored: return moves;
      // Staged and Committed come once per run.
      default: return 1;
    }
  }
};

TEST_P(Killed, TheNextStartFindsTheWholeOldOrTheWholeNewInstallation) {
  const Kill& k = GetParam();
  pack();
  const Tree before = hashTree(folder);
  const Tree after = directExtraction();

  // The moves the runner will make, as a run on a copy lists them.
  std::string copy = dir.file("copie");
  fs::copy(folder, copy, fs::copy_options::recursive);
  // A full run on a copy gives the number of moves (the Staged index) and the number of files set
  // aside, without touching the real folder.
  WatchedTransaction probe((copy + "/paquet.zip").c_str(), copy.c_str());
  // The same marker as the interrupted run below.
  probe.setMarker("installer_u");
  int moves = 0, replaced = 0;
  probe.onStep = [&](InstallTransaction::Step step, FXint index) {
    // At Staged the index is the number of moves.
    if (step == InstallTransaction::Staged) moves = index;
    if (step == InstallTransaction::MovedAside) ++replaced;
  };
  ASSERT_EQ(InstallTransaction::Installed, probe.run());
  ASSERT_GT(moves, 200);
  // The move index that will fail, three quarters of the way through; -1 when no move is to fail.
  const int failAt = k.failMoves ? moves * 3 / 4 : -1;
  // The kill comes at the count-th occurrence, at least the first: MovedIn at 50 percent with 230
  // moves kills at the 115th.
  int count = std::max(1, occurrences(k.step, moves, replaced) * k.percent / 100);

  // The update's marker is part of what it commits.
  ASSERT_TRUE(interruptRun(package, folder, static_cast<int>(k.step), count, dir.file("pret"), failAt, "installer_u"))
      << "the runner was not killed at the step";
  // The kill left a journal, so the recovery has something to act on.
  ASSERT_TRUE(fs::exists(folder + "/.selvar/journal"));
  if (k.older) {
    // The same journal and work folder, where the older installer keeps them.
    fs::rename(folder + "/.selvar/journal", folder + "/installer_journal");
    fs::rename(folder + "/.selvar/update", folder + "/.selvar-update");
    fs::remove(folder + "/.selvar");
  }

  // Started again: the recovery comes before anything else.
  FILE* out = popen((quote(runnerPath()) + " recover " + quote(folder)).c_str(), "r");
  ASSERT_NE(nullptr, out);
  char line[32] = {};
  ASSERT_NE(nullptr, fgets(line, sizeof line, out));
  pclose(out);
  // The committed cases finish the update; every earlier kill is undone.
  EXPECT_EQ(k.endsNew ? InstallTransaction::Finished : InstallTransaction::Undone, atoi(line));

  Tree withMarker = after;
  // The marker arrives as an empty file: size 0, the CRC of no bytes, mode 0666.
  withMarker["installer_u"] = FileState{0, crc32(0, nullptr, 0), 0666};
  EXPECT_EQ(k.endsNew ? withMarker : before, hashTree(folder));
  EXPECT_FALSE(leftovers());
  // A second recovery finds nothing to do.
  EXPECT_EQ(InstallTransaction::NothingFound, InstallTransaction::recover(folder.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Phases, Killed, ::testing::Values(
    Kill{"extracting", InstallTransaction::EntryWritten, 50, false, false, false},
    Kill{"staged", InstallTransaction::Staged, 100, false, false, false},
    Kill{"first_file_set_aside", InstallTransaction::MovedAside, 1, false, false, false},
    Kill{"between_the_two_renames", InstallTransaction::MovedAside, 50, false, false, false},
    Kill{"half_moved", InstallTransaction::MovedIn, 50, false, false, false},
    Kill{"last_move_made", InstallTransaction::MovedIn, 100, false, false, false},
    Kill{"committed", InstallTransaction::Committed, 100, false, true, false},
    Kill{"rolling_back", InstallTransaction::Restored, 50, true, false, false},
    Kill{"older_installer_half_moved", InstallTransaction::MovedIn, 50, false, false, true},
    Kill{"older_installer_committed", InstallTransaction::Committed, 100, false, true, true},
    Kill{"older_installer_rolling_back", InstallTransaction::Restored, 50, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });


// ---- hostile work folders and journals ----

// What a folder holds, links and pipes included, never followed nor opened
// (but regular files read): type, mode, and content or link target.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // symlink_status rather than status, so links are described and not followed.
    const fs::file_status status = it->symlink_status();
    const std::string rel = it->path().lexically_relative(root).string();
    // Permissions as a number, so a change to any mode bit alters the entry.
    const std::string mode = std::to_string(static_cast<unsigned>(status.permissions()));
    switch (status.type()) {
      case fs::file_type::symlink:
        // A link is recorded by its target text and never opened.
        entries[rel] = "link " + fs::read_symlink(it->path()).string();
        break;
      case fs::file_type::regular:
        entries[rel] = "file " + mode + " " + readFile(it->path().string());
        break;
      case fs::file_type::directory:
        entries[rel] = "folder " + mode;
        break;
      default:
        // Pipes and other special files get type and mode only and are never opened, so a FIFO
        // cannot block the snapshot.
        entries[rel] = "other " + mode;
    }
  }
  return entries;
}

// A move list in the journal's own format.
std::string moveList(const std::vector<std::pair<char, std::string>>& moves) {
  std::string bytes;
  // Each move is its kind letter, the path length in decimal, ':' and the path, so {'N',
  // "ventes.db"} gives "N9:ventes.db"; the list ends with 'E'.
  for (const auto& [kind, path] : moves) bytes += kind + std::to_string(path.size()) + ":" + path;
  return bytes + "E";
}

// An installation with the user's files, and files outside it that nothing
// may touch, among them a folder laid out like a work folder.
class Hostile;

struct HostileCase {
  const char* name;
  // Puts the hostile state in place before the snapshots are taken.
  std::function<void(Hostile&)> plant;
};

std::ostream& operator<<(std::ostream& os, const HostileCase& c) {
  return os << c.name;
}

class Hostile : public ::testing::TestWithParam<HostileCase> {
public:
  TempDir dir;
  // Each path ends in '/', so the names below are plain concatenations.
  std::string folder = dir.file("boutique") + "/";
  std::string outside = dir.file("ailleurs") + "/";
  // The state folder, work folder and journal inside the installation, where the WorkFolder cases
  // put them.
  std::string state = folder + ".selvar/";
  std::string work = state + "update/";
  std::string journal = state + "journal";

  void SetUp() override {
    writeFile(folder + "ventes.db", "les ventes du magasin");
    writeFile(folder + "selvar", "programme installé");
    writeFile(folder + "sous/notes.txt", "notes");
    // Files outside the installation that a recovery must leave alone, among them a backup folder,
    // a move list and a journal in the installer's formats.
    writeFile(outside + "victime.txt", "à personne d'autre");
    writeFile(outside + "backup/0", "copie de sauvegarde étrangère");
    writeFile(outside + "liste", moveList({{'N', "ventes.db"}}));
    writeFile(outside + "journal", "selvar installer journal 1\nmoving\n");
  }

  // The state folder, owner-only, as the installer makes it.
  void state_() {
    fs::create_directories(state);
    fs::permissions(state, fs::perms::owner_all);
  }

  // The installer's own layout, owner-only, as a run in its moving phase leaves it.
  void work_(const std::vector<std::pair<char, std::string>>& moves, const std::string& phase = "moving") {
    state_();
    // The work folder itself (the empty name) and its staging and backup folders, each owner-only.
    for (const char* sub : {"", "staging", "backup"}) {
      fs::create_directories(work + sub);
      fs::permissions(work + sub, fs::perms::owner_all);
    }
    privateFile(work + "moves", moveList(moves));
    // A journal whose last complete line is the given phase, moving by default.
    privateFile(journal, "selvar installer journal 1\nstaging\n" + phase + "\n");
  }

  void privateFile(const std::string& path, const std::string& bytes) {
    writeFile(path, bytes);
    // Owner read and write only, like the installer's own files.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }
};

TEST_P(Hostile, RecoveryTouchesNothingAndSaysSo) {
  GetParam().plant(*this);
  // Both trees are recorded before the recovery, so any change in either fails the test.
  const auto inside = snapshot(folder), beyond = snapshot(outside);
  // In a process of its own: a recovery that waits for ever must not take the test with it.
  const std::string output = dir.file("sortie");
  // The recovery runs in a child process with its output sent to a file.
  pid_t pid = fork();
  if (pid == 0) {
    int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard output goes to the file the test reads back.
    dup2(fd, 1);
    execl(runnerPath().c_str(), runnerPath().c_str(), "recover", folder.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails.
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  // Polls without blocking for up to 20 seconds; a recovery still running then is killed and
  // reaped.
  const bool ended = waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20000);
  if (!ended) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "the recovery never ended";
  // Every planted state must end in Refused, printed as a number and a newline.
  EXPECT_EQ(std::to_string(InstallTransaction::Refused) + "\n", readFile(output));
  EXPECT_EQ(inside, snapshot(folder));
  EXPECT_EQ(beyond, snapshot(outside));
}

// An ordinary first move, then the given one; for 'R' a private file is also put at backup/1.
const auto escape = [](Hostile& h, char kind, const std::string& path) {
  h.work_({{'N', "selvar"}, {kind, path}});
  if (kind == 'R') h.privateFile(h.work + "backup/1", "remplaçant étranger");
};

INSTANTIATE_TEST_SUITE_P(Plantings, Hostile, ::testing::Values(
    HostileCase{"new_file_above", [](Hostile& h) { escape(h, 'N', "../ailleurs/victime.txt"); }},
    HostileCase{"replaced_file_above", [](Hostile& h) { escape(h, 'R', "../ailleurs/victime.txt"); }},
    HostileCase{"absolute_path", [](Hostile& h) { escape(h, 'N', h.outside + "victime.txt"); }},
    HostileCase{"dot_dot_inside", [](Hostile& h) { escape(h, 'N', "sous/../../ailleurs/victime.txt"); }},
    HostileCase{"backslashes", [](Hostile& h) { escape(h, 'N', "..\\ailleurs\\victime.txt"); }},
    HostileCase{"drive_letter", [](Hostile& h) { escape(h, 'N', "c:/ailleurs/victime.txt"); }},
    HostileCase{"nul_byte", [](Hostile& h) { escape(h, 'N', std::string("ventes.db\0.neuf", 15)); }},
    HostileCase{"empty_component", [](Hostile& h) { escape(h, 'N', "sous//notes.txt"); }},
    HostileCase{"linked_folder_on_the_way", [](Hostile& h) {
      // A link inside the installation that leads outside; the move's path runs through it.
      fs::create_directory_symlink(h.outside, h.folder + "lien");
      escape(h, 'N', "lien/victime.txt");
    }},
    HostileCase{"linked_folder_for_a_replaced_file", [](Hostile& h) {
      fs::create_directory_symlink(h.outside, h.folder + "lien");
      escape(h, 'R', "lien/victime.txt");
    }},
    HostileCase{"work_folder_linked_without_journal", [](Hostile& h) {
      h.state_();
      // The work folder itself is a link, with no journal beside it.
      fs::create_directory_symlink(h.outside, h.state + "update");
    }},
    HostileCase{"work_folder_linked_after_commit", [](Hostile& h) {
      h.state_();
      fs::create_directory_symlink(h.outside, h.state + "update");
      h.privateFile(h.journal, "selvar installer journal 1\ncommitted\n");
    }},
    HostileCase{"state_folder_linked_to_a_journal_of_its_own", [](Hostile& h) {
      fs::permissions(h.outside + "journal", fs::perms::owner_read | fs::perms::owner_write);
      // The whole state folder is a link outside, where a journal in the moving phase lies.
      fs::create_directory_symlink(h.outside, h.folder + ".selvar");
    }},
    HostileCase{"state_folder_open_to_all", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      // Open to all, so the state is refused even though its contents match the installer's
      // layout.
      fs::permissions(h.state, fs::perms::all);
    }},
    HostileCase{"work_folder_open_to_all", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::permissions(h.work, fs::perms::all);
    }},
    HostileCase{"work_folder_is_a_file", [](Hostile& h) {
      h.state_();
      writeFile(h.state + "update", "pas un dossier");
      h.privateFile(h.journal, "selvar installer journal 1\nundone\n");
    }},
    HostileCase{"journal_linked_outside", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::remove(h.journal);
      fs::create_symlink(h.outside + "journal", h.journal);
    }},
    HostileCase{"journal_is_a_pipe", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::remove(h.journal);
      // A FIFO where the journal should be; opening it to read could block, hence the child
      // process and the time limit.
      ASSERT_EQ(0, mkfifo(h.journal.c_str(), 0600));
    }},
    HostileCase{"journal_hard_linked_outside", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::remove(h.journal);
      fs::permissions(h.outside + "journal", fs::perms::owner_read | fs::perms::owner_write);
      // The name is inside the installation but the file is the same one as outside.
      fs::create_hard_link(h.outside + "journal", h.journal);
    }},
    HostileCase{"journal_open_to_all", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::permissions(h.journal, fs::perms::all);
    }},
    HostileCase{"journal_is_a_folder", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::remove(h.journal);
      // A folder where the journal file should be.
      fs::create_directories(h.journal + "/x");
    }},
    HostileCase{"backup_folder_linked_outside", [](Hostile& h) {
      h.work_({{'R', "ventes.db"}});
      fs::remove(h.work + "backup");
      // backup leads outside, where a file named 0 lies.
      fs::create_directory_symlink(h.outside + "backup", h.work + "backup");
    }},
    HostileCase{"staging_folder_linked_outside", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}});
      fs::remove(h.work + "staging");
      fs::create_directory_symlink(h.outside, h.work + "staging");
    }},
    HostileCase{"move_list_linked_outside", [](Hostile& h) {
      h.work_({});
      fs::remove(h.work + "moves");
      // The move list outside names ventes.db as new.
      fs::create_symlink(h.outside + "liste", h.work + "moves");
    }},
    HostileCase{"move_list_is_a_pipe", [](Hostile& h) {
      h.work_({});
      fs::remove(h.work + "moves");
      ASSERT_EQ(0, mkfifo((h.work + "moves").c_str(), 0600));
    }},
    HostileCase{"move_list_open_to_all_naming_user_files", [](Hostile& h) {
      h.work_({{'N', "ventes.db"}, {'N', "sous/notes.txt"}});
      // The list names real user files as new; being writable by all, it must not be acted on.
      fs::permissions(h.work + "moves", fs::perms::all);
    }},
    HostileCase{"backup_is_a_folder", [](Hostile& h) {
      h.work_({{'R', "ventes.db"}});
      // A folder in place of backup/0.
      fs::create_directories(h.work + "backup/0/x");
    }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- walks and moves raced by another user ----

// The race the hook makes certain: once the walk has emptied a folder in
// "b", the other user renames "b" and puts a link to a folder elsewhere in
// its place. Files and folders side by side in "b", so that some files come
// after a folder in whatever order the system lists them.
struct LinkSwap {
  std::string folder;   // Holds "b"
  std::string outside;  // Where the link leads
  // Set once the swap is made, so that it happens only once.
  bool swapped = false;
};
// Global, since the hook is given only the emptied path.
LinkSwap linkSwap;

void swapForLink(const FXString& emptied) {
  // Acts only for a folder directly inside b, and only the first time.
  if (linkSwap.swapped || fs::path(emptied.text()).parent_path() != fs::path(linkSwap.folder + "/b")) return;
  // b is renamed away and a link to the outside folder takes its name.
  fs::rename(linkSwap.folder + "/b", linkSwap.folder + "/b-ailleurs");
  fs::create_directory_symlink(linkSwap.outside, linkSwap.folder + "/b");
  linkSwap.swapped = true;
}

TEST(Walk, AFolderSwappedForALinkWhileItIsEmptiedLeadsNowhereElse) {
  TempDir dir;
  const std::string downloads = dir.file("boutique/.selvar-download");
  const std::string outside = dir.file("ailleurs");
  // Ten files and five folders side by side in b, and ten files of the same names outside.
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    writeFile(downloads + "/b/precious-" + n + ".txt", "dans le dossier de l'installateur");
    writeFile(outside + "/precious-" + n + ".txt", "à personne d'autre");
    if (i < 5) writeFile(downloads + "/b/big-" + n + "/f", "x");
  }
  // Owner-only, so removeTree walks this folder rather than setting it aside.
  fs::permissions(downloads, fs::perms::owner_all, fs::perm_options::replace);
  const auto beyond = snapshot(outside);

  linkSwap = LinkSwap{downloads, outside};
  InstallJournal::setEmptiedHook(swapForLink);
  // The hook fires during this walk, once the first subfolder of b has been emptied.
  const InstallJournal::Removal removal = InstallJournal::removeTree(downloads.c_str());
  // Cleared at once so that no later test sees the hook.
  InstallJournal::setEmptiedHook(nullptr);

  ASSERT_TRUE(linkSwap.swapped);
  EXPECT_EQ(beyond, snapshot(outside));
  // The walk went on in the folder it held, wherever it went; the link alone was deleted.
  EXPECT_TRUE(fs::is_empty(downloads + "/b-ailleurs"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(downloads + "/b")));
  // Left: not everything is gone, since b-ailleurs, emptied, is still there.
  EXPECT_EQ(InstallJournal::Left, removal);
}

// A folder to remove that someone else may write is not walked: it is set
// aside, whole, under a name of the installer's own, and the log says so.
struct OpenFolderCase {
  const char* name;
  fs::perms perms;
  // Whether the folder is handed to another user, which only root can do.
  bool otherOwner;
};

std::ostream& operator<<(std::ostream& os, const OpenFolderCase& c) {
  return os << c.name;
}

class WalkOfAnOpenFolder : public ::testing::TestWithParam<OpenFolderCase> {};

TEST_P(WalkOfAnOpenFolder, IsSetAsideUnwalked) {
  const OpenFolderCase& c = GetParam();
  if (c.otherOwner && geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  TempDir dir;
  LogCapture log{dir};
  const std::string folder = dir.file("boutique") + "/";
  // A set-aside name numbered 1 is already taken, so the next one has to be chosen.
  writeFile(folder + ".selvar-ecarte-1/autre", "mis de côté plus tôt");
  const std::string planted = folder + ".selvar-download";
  writeFile(planted + "/b/precious.txt", "à l'autre utilisateur");
  // A link inside the planted folder; the folder is moved whole and the link is never followed.
  fs::create_directory_symlink(dir.file("ailleurs"), planted + "/lien");
  fs::permissions(planted, c.perms, fs::perm_options::replace);
  if (c.otherOwner) {
    ASSERT_EQ(0, ::chown(planted.c_str(), 65534, 65534));
  }
  const auto inside = snapshot(planted);

  FXString aside;
  // removeTree hands back the new name through aside.
  EXPECT_EQ(InstallJournal::SetAside, InstallJournal::removeTree(planted.c_str(), &aside));
  // ecarte-1 exists already, so the name chosen is the next one, ecarte-2.
  EXPECT_EQ(".selvar-ecarte-2", std::string(aside.text()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
  // The moved folder holds exactly what it held, links included.
  EXPECT_EQ(inside, snapshot(folder + ".selvar-ecarte-2"));
  EXPECT_TRUE(log.contains("le dossier '" + planted + "' peut être modifié par un autre utilisateur ; il n'est pas "
                           "parcouru, il est mis de côté sous le nom '.selvar-ecarte-2'"))
      << log.text();
  // The chosen name is one that OwnNames treats as the installer's own.
  EXPECT_TRUE(OwnNames::isOwnName(aside));
}

INSTANTIATE_TEST_SUITE_P(Folders, WalkOfAnOpenFolder, ::testing::Values(
    OpenFolderCase{"open_to_all", fs::perms::all, false},
    OpenFolderCase{"open_to_its_group", fs::perms::owner_all | fs::perms::group_all, false},
    OpenFolderCase{"another_users", fs::perms::owner_all, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the moves have begun, the other user replaces the last folder they
// go into with a link to a folder elsewhere holding the same names: nothing
// there is replaced, the moves made are undone, and the run says why.
TEST_F(Transaction, AFolderSwappedForALinkOnceTheMovesHaveBegunIsNotFollowed) {
  pack();
  const Tree before = hashTree(folder);
  const std::string outside = dir.file("ailleurs");
  std::string swapped;
  WatchedTransaction transaction(package.c_str(), folder.c_str());
  transaction.onStep = [&](InstallTransaction::Step step, FXint index) {
    // Once staged, the top folder of a replaced file that lies inside a folder is remembered.
    if (step == InstallTransaction::Staged) {
      std::vector<InstallJournal::Move> moves;
      ASSERT_TRUE(InstallJournal(folder.c_str()).readMoves(moves));
      for (const auto& move : moves) {
        const std::string path = move.path.text();
        // Each match overwrites swapped, so the last such move's top folder is kept.
        if (move.kind == InstallJournal::Replacing && path.find('/') != std::string::npos) {
          swapped = path.substr(0, path.find('/'));
        }
      }
      // The first move must lie outside that folder, so the swap made after move 0 comes before
      // any move into it.
      ASSERT_NE(swapped, std::string(moves[0].path.text()).substr(0, swapped.size()));
    } else if (step == InstallTransaction::MovedIn && index == 0) {
      // After the first move, the real folder is copied outside, renamed, and replaced by a link
      // to the copy.
      fs::copy(folder + "/" + swapped, outside, fs::copy_options::recursive);
      fs::rename(folder + "/" + swapped, folder + "/" + swapped + "-vrai");
      fs::create_directory_symlink(outside, folder + "/" + swapped);
    }
  };
  const InstallTransaction::Status status = transaction.run();
  ASSERT_FALSE(swapped.empty());
  const Tree beyond = hashTree(outside);

  // Diverted: the run met the link on the path and undid the moves it had made.
  EXPECT_EQ(InstallTransaction::Diverted, status);
  EXPECT_TRUE(log.contains("un dossier sur le chemin de '" + folder + "/" + swapped)) << log.text();
  // The folder elsewhere holds what it held; the installation, its folder put back, too.
  Tree outsideBefore;
  // What the outside copy should hold: the earlier entries under swapped/ without that prefix, so
  // 'module5/fichier1.txt' becomes 'fichier1.txt'.
  for (const auto& [path, state] : before) {
    // The size check leaves out the entry for the folder itself.
    if (path.rfind(swapped + "/", 0) == 0 && path.size() > swapped.size() + 1) {
      outsideBefore[path.substr(swapped.size() + 1)] = state;
    }
  }
  EXPECT_EQ(outsideBefore, beyond);
  // The link is removed and the real folder gets its name back before the whole tree is compared.
  fs::remove(folder + "/" + swapped);
  fs::rename(folder + "/" + swapped + "-vrai", folder + "/" + swapped);
  EXPECT_EQ(before, hashTree(folder));
  EXPECT_FALSE(leftovers());
}

}  // namespace
