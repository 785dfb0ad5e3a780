/*
 * Builds an FTP session's configuration from the server passed in and the settings' FTP account.
 */
#include "net/FtpConfig.h"

#include "support/Settings.h"

using namespace FX;

FtpConfig FtpConfig::fromSettings(const FXString& server) {
  FtpConfig config;
  config.host = server;
  config.user = Settings::ftpUser();
  config.password = Settings::ftpPassword();
  return config;
}
