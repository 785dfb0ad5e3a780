#include "net/FXFTP2.h"
#include "support/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/LocalServer.h"
#include "common/TempDir.h"
#include "common/Wait.h"
#include "common/Watchdog.h"
#include "FtpTest.h"

using namespace FX;
namespace fs = std::filesystem;

TEST_F(FtpTest, DownloadPublishesProgressWhileThePollerWaits) {
  // Sent slowly enough to be watched, the last block holding a single byte.
  const std::string content = randomBytes(8192 * 30 + 1, 1);
  const FXlong size = static_cast<FXlong>(content.size());
  writeFile(root() + "/pub/paquet.zip", content);
  startServer({"--throttle", "250000"});
  auto ftp = connect();
  ASSERT_TRUE(ftp->running());

  ASSERT_TRUE(ftp->download(TransferFile("pub", fx(local()), "paquet.zip")));
  std::vector<FXlong> seen;
  FXlong totalWhileRunning = -2;
  // About a second of data at the server's pace.
  ASSERT_TRUE(waitUntil([&] {
    bool ended = !ftp->isPending();
    FXlong done = ftp->getDone();
    if (done > 0 && done < size) totalWhileRunning = ftp->getTotal();
    if (seen.empty() || seen.back() != done) seen.push_back(done);
    return ended;
  }, 30000));
  EXPECT_TRUE(ftp->getSuccess());
  EXPECT_EQ(ftp->getTotal(), size);
  EXPECT_EQ(ftp->getDone(), size);
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  EXPECT_EQ(totalWhileRunning, size);
  size_t between = 0;
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
  for (FXlong done : seen) between += done > 0 && done < size;
  EXPECT_GE(between, 2u) << "progress seen only at the ends: " << ::testing::PrintToString(seen);
  EXPECT_STREQ(ftp->getRemoteFolder().text(), "/pub/");
  EXPECT_TRUE(log().empty()) << log();
}

TEST_F(FtpTest, DestroyingTheClientEndsARunningDownload) {
  // About twenty seconds of data: the owner gives up long before the end.
  const std::string content = randomBytes(2000000, 4);
  writeFile(root() + "/paquet.zip", content);
  startServer({"--throttle", "100000"});
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  ASSERT_TRUE(waitUntil([&] { return ftp->getDone() > 0; }, 10000, 5)) << log();
  ftp.reset();
  EXPECT_LT(readFile(local() + "/paquet.zip").size(), content.size()) << log();
  EXPECT_NE(log().find("transfert interrompu"), std::string::npos) << log();
}

TEST_F(FtpTest, OneSessionServesSeveralTasks) {
  const std::string content = randomBytes(100000, 2);
  writeFile(root() + "/paquet.bin", content);
  writeFile(local() + "/envoi.bin", randomBytes(70001, 3));
  startServer();
  auto ftp = connect();

  // An empty remote folder names the file relative to the login folder.
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "paquet.bin"));
  EXPECT_EQ(readFile(local() + "/paquet.bin"), content);
  EXPECT_FALSE(ftp->isPending());

  EXPECT_FALSE(uploadWait(*ftp, "/depot", fx(local() + "/"), "envoi.bin"));  // no such remote folder yet
  EXPECT_NE(log().find("  Erreur FTP 550 "), std::string::npos) << log();
  EXPECT_EQ(ftp->getFailure(), FXFTP2::Missing);
  fs::create_directories(root() + "/depot");
  EXPECT_TRUE(uploadWait(*ftp, "/depot", fx(local() + "/"), "envoi.bin"));
  EXPECT_EQ(ftp->getFailure(), FXFTP2::NoFailure);
  EXPECT_EQ(ftp->getDone(), 70001);
  EXPECT_EQ(readFile(root() + "/depot/envoi.bin"), readFile(local() + "/envoi.bin"));

  EXPECT_TRUE(sizeWait(*ftp, "depot", "envoi.bin"));
  EXPECT_EQ(ftp->getTotal(), 70001);
  EXPECT_FALSE(sizeWait(*ftp, "", "absent.bin"));
  EXPECT_EQ(ftp->getFailure(), FXFTP2::Missing);
}

