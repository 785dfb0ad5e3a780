#include "support/Settings.h"

#include <cstdlib>

using namespace FX;

namespace {

// Where the FTP servers that offered TLS are kept, one key each.
const FXchar tlsSection[] = "TlsServers";

}  // namespace

FXString Settings::value(const FXchar* key, const FXchar* environmentVariable) {
  if (const char* overridden = getenv(environmentVariable)) return FXString(overridden);
  // Read afresh each time: the settings are asked a handful of times per run.
  FXRegistry registry("Install", FXString::null);
  registry.read();
  return FXString(registry.readStringEntry("Settings", key, ""));
}

FXString Settings::updateServer() {
  return value("updateServer", "SELVAR_UPDATE_SERVER");
}

FXString Settings::ftpUser() {
  return value("ftpUser", "SELVAR_FTP_USER");
}

FXString Settings::ftpPassword() {
  return value("ftpPassword", "SELVAR_FTP_PASSWORD");
}

FXString Settings::logPath() {
  return value("logPath", "SELVAR_LOG_PATH");
}

FXString Settings::packageKey() {
  return value("packageKey", "SELVAR_PACKAGE_KEY");
}

FXString Settings::ftpTls() {
  return value("ftpTls", "SELVAR_FTP_TLS");
}

FXString Settings::caFile() {
  return value("caFile", "SELVAR_CA_FILE");
}

FXString Settings::proxy() {
  return value("proxy", "SELVAR_PROXY");
}

FXString Settings::ftpHosts() {
  return value("ftpHosts", "SELVAR_FTP_HOSTS");
}

bool Settings::tlsServerKnown(const FXString& server) {
  FXRegistry registry("Install", FXString::null);
  registry.read();
  return registry.existingEntry(tlsSection, server.text());
}

// The application's own copy too, when there is one: it writes its registry
// back at exit and would drop an entry it never saw.
void Settings::rememberTlsServer(const FXString& server) {
  FXRegistry registry("Install", FXString::null);
  registry.read();
  registry.writeStringEntry(tlsSection, server.text(), "1");
  registry.write();
  if (FXApp* application = FXApp::instance()) application->reg().writeStringEntry(tlsSection, server.text(), "1");
}
