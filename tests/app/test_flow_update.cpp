// An update without the major choice, against real local servers.
#include <sys/file.h>

#include <cerrno>

#include "app/FlowHarness.h"
#include "support/Log.h"

using namespace FX;
using namespace flow;
using transactiontest::hashTree;
using transactiontest::Tree;

namespace {

class UpdateFlow : public FlowWindow {
protected:
  UpdateFlow() : FlowWindow({"install_selvar", updateFolder(), "Boutique", "0"}) {}

  void SetUp() override {
    fs::remove_all(updateFolder());
    fs::create_directories(updateFolder());
    FlowWindow::SetUp();
    if (IsSkipped()) return;
    writeFile(tree + "/version.txt", "12");
    ASSERT_TRUE(makeZip(tree, servers->ftpRoot() + "/maj12.zip"));
    // Only maj12.zip exists on the server, and its catalogue entry ends in a literal backslash and
    // r; the tests still expect the version 12 request and maj12.zip among the downloads.
    serveCatalogue(catalogue("Boutique", 0x20, 12, 14,
                             {{12, servers->ftp.hostPort() + "/maj12.zip\\r"},
                              {14, servers->ftp.hostPort() + "/maj14.zip"}}));
  }

  std::string target() const override { return updateFolder() + "/"; }
};

const char updated[] =
    "La mise à jour de SELVAR est terminée correctement.\n\n"
    "Cliquer sur 'Fermer' et relancer le logiciel.";

TEST_F(UpdateFlow, LicenceIsSkippedAndTheCurrentVersionInstalled) {
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), 1) << result();
  EXPECT_EQ(std::string(installer->versionLabel->getText().text()),
            "Ce magasin utilise 'Selvar Vendara Plus' version 12.\n\n\n"
            "Vous allez installer la dernière version de Selvar 12.");
  // From page 1 the wizard goes straight to page 3, the progress page, so the licence page 2 is
  // not shown for an update.
  next();
  EXPECT_EQ(installer->switcher->getCurrent(), 3);
  EXPECT_FALSE(installer->nextButton->isEnabled());
  EXPECT_FALSE(installer->cancelButton->isEnabled());
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), updated);
  // The bar's total is 1000, and a finished update leaves it full.
  EXPECT_EQ(installer->progressBar->getTotal(), 1000u);
  EXPECT_EQ(installer->progressBar->getProgress(), 1000u);
  EXPECT_EQ(readFile(target() + "version.txt"), "12");
  EXPECT_EQ(readFile(target() + "docs/lisezmoi.txt"), packageFiles().at("docs/lisezmoi.txt"));
  // An update leaves an empty installer_u and neither installer_i nor the desktop shortcut that a
  // fresh installation creates.
  EXPECT_TRUE(fs::exists(target() + "installer_u"));
  EXPECT_EQ(fs::file_size(target() + "installer_u"), 0u);
  EXPECT_FALSE(fs::exists(target() + "installer_i"));
  EXPECT_FALSE(fs::exists(desktop() + "Logiciel Selvar.lnk"));
  EXPECT_NE(requests().find("read_fichier?version=12&system=win32"), std::string::npos);
  EXPECT_TRUE(fs::exists(downloadedPackage(target(), "maj12.zip")));
  fermer();
  EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
}

TEST_F(UpdateFlow, ExistingMarkerIsLeftUntouched) {
  // An installer_u already present keeps its content; the update does not overwrite it.
  writeFile(target() + "installer_u", "mise à jour précédente");
  next();
  next();
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), updated);
  EXPECT_EQ(readFile(target() + "installer_u"), "mise à jour précédente");
}

// The files of the version installed before the update.
void writeOldVersion(const std::string& folder) {
  writeFile(folder + "version.txt", "11");
  writeFile(folder + "selvar_vendara_win32.exe", "ancien programme");
  writeFile(folder + "docs/lisezmoi.txt", "ancienne notice");
  // magasin.txt is not in the package, so it shows that files outside the package survive an
  // update or its rollback.
  writeFile(folder + "docs/magasin.txt", "notes du magasin, absentes du paquet");
}

TEST_F(UpdateFlow, ACorruptPackageLeavesTheInstalledVersionAsItWas) {
  writeOldVersion(target());
  const Tree before = hashTree(target());
  ASSERT_TRUE(makeZipWithCorruptLastEntry(tree, servers->ftpRoot() + "/maj12.zip"));
  next();
  next();
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), "L'installation de SELVAR a échoué.\n\nImpossible d'extraire 'maj12.zip'.\n\n"
                      "FXUncompress : échec d'extraction");
  // The bar stopped where the extraction did.
  EXPECT_LT(installer->progressBar->getProgress(), installer->progressBar->getTotal());
  Tree after = hashTree(target());
  // The download, which "Fermer" removes.
  EXPECT_EQ(1u, after.erase(".selvar/download/paquet.zip"));
  EXPECT_EQ(1u, after.erase(".selvar/download/"));
  EXPECT_EQ(1u, after.erase(".selvar/"));
  // With the download taken out, every old file, magasin.txt included, must match its hash from
  // before the run.
  EXPECT_EQ(before, after);
}