TEST_F(FtpTest, UploadOfMissingLocalFileFails) {
  startServer();
  auto ftp = connect();
  EXPECT_FALSE(uploadWait(*ftp, "", fx(local()), "absent.bin"));
  EXPECT_FALSE(fs::exists(root() + "/absent.bin"));
  EXPECT_NE(log().find("  Erreur FTP "), std::string::npos);
  EXPECT_EQ(ftp->getFailure(), FXFTP2::LocalFile);
}

TEST_F(FtpTest, RefusedSizeLeavesTotalUnknownAndStillDownloads) {
  const std::string content = randomBytes(200000, 4);
  writeFile(root() + "/paquet.zip", content);
  startServer({"--refuse-size"});
  auto ftp = connect();
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "paquet.zip"));
  EXPECT_EQ(ftp->getTotal(), -1);
  EXPECT_EQ(ftp->getDone(), static_cast<FXlong>(content.size()));
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  EXPECT_NE(log().find("  Erreur FTP 502 Command not implemented.\n"), std::string::npos) << log();
}

// A bounded download (a signature) never brings more than its bound, and a
// trickling server does not hold it past the small files' limit; none is
// tried again.
struct BoundCase {
  const char* name;
  std::vector<std::string> switches;
  size_t size;       // bytes of the remote file
  bool whole;        // the download succeeds
  const char* text;  // what the log says of a failure
};

std::ostream& operator<<(std::ostream& out, const BoundCase& c) {
  return out << c.name;
}

class BoundedDownload : public FtpTest, public ::testing::WithParamInterface<BoundCase> {
protected:
  void SetUp() override {
    FtpTest::SetUp();
    FXFTP2::setSmallFileLimit(limitMs);
  }
  void TearDown() override {
    FXFTP2::setSmallFileLimit(0);
    FtpTest::TearDown();
  }
  static constexpr FXlong bound = 16384;
  const int limitMs = 2000;
};

