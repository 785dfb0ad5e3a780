#ifndef SELVAR_UPDATESERVER_H
#define SELVAR_UPDATESERVER_H

#include <fox-1.6/fx.h>

/*
 * Queries to the vendor's update server.
 *
 * Each query is one HTTP GET of a server script whose answer is the first
 * line of the body (at most 1023 bytes). The server's base address is the
 * updateServer setting: a host or host:port is reached over plain HTTP, a
 * value starting with "http://" or "https://" is used as it stands. Values
 * placed in the query are percent-encoded.
 *
 * Each query returns a ServerReply that keeps the grade of its outcome:
 * answered, refused (an answer starting with "Err") or silent (nothing came
 * back: server unreachable or silent, or an empty body). A failed query
 * logs its message (the query's prefix followed by the answer), returns it
 * in the reply and leaves the output untouched. The HTTP status is not
 * looked at. The queries block the calling thread until the answer is read,
 * or until a time limit of UrlStream ends a transfer that stays silent: the
 * query then fails as if nothing had come back.
 */

/// How a query to the update server ended
struct ServerReply {
  /// Grades of outcome, from the best
  enum Grade {
    Answered,  ///< The server answered; the output holds the answer
    Refused,   ///< The server answered with an error ("Err...")
    Silent     ///< Nothing came back: unreachable, silent or empty
  };
  Grade grade;           ///< What happened
  FX::FXString message;  ///< The failure's message as logged; empty when answered
  /// True when the server answered
  bool answered() const { return grade == Answered; }
};

/// Base URL of the update server from the setting, without a trailing "/"
FX::FXString updateServerBase();

/// Host name of the update server, without scheme, account or port; empty when the setting names none
FX::FXString updateServerHost();

/// True when the update server is reached over https://: libcurl checks its certificate, so its answers
/// come from it
bool updateServerAuthenticated();

/// Percent-encode a value for a query string (RFC 3986: all but unreserved characters)
FX::FXString percentEncode(const FX::FXString& value);

/// Value of a numeric answer: leading blanks skipped, then base-10 digits only
/// (a sign is not a digit), up to the first other character; 0 when no digit
/// comes first; values beyond 32 bits give the largest one
FX::FXint decimalAnswer(const FX::FXString& answer);

/// The shop's version, latest version and edition flags, asked in this order;
/// stops at the first query that got no answer in time (the server is
/// silent: asking on would only wait again). Outputs of failed or unasked
/// queries are left untouched. Answered when all three were; otherwise the
/// worst grade met (silent before refused), with the message of the last
/// query that had it
ServerReply rechercherServeur(const FX::FXString& shop, FX::FXint& version, FX::FXint& versionMax,
                              FX::FXint& flags);

/// Edition flags of the shop (0x20, 0x10, 0x08 bits; 0 for an unknown shop)
ServerReply readType(const FX::FXString& shop, FX::FXint& flags);

/// Current version of the shop
ServerReply readVersion(const FX::FXString& shop, FX::FXint& version);

/// Latest version offered to the shop
ServerReply readVersionMax(const FX::FXString& shop, FX::FXint& version);

/// Package location for a version and system: FTP host, "/", file name (line feed kept when sent)
ServerReply readFichier(FX::FXint version, const FX::FXString& system, FX::FXString& location);

/// Address text of the shop (line feed kept when sent)
ServerReply readIp(const FX::FXString& shop, FX::FXString& address);

/// Record the shop's version on the server; refused on an "Err" answer, silent
/// when nothing could be read (that message is not logged)
ServerReply ecrireVersion(const FX::FXString& shop, FX::FXint version);

#endif
