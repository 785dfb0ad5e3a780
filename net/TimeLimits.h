#ifndef SELVAR_TIMELIMITS_H
#define SELVAR_TIMELIMITS_H

#include <fox-1.6/fx.h>

/*
 * How long the network clients wait for a server before they give up, so
 * that a server that accepts a connection and then says nothing cannot
 * hold the installer for ever. Tests shorten them through
 * UrlStream::setTimeLimits, FXFTP2::setIdleLimit and FXFTP2::setSmallFileLimit.
 */

/// Longest time to connect to the update server, in milliseconds
const FX::FXuint connectLimitMs = 15000;

/// Longest time a transfer may go without receiving or sending a byte, in milliseconds
const FX::FXuint idleLimitMs = 30000;

/// Longest time a bounded download (a signature: a few kilobytes) may take
/// in all, its tries and the waits between them included, in milliseconds:
/// a server trickling a byte now and then is never silent, yet holds the run
const FX::FXuint smallFileLimitMs = 60000;

#endif