TEST_P(BoundedDownload, StopsAtItsBoundAndItsDeadline) {
  const BoundCase& c = GetParam();
  // Trickled, the small file would take minutes: the deadline must end it.
  Watchdog guard(30000, "a bounded download");
  const std::string content = randomBytes(c.size, 11);
  writeFile(root() + "/paquet.zip.minisig", content);
  std::vector<std::string> switches = c.switches;
  switches.insert(switches.end(), {"--count-file", dir.file("count.txt")});
  startServer(switches);
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip.minisig").limitedTo(bound)));
  ASSERT_TRUE(waitUntil([&] { return !ftp->isPending(); }, 20000));
  EXPECT_EQ(c.whole, ftp->getSuccess());
  EXPECT_EQ(1, ftp->getAttempt());
  EXPECT_LE(ftp->getDone(), bound);
  if (c.whole) {
    EXPECT_TRUE(readFile(local() + "/paquet.zip.minisig") == content);
  } else {
    EXPECT_FALSE(fs::exists(local() + "/paquet.zip.minisig") &&
                 fs::file_size(local() + "/paquet.zip.minisig") > static_cast<uintmax_t>(bound));
    EXPECT_NE(log().find(std::string("  Erreur FTP paquet.zip.minisig : ") + c.text + "\n"), std::string::npos)
        << log();
    EXPECT_EQ(ftp->getFailure(), FXFTP2::Unreachable);
  }
  // Announced too large, not a byte of the file is sent (a data connection may open: "0 0").
  if (c.switches.empty() && !c.whole) {
    const std::string counted = readFile(dir.file("count.txt"));
    EXPECT_EQ(std::string::npos, counted.find_first_not_of("0 \n")) << counted;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ftp, BoundedDownload,
    ::testing::Values(BoundCase{"at_the_bound", {}, 16384, true, ""},
                      BoundCase{"announced_past_the_bound", {}, 16385, false, "fichier trop grand, 16384 octets au plus"},
                      BoundCase{"huge_without_size", {"--refuse-size"}, 8 << 20, false,
                                "fichier trop grand, 16384 octets au plus"},
                      BoundCase{"trickled", {"--trickle", ".minisig"}, 2000, false, "délai dépassé, 2 s au plus"}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// The data connection is cut in the middle: never a success, with or without the size known.
struct CutCase {
  const char* name;
  std::vector<std::string> switches;
  bool note;
  const char* failure;  // logged once every try has failed
  const char* served;   // the server's count lines: offset and bytes sent of each try
};

std::ostream& operator<<(std::ostream& out, const CutCase& c) {
  return out << c.name;
}

class CutTransfer : public FtpTest, public ::testing::WithParamInterface<CutCase> {};

// Every try is cut at the same place of the file: all of them fail, and
// only then does the server's refusal reach the log.
TEST_P(CutTransfer, EndsWithSuccessFalseAfterEveryTry) {
  writeFile(root() + "/paquet.zip", randomBytes(1000000, 5));
  std::vector<std::string> switches = {"--drop-after", "300000", "--count-file", dir.file("count.txt")};
  switches.insert(switches.end(), GetParam().switches.begin(), GetParam().switches.end());
  startServer(switches);
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  ASSERT_TRUE(waitUntil([&] { return !ftp->isPending(); }, 20000));
  EXPECT_FALSE(ftp->getSuccess());
  EXPECT_EQ(ftp->getDone(), 300000);
  EXPECT_EQ(ftp->getAttempt(), FXFTP2::maxAttempts);
  EXPECT_EQ(fs::file_size(local() + "/paquet.zip"), 300000u);  // what arrived stays
  // A size and time known leave their note for a later run; without the size there is none.
  EXPECT_EQ(fs::exists(local() + "/paquet.zip" + FXFTP2::partSuffix), GetParam().note);
  // With the size and time known, each later try asked for the rest; without, nothing
  // tells that the remote file is still the same, and each try starts again.
  EXPECT_EQ(readFile(dir.file("count.txt")), GetParam().served);
  const std::string text = log();
  const std::string failure = std::string("  Erreur FTP ") + GetParam().failure;
  EXPECT_NE(text.find(failure), std::string::npos) << text;
  EXPECT_EQ(text.find(failure), text.rfind(failure)) << text;
  EXPECT_EQ(ftp->getFailure(), FXFTP2::Unreachable);
  for (int next = 2; next <= FXFTP2::maxAttempts; ++next) {
    EXPECT_NE(text.find("  Reprise FTP paquet.zip : tentative " + std::to_string(next) + " sur 4 dans "),
              std::string::npos) << text;
  }

  // The session survives the cut.
  writeFile(root() + "/petit.txt", "12345");
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "petit.txt"));
  EXPECT_EQ(readFile(local() + "/petit.txt"), "12345");
}

INSTANTIATE_TEST_SUITE_P(Ftp, CutTransfer,
                         ::testing::Values(CutCase{"size_known", {}, true,
                                                   "paquet.zip : transfert coupé, 300000 octets reçus sur 1000000\n",
                                                   "0 300000\n300000 0\n300000 0\n300000 0\n"},
                                           CutCase{"size_refused", {"--refuse-size"}, false, "426 ",
                                                   "0 300000\n0 300000\n0 300000\n0 300000\n"}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// The data connection falls silent and stays open: the transfer fails
// after the no-progress limit instead of waiting for ever.
struct StallCase {
  const char* name;
  std::vector<std::string> switches;
  FXlong received;
};

std::ostream& operator<<(std::ostream& out, const StallCase& c) {
  return out << c.name;
}

class StalledTransfer : public FtpTest, public ::testing::WithParamInterface<StallCase> {
protected:
  void SetUp() override {
    FtpTest::SetUp();
    FXFTP2::setIdleLimit(limitMs);
  }
  void TearDown() override {
    FXFTP2::setIdleLimit(0);
    FtpTest::TearDown();
  }
  const int limitMs = 800;
};

TEST_P(StalledTransfer, FailsAfterTheNoProgressLimitOfEveryTry) {
  Watchdog guard(60000, "a download from a stalling server");
  writeFile(root() + "/paquet.zip", randomBytes(1000000, 7));
  startServer(GetParam().switches);
  auto ftp = connect();
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  ASSERT_TRUE(waitUntil([&] { return !ftp->isPending(); }, 20000));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(limitMs * FXFTP2::maxAttempts));
  EXPECT_FALSE(ftp->getSuccess());
  EXPECT_EQ(ftp->getAttempt(), FXFTP2::maxAttempts);
  EXPECT_EQ(ftp->getDone(), GetParam().received);
  EXPECT_EQ(fs::file_size(local() + "/paquet.zip"), static_cast<uintmax_t>(GetParam().received));
  EXPECT_NE(log().find("  Erreur FTP paquet.zip : transfert sans progression\n"), std::string::npos) << log();
  EXPECT_EQ(ftp->getFailure(), FXFTP2::Unreachable);

  // The control connection is still in step.
  writeFile(local() + "/envoi.txt", "12345");
  EXPECT_TRUE(uploadWait(*ftp, "", fx(local()), "envoi.txt"));
  EXPECT_EQ(readFile(root() + "/envoi.txt"), "12345");
}

INSTANTIATE_TEST_SUITE_P(Ftp, StalledTransfer,
                         ::testing::Values(StallCase{"midway", {"--stall-after", "300000"}, 300000},
                                           StallCase{"before_the_first_byte", {"--stall-after", "0"}, 0},
                                           StallCase{"size_refused", {"--stall-after", "300000", "--refuse-size"},
                                                     300000}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

TEST_F(FtpTest, DestroyingTheClientEndsAStalledDownloadAtOnce) {
  Watchdog guard(20000, "destroying a client whose download stalled");
  writeFile(root() + "/paquet.zip", randomBytes(1000000, 8));
  startServer({"--stall-after", "100000"});
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  ASSERT_TRUE(waitUntil([&] { return ftp->getDone() == 100000; }, 10000, 5)) << log();
  auto start = std::chrono::steady_clock::now();
  ftp.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(log().find("transfert interrompu"), std::string::npos) << log();
}

TEST_F(FtpTest, LocalFileThatCannotBeCreatedFailsAndCreatesNothing) {
  writeFile(root() + "/paquet.zip", randomBytes(5000, 6));
  startServer();
  auto ftp = connect();
  EXPECT_FALSE(downloadWait(*ftp, "", fx(local() + "/absent/dossier"), "paquet.zip"));
  EXPECT_TRUE(fs::is_empty(local()));
  EXPECT_NE(log().find("  Erreur FTP "), std::string::npos);
  EXPECT_EQ(ftp->getFailure(), FXFTP2::LocalFile);
}

TEST_F(FtpTest, LineEndInRemotePathIsRefused) {
  writeFile(root() + "/garde.txt", "reste");
  startServer();
  auto ftp = connect();
  EXPECT_FALSE(ftp->download(TransferFile("", fx(local()), "x\r\nDELE garde.txt")));
  EXPECT_FALSE(ftp->isPending());
  EXPECT_FALSE(ftp->getSuccess());
  EXPECT_FALSE(downloadWait(*ftp, "pub\n", fx(local()), "paquet.zip"));
  EXPECT_EQ(ftp->getFailure(), FXFTP2::Missing);
  EXPECT_TRUE(sizeWait(*ftp, "", "garde.txt"));  // the session is still in step
  EXPECT_TRUE(fs::exists(root() + "/garde.txt"));
  EXPECT_TRUE(fs::is_empty(local()));
  EXPECT_NE(log().find("  Erreur FTP : fin de ligne dans le chemin distant\n"), std::string::npos) << log();
}

TEST_F(FtpTest, MissingRemoteFileFails) {
  startServer();
  auto ftp = connect();
  EXPECT_FALSE(downloadWait(*ftp, "pub", fx(local()), "absent.zip"));
  EXPECT_EQ(ftp->getTotal(), -1);
  EXPECT_NE(log().find("  Erreur FTP 550 "), std::string::npos) << log();
  EXPECT_EQ(ftp->getFailure(), FXFTP2::Missing);
}

TEST_F(FtpTest, RefusedLoginLeavesNoWorker) {
  writeFile(root() + "/paquet.zip", "x");
  startServer({"--refuse-login"});
  auto ftp = connect();
  EXPECT_FALSE(ftp->running());
  EXPECT_FALSE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  EXPECT_FALSE(ftp->isPending());
  EXPECT_FALSE(ftp->getSuccess());
  EXPECT_FALSE(downloadWait(*ftp, "", fx(local()), "paquet.zip"));
  EXPECT_FALSE(sizeWait(*ftp, "", "paquet.zip"));
  EXPECT_TRUE(fs::is_empty(local()));
  EXPECT_NE(log().find("  Echec de login, 530 Authentication failed.\n"), std::string::npos) << log();
  EXPECT_EQ(ftp->getFailure(), FXFTP2::LoginRefused);
}

TEST_F(FtpTest, WrongPasswordIsNotLogged) {
  startServer();
  auto ftp = connect("autre-mdp-faux");
  EXPECT_FALSE(ftp->running());
  EXPECT_EQ(log().find("autre-mdp-faux"), std::string::npos) << log();
  EXPECT_NE(log().find("  Echec de login, 530 "), std::string::npos) << log();
}

TEST_F(FtpTest, UnreachableHostLeavesNoWorker) {
  std::string host = "127.0.0.1:" + std::to_string(LocalServer::freePort());
  FXFTP2 ftp(nullptr, account(host.c_str(), user, password));
  EXPECT_FALSE(ftp.running());
  EXPECT_FALSE(ftp.download(TransferFile("pub", fx(local()), "paquet.zip")));
  EXPECT_FALSE(ftp.isPending());
  EXPECT_FALSE(ftp.getSuccess());
  EXPECT_EQ(ftp.getTotal(), -1);
  EXPECT_NE(log().find("  Connexion impossible sur " + host + "\n"), std::string::npos) << log();
  EXPECT_EQ(ftp.getFailure(), FXFTP2::Unreachable);
}

// Folder normalisation happens on every request, with or without a session.
struct FolderCase {
  const char* remote;
  const char* local;
  const char* remoteNormal;
  const char* localNormal;
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) {
  return out << '"' << c.remote << "\", \"" << c.local << '"';
}

class FolderNormalisation : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderNormalisation, OnRequest) {
  const FolderCase& c = GetParam();
  FXFTP2 ftp(nullptr, account(("127.0.0.1:" + std::to_string(LocalServer::freePort())).c_str(), user, password));
  ftp.download(TransferFile(c.remote, c.local, "paquet.zip"));
  EXPECT_STREQ(ftp.getRemoteFolder().text(), c.remoteNormal);
  EXPECT_STREQ(ftp.getLocalFolder().text(), c.localNormal);
}

INSTANTIATE_TEST_SUITE_P(Ftp, FolderNormalisation,
                         ::testing::Values(FolderCase{"pub", "c:/magasin", "/pub/", "c:/magasin/"},
                                           FolderCase{"", "", "", ""},
                                           FolderCase{"/pub", "dl/", "/pub/", "dl/"},
                                           FolderCase{"pub/sub/", "/", "/pub/sub/", "/"},
                                           FolderCase{"/", "a", "/", "a/"}));

// A peer that accepts the connection and never greets (the update-server
// fixture in its silent mode waits for a request line that never comes):
// the client gives up after the no-progress limit instead of waiting for ever.
TEST_F(FtpTest, ServerThatNeverGreetsLeavesNoWorker) {
  Watchdog guard(20000, "connecting to a server that never greets");
  ASSERT_TRUE(server.start({LocalServer::python(), LocalServer::script("update_server.py"), "--case", "silent"}))
      << server.error();
  FXFTP2::setIdleLimit(500);
  auto start = std::chrono::steady_clock::now();
  FXFTP2 ftp(nullptr, account(server.hostPort().c_str(), user, password));
  auto took = std::chrono::steady_clock::now() - start;
  FXFTP2::setIdleLimit(0);
  EXPECT_GE(took, std::chrono::milliseconds(500));
  EXPECT_FALSE(ftp.running());
  EXPECT_FALSE(downloadWait(ftp, "", fx(local()), "paquet.zip"));
  EXPECT_TRUE(fs::is_empty(local()));
  EXPECT_NE(log().find("  Connexion impossible sur " + server.hostPort() + "\n"), std::string::npos) << log();
}

// A server that stops answering at one command: at the login the client
// gives up without a worker; during a download every try ends at the
// no-progress limit and the download fails. Never a hang.
struct SilenceCase {
  const char* command;  // the fixture's --silent-on
  bool atLogin;         // the silence comes before the worker starts
};

std::ostream& operator<<(std::ostream& out, const SilenceCase& c) {
  return out << c.command;
}

class SilentFtpServer : public FtpTest, public ::testing::WithParamInterface<SilenceCase> {
protected:
  void TearDown() override {
    FXFTP2::setIdleLimit(0);
    FtpTest::TearDown();
  }
  const int limitMs = 500;
};

TEST_P(SilentFtpServer, EndsWithinTheLimits) {
  Watchdog guard(30000, std::string("a server silent at ") + GetParam().command);
  writeFile(root() + "/paquet.zip", randomBytes(100000, 9));
  startServer({"--silent-on", GetParam().command});
  FXFTP2::setIdleLimit(limitMs);
  const auto start = std::chrono::steady_clock::now();
  auto ftp = connect();
  if (GetParam().atLogin) {
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(limitMs));
    EXPECT_FALSE(ftp->running());
    EXPECT_FALSE(downloadWait(*ftp, "", fx(local()), "paquet.zip"));
    EXPECT_NE(log().find("  Connexion impossible sur " + server.hostPort() + "\n"), std::string::npos) << log();
    EXPECT_EQ(ftp->getFailure(), FXFTP2::Unreachable);
  } else {
    ASSERT_TRUE(ftp->running()) << log();
    ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
    ASSERT_TRUE(waitUntil([&] { return !ftp->isPending(); }, 20000));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(limitMs * FXFTP2::maxAttempts));
    EXPECT_FALSE(ftp->getSuccess());
    EXPECT_EQ(ftp->getAttempt(), FXFTP2::maxAttempts);
    EXPECT_NE(log().find("  Erreur FTP paquet.zip : transfert sans progression\n"), std::string::npos) << log();
    EXPECT_EQ(ftp->getFailure(), FXFTP2::Unreachable);
  }
}

INSTANTIATE_TEST_SUITE_P(Ftp, SilentFtpServer,
                         ::testing::Values(SilenceCase{"ANY", true}, SilenceCase{"USER", true},
                                           SilenceCase{"PASV", false}, SilenceCase{"RETR", false}),
                         [](const ::testing::TestParamInfo<SilenceCase>& info) {
                           return std::string(info.param.command);
                         });

// Cut at half by the server, the download goes on from there: the second
// try asks for the rest only, and the progress never goes back.
TEST_F(FtpTest, CutDownloadResumesWhereItStopped) {
  const std::string content = randomBytes(1000000, 10);
  writeFile(root() + "/paquet.zip", content);
  startServer({"--cut-after", "500000", "--throttle", "2000000", "--count-file", dir.file("count.txt")});
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  std::vector<FXlong> seen;
  FXint lastAttempt = 0;
  ASSERT_TRUE(waitUntil([&] {
    const bool ended = !ftp->isPending();
    const FXlong done = ftp->getDone();
    if (seen.empty() || seen.back() != done) seen.push_back(done);
    lastAttempt = std::max(lastAttempt, ftp->getAttempt());
    return ended;
  }, 20000, 2));
  EXPECT_TRUE(ftp->getSuccess()) << log();
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  EXPECT_EQ(ftp->getDone(), 1000000);
  EXPECT_EQ(lastAttempt, 2);
  EXPECT_TRUE(ftp->wasResumed());
  EXPECT_EQ(readFile(dir.file("count.txt")), "0 500000\n500000 500000\n");
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]) << ::testing::PrintToString(seen);
  EXPECT_FALSE(fs::exists(local() + "/paquet.zip" + FXFTP2::partSuffix));
  const std::string text = log();
  EXPECT_NE(text.find("  Reprise FTP paquet.zip : tentative 2 sur 4 dans "), std::string::npos) << text;
  EXPECT_EQ(text.find("Erreur FTP"), std::string::npos) << text;
}

