#ifndef SELVAR_SETTINGS_H
#define SELVAR_SETTINGS_H

#include <fox-1.6/fx.h>

/*
 * The installer's settings: the update server's address, the download
 * account, the log path and the key packages are signed with. Each is read from the toolkit registry of the
 * application "Install" (section "Settings") and can be overridden by an
 * environment variable, which wins whenever it is defined:
 *
 *   key            environment variable
 *   updateServer   SELVAR_UPDATE_SERVER
 *   ftpUser        SELVAR_FTP_USER
 *   ftpPassword    SELVAR_FTP_PASSWORD
 *   logPath        SELVAR_LOG_PATH
 *   packageKey     SELVAR_PACKAGE_KEY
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

  /// Read one setting: the environment variable when defined, else the registry entry
  static FX::FXString value(const FX::FXchar* key, const FX::FXchar* environmentVariable);
};

#endif
