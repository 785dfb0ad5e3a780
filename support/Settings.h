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
 *   ftpHosts       SELVAR_FTP_HOSTS
 *
 * The password is handed to the FTP client only; never log or show it.
 *
 * Besides the settings, the same registry keeps what the FTP client learnt
 * in earlier runs: the servers that once offered TLS (section "TlsServers"),
 * which the try mode never uses in clear again.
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

  /// TLS on the FTP connection: "required" (the default, also when empty), "try" or "off"
  static FX::FXString ftpTls();

  /// FTP servers the download account may be sent to besides the update server's own host: hosts or
  /// host:port, apart by commas or blanks; empty for none
  static FX::FXString ftpHosts();

  /// True when the registry records the FTP server (host or host:port, lower case) as one that offered TLS
  static bool tlsServerKnown(const FX::FXString& server);

  /// Record the FTP server (host or host:port, lower case) as one that offered TLS, for the later runs
  static void rememberTlsServer(const FX::FXString& server);

  /// File of a vendor's own certificate authority, trusted besides the system's; empty for none
  static FX::FXString caFile();

  /// Proxy for the update server and the download; empty leaves libcurl's proxy variables in force
  static FX::FXString proxy();

  /// Read one setting: the environment variable when defined, else the registry entry
  static FX::FXString value(const FX::FXchar* key, const FX::FXchar* environmentVariable);
};

#endif