// What a killed run left is resumed only when the note still describes the
// remote file; anything else starts again from the first byte.
struct PartialCase {
  const char* name;
  const char* note;    // null: no note
  size_t kept;         // bytes of the package left locally
  const char* served;  // the server's count line: offset and bytes sent
};

std::ostream& operator<<(std::ostream& out, const PartialCase& c) {
  return out << c.name;
}

class PartialFromEarlierRun : public FtpTest, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialFromEarlierRun, ResumesOnlyWhenTheNoteMatches) {
  const std::string content = randomBytes(1000000, 12);
  writeFile(root() + "/paquet.zip", content);
  // 14 November 2023, 22:13:20 UTC: MDTM answers 20231114221320.
  setModified(root() + "/paquet.zip", 1700000000);
  std::string left = content.substr(0, std::min(GetParam().kept, content.size()));
  left.resize(GetParam().kept, 'x');
  writeFile(local() + "/paquet.zip", left);
  if (GetParam().note) writeFile(local() + "/paquet.zip" + FXFTP2::partSuffix, GetParam().note);
  startServer({"--count-file", dir.file("count.txt")});
  auto ftp = connect();
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "paquet.zip")) << log();
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  EXPECT_EQ(readFile(dir.file("count.txt")), GetParam().served) << log();
  EXPECT_FALSE(fs::exists(local() + "/paquet.zip" + FXFTP2::partSuffix));
}

