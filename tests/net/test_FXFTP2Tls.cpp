#include "net/FXFTP2.h"
#include "net/NetworkOptions.h"
#include "net/UpdateServer.h"
#include "support/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "common/Files.h"
#include "common/Wait.h"
#include "common/LocalServer.h"
#include "common/Watchdog.h"
#include "FtpTest.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

// The FTP tests with certificates from an authority the test makes itself.
class FtpsTest : public FtpTest {
protected:
  void SetUp() override {
    FtpTest::SetUp();
    const std::string command = LocalServer::python() + " " + LocalServer::script("test_ca.py") + " " + certs();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  void TearDown() override {
    unsetenv("SELVAR_FTP_TLS");
    FtpTest::TearDown();
  }

  // A server offering TLS with the named certificate file of certs(); plain FTP for an empty name.
  void startFtps(const std::string& certificate, std::vector<std::string> switches = {}) {
    if (!certificate.empty()) switches.insert(switches.end(), {"--tls", certs() + "/" + certificate});
    startServer(switches);
  }

  // ftpTls, and caFile naming a file of certs() (none when empty)
  void useTls(const char* mode, const std::string& caFile) {
    setenv("SELVAR_FTP_TLS", mode, 1);
    if (!caFile.empty()) setenv("SELVAR_CA_FILE", (certs() + "/" + caFile).c_str(), 1);
  }

  std::string certs() const { return dir.file("certs"); }
};

struct TlsCase {
  const char* name;
  const char* certificate;  // the server's; empty for a server without TLS
  const char* mode;         // ftpTls
  const char* caFile;       // the file of the certificate folder named by caFile; empty for none
  bool downloads;           // the download succeeds
  bool secure;              // the login went over TLS
  const char* logged;       // a text the log holds; empty when the log stays empty
};

std::ostream& operator<<(std::ostream& out, const TlsCase& c) {
  return out << c.name;
}

class TlsModes : public FtpsTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(TlsModes, DownloadOrClearRefusal) {
  Watchdog guard(30000, std::string("an FTPS case: ") + GetParam().name);
  const TlsCase& c = GetParam();
  const std::string content = randomBytes(300000, 20);
  writeFile(root() + "/paquet.zip", content);
  startFtps(c.certificate);
  useTls(c.mode, c.caFile);
  auto ftp = connect();
  EXPECT_EQ(ftp->running(), c.downloads) << log();
  EXPECT_EQ(downloadWait(*ftp, "", fx(local()), "paquet.zip"), c.downloads) << log();
  EXPECT_EQ(ftp->isSecure(), c.secure);
  EXPECT_EQ(ftp->getFailure(), c.downloads ? FXFTP2::NoFailure : FXFTP2::TlsRefused);
  if (c.downloads) {
    EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  } else {
    EXPECT_TRUE(fs::is_empty(local())) << "nothing is downloaded";
  }
  if (*c.logged) {
    EXPECT_NE(log().find(c.logged), std::string::npos) << log();
  } else {
    EXPECT_TRUE(log().empty()) << log();
  }
}

const char noTls[] = " : le serveur ne propose pas TLS alors que le réglage ftpTls l'exige\n";
const char refused[] = " : certificat du serveur refusé (";

INSTANTIATE_TEST_SUITE_P(
    Ftps, TlsModes,
    ::testing::Values(TlsCase{"required", "good.pem", "required", "ca.pem", true, true, ""},
                      TlsCase{"try_offered", "good.pem", "try", "ca.pem", true, true, ""},
                      TlsCase{"off_offered", "good.pem", "off", "ca.pem", true, false, ""},
                      TlsCase{"required_not_offered", "", "required", "", false, false, noTls},
                      TlsCase{"try_not_offered", "", "try", "", true, false, "  Avertissement FTP : "},
                      TlsCase{"default_not_offered", "", "", "", false, false, noTls},
                      TlsCase{"off_not_offered", "", "off", "", true, false, ""},
                      TlsCase{"wrong_host", "wrong-host.pem", "required", "ca.pem", false, false, refused},
                      TlsCase{"self_signed", "self-signed.pem", "required", "", false, false, refused},
                      TlsCase{"unknown_authority", "good.pem", "required", "", false, false, refused},
                      TlsCase{"try_self_signed", "self-signed.pem", "try", "", false, false, refused},
                      TlsCase{"unreadable_ca_file", "good.pem", "required", "absent.pem", false, false,
                              "Fichier de certificats illisible (réglage caFile)"}),
    [](const ::testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

// A caFile that is a pipe, or larger than any authority file, is refused
// without being waited on or read whole: no TLS connection, the setting
// named in the log.
TEST_F(FtpsTest, CaFileThatIsNotASmallRegularFileIsRefused) {
  Watchdog guard(30000, "a caFile that is a pipe or too large");
  const std::string pipe = certs() + "/pipe.pem";
  const std::string large = certs() + "/large.pem";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A good authority followed by blank lines past 1 MiB.
  writeFile(large, readFile(certs() + "/ca.pem") + std::string(1 << 20, '\n'));
  writeFile(root() + "/paquet.zip", "contenu");
  startFtps("good.pem");
  for (const std::string& file : {pipe, large}) {
    SCOPED_TRACE(file);
    useTls("required", fs::path(file).filename().string());
    auto ftp = connect();
    EXPECT_FALSE(downloadWait(*ftp, "", fx(local()), "paquet.zip"));
    EXPECT_NE(log().find("Fichier de certificats illisible (réglage caFile) : " + file), std::string::npos) << log();
    EXPECT_EQ(ftp->getFailure(), FXFTP2::TlsRefused);
    EXPECT_TRUE(fs::is_empty(local())) << "nothing is downloaded";
  }
}

// Each certificate file is read once per run: what happens to it later
// changes nothing for the queries and downloads of the same run.
TEST_F(FtpsTest, CaFileIsReadOncePerRun) {
  const std::string authority = certs() + "/once.pem";
  fs::copy_file(certs() + "/ca.pem", authority);
  writeFile(root() + "/paquet.zip", "contenu");
  startFtps("good.pem");
  useTls("required", "once.pem");
  EXPECT_TRUE(downloadWait(*connect(), "", fx(local()), "paquet.zip")) << log();
  fs::remove(authority);
  ASSERT_EQ(mkfifo(authority.c_str(), 0600), 0);
  fs::remove(local() + "/paquet.zip");
  EXPECT_TRUE(downloadWait(*connect(), "", fx(local()), "paquet.zip")) << log();
}

// The failures name the host the way the other connection failures do.
TEST_F(FtpsTest, RefusalNamesTheHost) {
  startFtps("");
  useTls("required", "");
  auto ftp = connect();
  EXPECT_NE(log().find("  Connexion impossible sur " + server.hostPort() + noTls), std::string::npos) << log();
  EXPECT_FALSE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  EXPECT_EQ(ftp->getFailure(), FXFTP2::TlsRefused);
}

// A resumed download over TLS: the data connection is protected on each try.
TEST_F(FtpsTest, CutDownloadResumesOverTls) {
  const std::string content = randomBytes(1000000, 21);
  writeFile(root() + "/paquet.zip", content);
  startFtps("good.pem", {"--cut-after", "400000", "--count-file", dir.file("count.txt")});
  useTls("required", "ca.pem");
  auto ftp = connect();
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "paquet.zip")) << log();
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  EXPECT_EQ(readFile(dir.file("count.txt")), "0 400000\n400000 600000\n");
}

// What crosses the wire on the control connection, captured by a relay in
// front of the server: in required mode the login is encrypted from its
// first byte; in clear, the relay does see it (so the capture is real).
struct WireCase {
  const char* mode;
  const char* certificate;
  bool passwordVisible;
};

std::ostream& operator<<(std::ostream& out, const WireCase& c) {
  return out << c.mode;
}

class ControlConnection : public FtpsTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(ControlConnection, CarriesThePasswordOnlyInClear) {
  writeFile(root() + "/paquet.zip", "contenu");
  startFtps(GetParam().certificate);
  LocalServer relay;
  ASSERT_TRUE(relay.start({LocalServer::python(), LocalServer::script("tcp_relay.py"), "--target",
                           server.hostPort(), "--capture", dir.file("wire.bin")}))
      << relay.error();
  useTls(GetParam().mode, "ca.pem");
  FXFTP2 ftp(nullptr, account(relay.hostPort().c_str(), user, password));
  EXPECT_TRUE(downloadWait(ftp, "", fx(local()), "paquet.zip")) << log();
  const std::string wire = readFile(dir.file("wire.bin"));
  EXPECT_EQ(wire.find(password) != std::string::npos, GetParam().passwordVisible);
  EXPECT_EQ(wire.find(std::string("USER ") + user) != std::string::npos, GetParam().passwordVisible);
  if (!GetParam().passwordVisible) {
    EXPECT_EQ(wire.rfind("AUTH TLS\r\n", 0), 0u) << "TLS is asked first";
  }
}

INSTANTIATE_TEST_SUITE_P(Ftps, ControlConnection,
                         ::testing::Values(WireCase{"required", "good.pem", false}, WireCase{"off", "", true}),
                         [](const ::testing::TestParamInfo<WireCase>& info) {
                           return std::string(info.param.mode);
                         });

// A man in the middle answers AUTH TLS with 502 itself (the relay's
// --refuse-tls), so that a try mode would go on in clear. A server that once
// offered TLS is never used in clear again: within the run, and in a later
// run through the registry. A server never seen offering TLS does get the
// login in clear from the try mode (so the capture is real).
TEST_F(FtpsTest, TryModeNeverGoesBackToClearWithAServerThatOfferedTls) {
  writeFile(root() + "/paquet.zip", "contenu");
  startFtps("good.pem");
  useTls("try", "ca.pem");
  const std::string port = std::to_string(LocalServer::freePort());
  const auto relayed = [&](bool hideTls, const std::string& at, const std::string& capture) {
    auto relay = std::make_unique<LocalServer>();
    std::vector<std::string> command = {LocalServer::python(), LocalServer::script("tcp_relay.py"), "--target",
                                        server.hostPort(), "--capture", dir.file(capture), "--port", at};
    if (hideTls) command.push_back("--refuse-tls");
    EXPECT_TRUE(relay->start(command)) << relay->error();
    return relay;
  };
  {
    auto relay = relayed(false, port, "offered.bin");
    FXFTP2 ftp(nullptr, account(relay->hostPort().c_str(), user, password));
    EXPECT_TRUE(ftp.isSecure()) << log();
  }
  for (const bool laterRun : {false, true}) {
    SCOPED_TRACE(laterRun ? "a later run" : "the same run");
    if (laterRun) NetworkOptions::forgetTlsOfThisRun();
    const std::string capture = laterRun ? "later.bin" : "same.bin";
    auto relay = relayed(true, port, capture);
    FXFTP2 ftp(nullptr, account(relay->hostPort().c_str(), user, password));
    EXPECT_FALSE(ftp.running());
    EXPECT_EQ(readFile(dir.file(capture)).find(password), std::string::npos) << "the password went in clear";
    EXPECT_NE(log().find("Connexion impossible sur " + relay->hostPort() +
                         " : le serveur ne propose plus TLS alors qu'il l'a déjà proposé"),
              std::string::npos) << log();
    EXPECT_FALSE(ftp.download(TransferFile("", fx(local()), "paquet.zip")));
    EXPECT_EQ(ftp.getFailure(), FXFTP2::TlsRefused);
  }
  auto unseen = relayed(true, "0", "unseen.bin");
  FXFTP2 ftp(nullptr, account(unseen->hostPort().c_str(), user, password));
  EXPECT_TRUE(ftp.running()) << log();
  EXPECT_NE(readFile(dir.file("unseen.bin")).find(std::string("PASS ") + password), std::string::npos);
}

// Through a local HTTP proxy that only tunnels: named by the setting, or by
// the usual variable when the setting is empty. Both the control and the
// data connections go through it.
struct ProxyCase {
  const char* name;
  const char* variable;  // SELVAR_PROXY or a libcurl variable
  const char* certificate;
};

std::ostream& operator<<(std::ostream& out, const ProxyCase& c) {
  return out << c.name;
}

class ThroughProxy : public FtpsTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ThroughProxy, DownloadGoesThroughTheTunnel) {
  const std::string content = randomBytes(200000, 22);
  writeFile(root() + "/paquet.zip", content);
  startFtps(GetParam().certificate);
  LocalServer proxy;
  ASSERT_TRUE(proxy.start({LocalServer::python(), LocalServer::script("connect_proxy.py"), "--log",
                           dir.file("proxy.txt")}))
      << proxy.error();
  useTls(*GetParam().certificate ? "required" : "off", "ca.pem");
  setenv(GetParam().variable, ("http://" + proxy.hostPort()).c_str(), 1);
  auto ftp = connect();
  EXPECT_TRUE(downloadWait(*ftp, "", fx(local()), "paquet.zip")) << log();
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  const std::string tunnels = readFile(dir.file("proxy.txt"));
  EXPECT_EQ(tunnels.rfind(server.hostPort() + "\n", 0), 0u) << tunnels;  // the control connection first
  EXPECT_GE(std::count(tunnels.begin(), tunnels.end(), '\n'), 2) << "a data connection too: " << tunnels;
}