// The folder records 14 and the server says the shop is at 12: the wizard
// asks before going down, and goes down only on "Oui".
struct DowngradeCase {
  const char* name;
  bool yes;
};

std::ostream& operator<<(std::ostream& out, const DowngradeCase& c) { return out << c.name; }

class DowngradeFlow : public UpdateFlow, public ::testing::WithParamInterface<DowngradeCase> {};

TEST_P(DowngradeFlow, AVersionBelowTheRecordedOneIsInstalledOnlyWhenConfirmed) {
  writeOldVersion(target());
  // Both version.txt and the recorded .selvar/version say 14, above the 12 that the catalogue
  // gives as the shop's version.
  writeFile(target() + "version.txt", "14");
  writeFile(target() + ".selvar/version", "14\n");
  const Tree before = hashTree(target());
  next();
  ASSERT_EQ(installer->switcher->getCurrent(), Installer::PAGE_VERSION) << result();
  AnswerMessageBox answer;
  // The helper is started before next() so it can answer the message box that next() opens; stop()
  // ends it once next() returns.
  answer.start(app, GetParam().yes);
  next();
  answer.stop();
  ASSERT_TRUE(answer.answered) << "no question was asked";
  EXPECT_EQ(answer.title, "Version plus ancienne");
  EXPECT_EQ(answer.text, "Le serveur propose la version 12, plus ancienne que la version 14 installée.\n\n"
                         "Voulez-vous vraiment revenir à la version 12 ?");
  // On Non the wizard goes to the result page without any read_fichier request, so nothing is
  // downloaded and the folder's hashes are unchanged.
  if (!GetParam().yes) {
    EXPECT_EQ(installer->switcher->getCurrent(), Installer::PAGE_RESULT);
    EXPECT_NE(result().find("Le serveur propose la version 12, plus ancienne que la version 14 installée"),
              std::string::npos)
        << result();
    EXPECT_EQ(installer->nextButton->getText(), "Fermer");
    EXPECT_EQ(hashTree(target()), before);
    EXPECT_EQ(requests().find("read_fichier"), std::string::npos);
    return;
  }
  // On Oui the update runs, and both the package's version.txt and the recorded version become 12.
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), updated);
  EXPECT_EQ(readFile(target() + "version.txt"), "12");
  EXPECT_EQ(readFile(target() + ".selvar/version"), "12\n");
}