INSTANTIATE_TEST_SUITE_P(
    Ftp, PartialFromEarlierRun,
    ::testing::Values(PartialCase{"note_matches", "1000000 20231114221320\n", 400000, "400000 600000\n"},
                      PartialCase{"size_changed", "999999 20231114221320\n", 400000, "0 1000000\n"},
                      PartialCase{"time_changed", "1000000 20231114221321\n", 400000, "0 1000000\n"},
                      PartialCase{"no_note", nullptr, 400000, "0 1000000\n"},
                      PartialCase{"longer_than_remote", "1000000 20231114221320\n", 1200000, "0 1000000\n"}),
    [](const ::testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.name); });

// A name goes into the commands as it stands, whatever URL syntax it holds.
TEST_F(FtpTest, NamesWithUrlCharactersReachTheServerAsTheyAre) {
  const std::string name = "paquet 12#%41?;é.zip";
  writeFile(root() + "/dépôt x/" + name, "contenu");
  startServer();
  auto ftp = connect();
  EXPECT_TRUE(downloadWait(*ftp, "dépôt x", fx(local()), fx(name))) << log();
  EXPECT_EQ(readFile(local() + "/" + name), "contenu");
  EXPECT_TRUE(sizeWait(*ftp, "/dépôt x/", fx(name))) << log();
  EXPECT_EQ(ftp->getTotal(), 7);
}

