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
 * A query fails when the answer is empty or starts with "Err": the message
 * (the query's prefix followed by the answer) is stored as the last error
 * and logged, and the output is left untouched. The HTTP status is not
 * looked at. The queries block the calling thread until the answer is read,
 * or until a time limit of UrlStream ends a transfer that stays silent: the
 * query then fails as if nothing had come back.
 */

/// Base URL of the update server from the setting, without a trailing "/"
FX::FXString updateServerBase();

/// Percent-encode a value for a query string (RFC 3986: all but unreserved characters)
FX::FXString percentEncode(const FX::FXString& value);

/// Value of a numeric answer: leading blanks skipped, then base-10 digits only
/// (a sign is not a digit), up to the first other character; 0 when no digit
/// comes first; values beyond 32 bits give the largest one
FX::FXint decimalAnswer(const FX::FXString& answer);

/// The shop's version, latest version and edition flags, asked in this order;
/// stops at the first query that got no answer in time (the server is
/// silent: asking on would only wait again). Outputs of failed or unasked
/// queries are left untouched; true when all three succeeded. silent, when
/// given, tells whether a query got no answer at all (server unreachable,
/// silent or sending nothing) rather than an "Err" answer
bool rechercherServeur(const FX::FXString& shop, FX::FXint& version, FX::FXint& versionMax, FX::FXint& flags,
                       bool* silent = nullptr);

/// Edition flags of the shop (0x20, 0x10, 0x08 bits; 0 for an unknown shop)
bool readType(const FX::FXString& shop, FX::FXint& flags);

/// Current version of the shop
bool readVersion(const FX::FXString& shop, FX::FXint& version);

/// Latest version offered to the shop
bool readVersionMax(const FX::FXString& shop, FX::FXint& version);

/// Package location for a version and system: FTP host, "/", file name (line feed kept when sent);
/// silent, when given, tells whether nothing at all came back
bool readFichier(FX::FXint version, const FX::FXString& system, FX::FXString& location,
                 bool* silent = nullptr);

/// Address text of the shop (line feed kept when sent)
bool readIp(const FX::FXString& shop, FX::FXString& address);

/// Record the shop's version on the server; fails on an "Err" answer or when nothing could be read
bool ecrireVersion(const FX::FXString& shop, FX::FXint version);

#endif