INSTANTIATE_TEST_SUITE_P(Ftps, ThroughProxy,
                         ::testing::Values(ProxyCase{"setting_plain", "SELVAR_PROXY", ""},
                                           ProxyCase{"setting_tls", "SELVAR_PROXY", "good.pem"},
                                           ProxyCase{"variable", "ftp_proxy", ""}),
                         [](const ::testing::TestParamInfo<ProxyCase>& info) {
                           return std::string(info.param.name);
                         });

// The update server over HTTPS, checked like the FTP server.
struct HttpsCase {
  const char* name;
  const char* certificate;
  bool trustTestCa;
  bool answered;
};

std::ostream& operator<<(std::ostream& out, const HttpsCase& c) {
  return out << c.name;
}

class HttpsUpdateServer : public FtpsTest, public ::testing::WithParamInterface<HttpsCase> {};

TEST_P(HttpsUpdateServer, AnswersOnlyWithAGoodCertificate) {
  std::ofstream(dir.file("catalogue.json"))
      << R"({"shops": {"Boutique": {"type": 16, "version": 12, "version_max": 14, "ip": "192.0.2.7"}}})";
  LocalServer https;
  ASSERT_TRUE(https.start({LocalServer::python(), LocalServer::script("update_server.py"), "--catalogue",
                           dir.file("catalogue.json"), "--tls", certs() + "/" + GetParam().certificate}))
      << https.error();
  if (GetParam().trustTestCa) setenv("SELVAR_CA_FILE", (certs() + "/ca.pem").c_str(), 1);
  setenv("SELVAR_UPDATE_SERVER", ("https://" + https.hostPort()).c_str(), 1);
  FXint version = 0;
  EXPECT_EQ(readVersion("Boutique", version).answered(), GetParam().answered) << log();
  EXPECT_EQ(version, GetParam().answered ? 12 : 0);
  unsetenv("SELVAR_UPDATE_SERVER");
}