// The vendor republishes the package (same name, same size, other bytes
// and date) while a cut download waits for its next try: that try asks the
// size and time again and starts from the first byte, never joining the
// new file's end to the old file's start.
TEST_F(FtpTest, RepublishedPackageIsDownloadedAgainFromTheStart) {
  const std::string before = randomBytes(1000000, 30);
  const std::string after = randomBytes(1000000, 31);
  writeFile(root() + "/paquet.zip", before);
  writeFile(dir.file("republie.zip"), after);
  setModified(root() + "/paquet.zip", 1700000000);
  setModified(dir.file("republie.zip"), 1700003600);
  startServer({"--cut-after", "400000", "--swap-after-cut", dir.file("republie.zip"), "--count-file",
               dir.file("count.txt")});
  auto ftp = connect();
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "paquet.zip")) << log();
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == after) << "bytes of the two files joined";
  EXPECT_EQ(readFile(dir.file("count.txt")), "0 400000\n0 1000000\n");
  EXPECT_FALSE(ftp->wasResumed());
  EXPECT_NE(log().find("  Reprise FTP paquet.zip : le fichier distant a changé, téléchargement depuis le début"),
            std::string::npos) << log();
}

// A file that cannot check its own bytes is never resumed: neither what an
// earlier run left (its note matching) nor what a cut try received.
TEST_F(FtpTest, DownloadThatMayNotResumeStartsEachTryFromTheFirstByte) {
  const std::string content = randomBytes(1000000, 32);
  writeFile(root() + "/paquet.sva", content);
  setModified(root() + "/paquet.sva", 1700000000);
  writeFile(local() + "/paquet.sva", content.substr(0, 300000));
  writeFile(local() + "/paquet.sva" + FXFTP2::partSuffix, "1000000 20231114221320\n");
  startServer({"--cut-after", "400000", "--count-file", dir.file("count.txt")});
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.sva"), FXFTP2::ResumeNever));
  ASSERT_TRUE(waitUntil([&] { return !ftp->isPending(); }, 20000));
  EXPECT_TRUE(ftp->getSuccess()) << log();
  EXPECT_FALSE(ftp->wasResumed());
  EXPECT_TRUE(readFile(local() + "/paquet.sva") == content) << "the local file differs from the remote one";
  EXPECT_EQ(readFile(dir.file("count.txt")), "0 400000\n0 1000000\n");
  EXPECT_FALSE(fs::exists(local() + "/paquet.sva" + FXFTP2::partSuffix));
}
