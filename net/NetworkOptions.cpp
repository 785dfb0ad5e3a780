#include "net/NetworkOptions.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "support/Log.h"
#include "support/Platform.h"
#include "support/Settings.h"

using namespace FX;

namespace {

// A vendor's authority file holds a few certificates: anything larger is
// not one.
const FXlong caFileLimit = 1 << 20;
const FXlong systemBundleLimit = 64 << 20;

// The certificate files, each read once per run whatever the number of
// queries and downloads; an empty entry for one that could not be read.
std::mutex bundlesLock;
std::map<std::string, std::string> bundles;

// The bytes of a certificate file, read on first use; false when it is not a
// regular file of at most limit bytes holding something.
bool bundleOf(const std::string& path, FXlong limit, std::string& bytes) {
  std::lock_guard<std::mutex> hold(bundlesLock);
  auto found = bundles.find(path);
  if (found == bundles.end()) {
    std::string read;
    if (!readRegularFile(path.c_str(), limit, read)) read.clear();
    found = bundles.emplace(path, std::move(read)).first;
  }
  bytes = found->second;
  return !bytes.empty();
}

// The FTP servers known to have offered TLS in this run, whether or not the
// registry could keep them.
std::mutex tlsServersLock;
std::set<std::string> tlsServers;

FXString serverKey(const FXString& server) {
  FXString key(server);
  key.trim();
  key.lower();
  return key;
}

}  // namespace

NetworkOptions::NetworkOptions()
    : caFile(Settings::caFile()), proxy(Settings::proxy()), ftpTls(parseTls(Settings::ftpTls())) {
  caFile.trim();
  proxy.trim();
  // libcurl's own variables come before the system's setting.
  bool variables = false;
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY", "all_proxy",
                           "ALL_PROXY"}) {
    variables = variables || getenv(name) != nullptr;
  }
  if (proxy.empty() && !variables) proxy = proxyFromList(systemProxyList());
}

FXString NetworkOptions::proxyFromList(const FXString& list) {
  FXString text(list);
  text.substitute(';', ' ');
  text.simplify();
  FXString plain;
  FXString http;
  FXString https;
  for (FXint i = 0; i < text.contains(' ') + 1; ++i) {
    const FXString entry = text.section(' ', i);
    const FXint equals = entry.find('=');
    if (equals < 0) {
      if (plain.empty()) plain = entry;
    } else if (comparecase(entry.left(equals), "https") == 0) {
      https = entry.mid(equals + 1, entry.length());
    } else if (comparecase(entry.left(equals), "http") == 0) {
      http = entry.mid(equals + 1, entry.length());
    }
  }
  if (!https.empty()) return https;
  if (!http.empty()) return http;
  return plain;
}

NetworkOptions::FtpTls NetworkOptions::parseTls(const FXString& text) {
  FXString value(text);
  value.trim();
  if (value.empty()) return TlsRequired;
  if (comparecase(value, "try") == 0) return TlsTry;
  if (comparecase(value, "off") == 0) return TlsOff;
  if (comparecase(value, "required") != 0) logMessage("Réglage ftpTls inconnu '" + value + "' : TLS exigé");
  return TlsRequired;
}

NetworkOptions::FtpTls NetworkOptions::tlsModeFor(const FXString& server) const {
  return ftpTls == TlsTry && offeredTls(server) ? TlsRequired : ftpTls;
}

bool NetworkOptions::offeredTls(const FXString& server) {
  const FXString key = serverKey(server);
  {
    std::lock_guard<std::mutex> hold(tlsServersLock);
    if (tlsServers.count(key.text())) return true;
  }
  return Settings::tlsServerKnown(key);
}

void NetworkOptions::rememberTls(const FXString& server) {
  const FXString key = serverKey(server);
  {
    std::lock_guard<std::mutex> hold(tlsServersLock);
    if (!tlsServers.insert(key.text()).second) return;
  }
  Settings::rememberTlsServer(key);
}

void NetworkOptions::forgetTlsOfThisRun() {
  std::lock_guard<std::mutex> hold(tlsServersLock);
  tlsServers.clear();
}

void NetworkOptions::apply(CURL* transfer, bool tunnel) const {
  if (!caFile.empty()) {
    // libcurl takes either its bundle or a file: hand over both in one blob.
    std::string bundle;
    std::string vendor;
    const char* system = nullptr;
    if (curl_easy_getinfo(transfer, CURLINFO_CAINFO, &system) != CURLE_OK) system = nullptr;
    if (bundleOf(caFile.text(), caFileLimit, vendor)) {
      if (system) bundleOf(system, systemBundleLimit, bundle);
      bundle += "\n" + vendor;
      curl_blob blob = {const_cast<char*>(bundle.data()), bundle.size(), CURL_BLOB_COPY};
      curl_easy_setopt(transfer, CURLOPT_CAINFO_BLOB, &blob);
    } else {
      // Every TLS connection fails, with libcurl's "bad CA file" result, and
      // libcurl never opens the file itself: a pipe there would hold it.
      logMessage("Fichier de certificats illisible (réglage caFile) : " + caFile);
      curl_easy_setopt(transfer, CURLOPT_CAINFO, "");
      curl_easy_setopt(transfer, CURLOPT_CAPATH, nullptr);
    }
  }
  if (!proxy.empty()) curl_easy_setopt(transfer, CURLOPT_PROXY, proxy.text());
  curl_easy_setopt(transfer, CURLOPT_HTTPPROXYTUNNEL, tunnel ? 1L : 0L);
}