INSTANTIATE_TEST_SUITE_P(Https, HttpsUpdateServer,
                         ::testing::Values(HttpsCase{"good_certificate", "good.pem", true, true},
                                           HttpsCase{"wrong_host", "wrong-host.pem", true, false},
                                           HttpsCase{"unknown_authority", "good.pem", false, false}),
                         [](const ::testing::TestParamInfo<HttpsCase>& info) {
                           return std::string(info.param.name);
                         });

// The update server through the proxy setting, over HTTPS (a tunnel).
TEST_F(FtpsTest, UpdateServerThroughTheProxySetting) {
  std::ofstream(dir.file("catalogue.json"))
      << R"({"shops": {"Boutique": {"type": 16, "version": 12, "version_max": 14, "ip": "192.0.2.7"}}})";
  LocalServer https;
  ASSERT_TRUE(https.start({LocalServer::python(), LocalServer::script("update_server.py"), "--catalogue",
                           dir.file("catalogue.json"), "--tls", certs() + "/good.pem"}))
      << https.error();
  LocalServer proxy;
  ASSERT_TRUE(proxy.start({LocalServer::python(), LocalServer::script("connect_proxy.py"), "--log",
                           dir.file("proxy.txt")}))
      << proxy.error();
  setenv("SELVAR_CA_FILE", (certs() + "/ca.pem").c_str(), 1);
  setenv("SELVAR_PROXY", ("http://" + proxy.hostPort()).c_str(), 1);
  setenv("SELVAR_UPDATE_SERVER", ("https://" + https.hostPort()).c_str(), 1);
  FXint version = 0;
  EXPECT_TRUE(readVersion("Boutique", version).answered()) << log();
  EXPECT_EQ(version, 12);
  EXPECT_EQ(readFile(dir.file("proxy.txt")), https.hostPort() + "\n");
  unsetenv("SELVAR_UPDATE_SERVER");
}