INSTANTIATE_TEST_SUITE_P(Answers, DowngradeFlow,
                         ::testing::Values(DowngradeCase{"Non", false}, DowngradeCase{"Oui", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An installation of version 11 that records its version: the wizard takes
// the delta from 11 to the package of 12, a download of a few kilobytes
// where the package takes hundreds.
TEST_F(UpdateFlow, TheDeltaFromTheRecordedVersionIsTakenInsteadOfThePackage) {
  const std::string old = home->path() + "/version11";
  fs::copy(tree, old, fs::copy_options::recursive);
  writeFile(old + "/version.txt", "11");
  // 500,000 bytes of noise; flipping the lowest bit of byte 250,000 makes version 12's gros.bin
  // differ from version 11's by one byte, so the delta stays small beside the package.
  std::string big = noise(500000);
  writeFile(old + "/gros.bin", big);
  big[250000] = static_cast<char>(big[250000] ^ 1);
  writeFile(tree + "/gros.bin", big);
  const std::string package = servers->ftpRoot() + "/maj12.zip";
  ASSERT_TRUE(makeZip(tree, package));
  ASSERT_TRUE(makeZip(old, home->path() + "/maj11.zip"));
  int status = 0;
  // The archive tool writes the delta beside the package on the FTP root, named after the package
  // with .from-11.delta, for versions 11 to 12.
  run({SELVAR_BINARY_DIR "/bin/selvar-archive", "delta", home->path() + "/maj11.zip", package,
       package + ".from-11.delta", "selvar-win32", "11", "12"},
      status);
  ASSERT_EQ(0, status);
  // Extracting maj11.zip into the target and recording 11 makes the folder an installed version
  // 11, which is what lets the wizard take the delta.
  run({SELVAR_BINARY_DIR "/bin/selvar-archive", "extract", home->path() + "/maj11.zip", target()}, status);
  ASSERT_EQ(0, status);
  writeFile(target() + ".selvar/version", "11\n");
  const std::string log = home->path() + "/install.log";
  // The log is captured only for this run and reset to null afterwards, so other tests do not
  // write to it.
  setLogPath(log.c_str());
  next();
  next();
  ASSERT_TRUE(waitForResult());
  setLogPath(FX::FXString::null);
  EXPECT_EQ(result(), updated);
  EXPECT_EQ(readFile(target() + "version.txt"), "12");
  EXPECT_EQ(readFile(target() + "gros.bin"), big);
  EXPECT_EQ(readFile(target() + ".selvar/version"), "12\n");
  EXPECT_NE(readFile(log).find("'maj12.zip.from-11.delta' downloaded"), std::string::npos) << readFile(log);
  // The delta's download line and the absence of "given up" show that the delta itself produced
  // the version 12 files checked above.
  EXPECT_EQ(readFile(log).find("given up"), std::string::npos) << readFile(log);
  EXPECT_EQ(installer->progressBar->getProgress(), installer->progressBar->getTotal());
}

// An update killed while it moved its files, before this start.
class InterruptedUpdateFlow : public UpdateFlow {
protected:
  Tree before;

  // prepareHome runs before the installer starts, so the wizard opens on a folder left in the
  // middle of its moves.
  void prepareHome(const std::string& path) override {
    UpdateFlow::prepareHome(path);
    writeOldVersion(target());
    std::string source = path + "/version13";
    // Every package file gets a "13 " prefix, so any file left from the interrupted moves differs
    // from both version 11 and version 12.
    for (const auto& [name, content] : packageFiles()) writeFile(source + "/" + name, "13 " + content);
    ASSERT_TRUE(makeZip(source, target() + "maj13.zip"));
    // The hash is taken before the interruption, and the ASSERT_NE below checks that
    // interruptMoves really changed the folder, so the later equality proves a rollback.
    before = hashTree(target());
    ASSERT_TRUE(interruptMoves(target() + "maj13.zip", target(), path));
    ASSERT_NE(before, hashTree(target()));
  }
};

TEST_F(InterruptedUpdateFlow, TheNextStartUndoesItBeforeAnythingElse) {
  EXPECT_EQ(std::string(installer->welcomeLabel->getText().text()),
            "La mise à jour précédente a été interrompue.\n"
            "Elle a été annulée : la version installée avant elle est rétablie.\n\n"
            "Bienvenue dans la mise à jour du logiciel Selvar.\n\n"
            "Cliquez sur 'Suivant' pour connaître la version de votre magasin.\n");
  EXPECT_EQ(before, hashTree(target()));
  EXPECT_FALSE(fs::exists(target() + ".selvar/journal"));
  // The update chosen now then runs as usual.
  next();
  next();
  ASSERT_TRUE(waitForResult());
  EXPECT_EQ(result(), updated);
  EXPECT_EQ(readFile(target() + "version.txt"), "12");
  // magasin.txt, absent from every package, survives both the rollback and the update.
  EXPECT_EQ(readFile(target() + "docs/magasin.txt"), "notes du magasin, absentes du paquet");
}

// Another process holds the folder's lock (flock(1) takes the same kind of
// lock as the installer) over what looks like an interrupted run: the
// wizard says so at once and leaves the journal and the files alone.
class LockedUpdateFlow : public UpdateFlow {
protected:
  Tree before;
  pid_t holder = -1;

  void prepareHome(const std::string& path) override {
    UpdateFlow::prepareHome(path);
    if (!haveTool("flock")) GTEST_SKIP() << "flock(1) is not installed";
    writeOldVersion(target());
    std::string source = path + "/version13";
    for (const auto& [name, content] : packageFiles()) writeFile(source + "/" + name, "13 " + content);
    ASSERT_TRUE(makeZip(source, target() + "maj13.zip"));
    ASSERT_TRUE(interruptMoves(target() + "maj13.zip", target(), path));
    // Unlike the interrupted flow, the hash is taken after the interruption, since the folder must
    // stay in that state while another process holds the lock.
    before = hashTree(target());
    // flock holds an exclusive lock on the folder for 120 seconds, with a minimal PATH and its
    // output written to files in the home.
    holder = startProgram("/usr/bin/flock", {"-x", target(), "sleep", "120"}, {"PATH=/usr/bin:/bin"},
                          path + "/flock.out", path + "/flock.err");
    ASSERT_GT(holder, 0);
    // Waits until the lock is really held, so the installer cannot start before flock has taken
    // it.
    ASSERT_TRUE(waitUntil([&] { return lockedElsewhere(target()); }, 10000));
  }

  void TearDown() override {
    if (holder > 0) {
      // The holder is killed and reaped so the lock is released and no child outlives the test.
      kill(holder, SIGKILL);
      waitProgram(holder, 10000);
    }
    UpdateFlow::TearDown();
  }

  static bool lockedElsewhere(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    // A non-blocking exclusive attempt that fails with EWOULDBLOCK means another process holds the
    // lock; if the attempt succeeds, closing the descriptor releases it again.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
  }
};

TEST_F(LockedUpdateFlow, TheWizardSaysAnotherRunIsUnderWayAndTouchesNothing) {
  // The check happens at startup: without any next(), the wizard is already on the result page.
  EXPECT_EQ(installer->switcher->getCurrent(), Installer::PAGE_RESULT);
  EXPECT_EQ(result(), "Une autre installation est en cours dans ce dossier.\n");
  EXPECT_EQ(installer->nextButton->getText(), "Fermer");
  EXPECT_EQ(before, hashTree(target()));
  // The journal of the interrupted run stays for a later start to undo.
  EXPECT_TRUE(fs::exists(target() + ".selvar/journal"));
  fermer();
  EXPECT_EQ(before, hashTree(target()));
}

}  // namespace
