#ifndef SELVAR_PACKAGELOCATION_H
#define SELVAR_PACKAGELOCATION_H

#include <fox-1.6/fx.h>

/*
 * Where the update server says a package lies: its answer to read_fichier,
 * "host/file" or "host:port/file" (anything between the first and the last
 * "/" is not used), read by parsePackageLocation. The answer is outside
 * input: the file name is used in a local folder only when fileUsable()
 * holds, and the server only when serverUsable() does. The download account
 * goes to the server only when accountAllowed() holds: an answer that came
 * over plain HTTP may have been written by anyone on the way, and must not
 * choose who receives the account.
 */
class PackageLocation {
public:
  FX::FXString host;   ///< FTP server's host name: the text before the first "/" and its port
  FX::FXint port;      ///< Port given after the host; 0 when none (the standard port), -1 when not a port number
  FX::FXString file;   ///< Package file name: the text after the last "/", or the whole answer without "/"
public:
  /// An empty location
  PackageLocation() : port(0) {}

  /// Read the server's answer; the line end it may carry is not part of it
  static PackageLocation parse(const FX::FXString& answer);

  /// Host, or host:port, as the FTP client takes it
  FX::FXString server() const;

  /// True when the file name names one file of a folder and nothing else
  bool fileUsable() const;

  /// True when the host is not empty and the port, if any, is a port number
  bool serverUsable() const;

  /// True when the download account may be sent to the server: a host listed in the ftpHosts setting (an
  /// entry with a port allows that port only), the update server's own host, or any host when the update
  /// server is reached over https://; host names compare in any case
  bool accountAllowed() const;
};

#endif