// The server goes away in the middle and comes back 3 s later on the same
// port, in clear and over TLS: the real waits (1 s, then 4 s) bring the
// download through, and only the rest comes from the restarted server.
class RestartedServer : public FtpsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RestartedServer, DownloadCompletesWithoutUserAction) {
  Watchdog guard(60000, "a download across a server restart");
  FXFTP2::setRetryWaits(0, 0, 0);
  const std::string certificate = GetParam();
  const std::string content = randomBytes(1500000, 11);
  writeFile(root() + "/paquet.zip", content);
  const std::string port = std::to_string(LocalServer::freePort());
  startFtps(certificate, {"--port", port, "--throttle", "300000"});
  useTls(certificate.empty() ? "off" : "required", "ca.pem");
  auto ftp = connect();
  ASSERT_TRUE(ftp->download(TransferFile("", fx(local()), "paquet.zip")));
  ASSERT_TRUE(waitUntil([&] { return ftp->getDone() > 300000; }, 20000)) << log();
  server.stop();
  const FXlong kept = ftp->getDone();
  std::this_thread::sleep_for(std::chrono::seconds(3));  // the outage itself, not a wait for a result
  startFtps(certificate, {"--port", port, "--count-file", dir.file("count.txt")});
  ASSERT_TRUE(waitUntil([&] { return !ftp->isPending(); }, 30000)) << log();
  EXPECT_TRUE(ftp->getSuccess()) << log();
  EXPECT_TRUE(readFile(local() + "/paquet.zip") == content) << "the local file differs from the remote one";
  const std::string count = readFile(dir.file("count.txt"));
  ASSERT_FALSE(count.empty());
  EXPECT_GE(std::stoll(count), kept) << count;
  const std::string text = log();
  EXPECT_NE(text.find(" sur 4 dans 1 s ("), std::string::npos) << text;
  EXPECT_NE(text.find(" sur 4 dans 4 s ("), std::string::npos) << text;
  EXPECT_EQ(text.find("Erreur FTP"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Ftp, RestartedServer, ::testing::Values("", "good.pem"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? "tls" : "plain");
                         });

}  // namespace
