#include "net/NetworkOptions.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Log.h"
#include "support/Platform.h"
#include "support/Settings.h"

using namespace FX;

namespace {

bool readWhole(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  return static_cast<bool>(in) || in.eof();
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
  if (value.empty() || comparecase(value, "try") == 0) return TLS_TRY;
  if (comparecase(value, "off") == 0) return TLS_OFF;
  if (comparecase(value, "required") != 0) logMessage("Réglage ftpTls inconnu '" + value + "' : TLS exigé");
  return TLS_REQUIRED;
}

void NetworkOptions::apply(CURL* transfer, bool tunnel) const {
  if (!caFile.empty()) {
    // libcurl takes either its bundle or a file: hand over both in one blob.
    std::string bundle;
    std::string vendor;
    const char* system = nullptr;
    if (curl_easy_getinfo(transfer, CURLINFO_CAINFO, &system) != CURLE_OK) system = nullptr;
    if (readWhole(caFile.text(), vendor) && !vendor.empty()) {
      if (system) readWhole(system, bundle);
      bundle += "\n" + vendor;
      curl_blob blob = {const_cast<char*>(bundle.data()), bundle.size(), CURL_BLOB_COPY};
      curl_easy_setopt(transfer, CURLOPT_CAINFO_BLOB, &blob);
    } else {
      logMessage("Fichier de certificats illisible (réglage caFile) : " + caFile);
      curl_easy_setopt(transfer, CURLOPT_CAINFO, caFile.text());
      curl_easy_setopt(transfer, CURLOPT_CAPATH, nullptr);
    }
  }
  if (!proxy.empty()) curl_easy_setopt(transfer, CURLOPT_PROXY, proxy.text());
  curl_easy_setopt(transfer, CURLOPT_HTTPPROXYTUNNEL, tunnel ? 1L : 0L);
}
