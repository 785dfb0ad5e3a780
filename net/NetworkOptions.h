#ifndef SELVAR_NETWORKOPTIONS_H
#define SELVAR_NETWORKOPTIONS_H

#include <fox-1.6/fx.h>

#include <curl/curl.h>

/*
 * What the update-server client and the FTP client set alike on a libcurl
 * transfer: the certificates it trusts and the proxy it goes through.
 *
 * Certificates are checked against the system's store; the caFile setting
 * adds a vendor's own authority to it (libcurl's bundle and the vendor's
 * file are handed over together; Schannel on Windows has no bundle and
 * trusts either its store or the file, so there the file alone). Each file
 * is read once per run, and the caFile only when it is a regular file of at
 * most 1 MiB: otherwise every TLS connection fails (libcurl's bad CA file
 * result, the setting named in the log) rather than trusting less or more
 * than asked, and nothing waits on a pipe. The proxy setting, when set, names the
 * proxy of every transfer; otherwise libcurl's usual variables (http_proxy,
 * https_proxy, ftp_proxy, all_proxy, no_proxy) apply, and when none of them
 * is set, the system's own proxy setting (Windows). FTP goes through an
 * HTTP proxy as a tunnel (CONNECT), so that FTPS stays end to end.
 *
 * TLS on FTP follows the ftpTls setting, "required" unless set otherwise.
 * In the try mode, a server that once offered TLS (in this run or an
 * earlier one: the registry keeps it) is used over TLS or not at all, so
 * that a man in the middle who hides the offer gets no login in clear.
 *
 * The settings are read by the caller's thread when the options are made.
 */
class NetworkOptions {
public:
  /// How the FTP client uses TLS (setting ftpTls)
  enum FtpTls {
    TlsTry,       ///< TLS when the server offers it, clear otherwise unless it once offered it
    TlsRequired,  ///< TLS or nothing: the login never goes out in clear (the default)
    TlsOff        ///< Always clear
  };
private:
  FX::FXString caFile;  // Vendor's authority file; empty for the system store alone
  FX::FXString proxy;   // Proxy of every transfer; empty for libcurl's variables
  FtpTls ftpTls;        // How the FTP client uses TLS
public:
  /// Read the settings caFile, proxy and ftpTls
  NetworkOptions();

  /// How the FTP client uses TLS
  FtpTls tlsMode() const { return ftpTls; }

  /// How the FTP client uses TLS with the server (host or host:port): the try mode is the required one
  /// for a server that once offered TLS
  FtpTls tlsModeFor(const FX::FXString& server) const;

  /// True when the server (host or host:port, any case) offered TLS in this run or an earlier one
  static bool offeredTls(const FX::FXString& server);

  /// Remember that the server (host or host:port, any case) offered TLS, in this run and the later ones
  static void rememberTls(const FX::FXString& server);

  /// Forget the servers remembered in this run; the registry's stay (for tests that reuse ports)
  static void forgetTlsOfThisRun();

  /// The ftpTls setting's value for a text: "required", "try", "off" (any case), empty for the default
  /// (TlsRequired); an unknown text gives TlsRequired, the safe reading of a mistyped value
  static FtpTls parseTls(const FX::FXString& text);

  /// The proxy to use from a system proxy list: "host:port" alone, or the https=, else http=, else first entry
  /// of a list such as "http=a:80;https=b:443" (entries apart by ";" or blanks); empty for an empty list
  static FX::FXString proxyFromList(const FX::FXString& list);

  /// Set the certificates and the proxy on a transfer; tunnel asks an HTTP proxy for a CONNECT tunnel
  void apply(CURL* transfer, bool tunnel) const;
};

#endif
