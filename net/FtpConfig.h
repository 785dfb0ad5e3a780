#ifndef SELVAR_FTPCONFIG_H
#define SELVAR_FTPCONFIG_H

#include <fox-1.6/fx.h>

#include "net/NetworkOptions.h"

/*
 * Everything an FTP session is made from, in one value: the server, the
 * account and the network options (TLS, certificates, proxy). The client
 * reads nothing from its surroundings; whoever opens a session decides
 * where each part comes from, usually the settings (fromSettings).
 */
class FtpConfig {
public:
  FX::FXString host;       ///< Server, host or host:port
  FX::FXString user;       ///< Account name
  FX::FXString password;   ///< Account password; never logged
  NetworkOptions network;  ///< TLS mode, certificates and proxy
public:
  /// The server with the account of the settings ftpUser and ftpPassword and
  /// the network options of the settings (read now, on the caller's thread)
  static FtpConfig fromSettings(const FX::FXString& host);
};

#endif
