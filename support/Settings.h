#ifndef SELVAR_SETTINGS_H
#define SELVAR_SETTINGS_H

#include <fox-1.6/fx.h>

/*
 * The installer's settings: the update server's address, the download
 * account, the log path, the key packages are signed with, and how the
 * network clients use TLS and a proxy. Each is read from the toolkit registry of the
 * application "Install" (section "Settings") and can be overridden by an
 * environment variable, which wins whenever it is defined:
 *
 *   key            environment variable
 *   updateServer   SELVAR_UPDATE_SERVER
 *   ftpUser        SELVAR_FTP_USER
 *   ftpPassword    SELVAR_FTP_PASSWORD
 *   logPath        SELVAR_LOG_PATH
 *   packageKey     SELVAR_PACKAGE_KEY
 *   ftpTls         SELVAR_FTP_TLS
 *   caFile         SELVAR_CA_FILE
 *   proxy          SELVAR_PROXY
 *
 * The password is handed to the FTP client only; never log or show it.
 */
class Settings {
public:
  /// Update server: host, host:port, or a full http:// or https:// base
  static FX::FXString updateServer();

  /// User name of the download account
  static FX::FXString ftpUser();

  /// Password of the download account
  static FX::FXString ftpPassword();

  /// Diagnostic log path; empty leaves the log off
  static FX::FXString logPath();

  /// Vendor's public key (base64 line of a minisign.pub); empty installs unsigned packages
  static FX::FXString packageKey();

  /// TLS on the FTP connection: "required", "try" (the default, also when empty) or "off"
  static FX::FXString ftpTls();

  /// File of a vendor's own certificate authority, trusted besides the system's; empty for none
  static FX::FXString caFile();

  /// Proxy for the update server and the download; empty leaves libcurl's proxy variables in force
  static FX::FXString proxy();

  /// Read one setting: the environment variable when defined, else the registry entry
  static FX::FXString value(const FX::FXchar* key, const FX::FXchar* environmentVariable);
};

#endif
