#ifndef SELVAR_TIMELIMITS_H
#define SELVAR_TIMELIMITS_H

#include <fox-1.6/fx.h>

/*
 * How long the network clients wait for a server before they give up, so
 * that a server that accepts a connection and then says nothing cannot
 * hold the installer for ever. Tests shorten them through
 * UrlStream::setTimeLimits and FXFTP2::setIdleLimit.
 */

/// Longest time to connect to the update server, in milliseconds
const FX::FXuint connectLimitMs = 15000;

/// Longest time a transfer may go without receiving or sending a byte, in milliseconds
const FX::FXuint idleLimitMs = 30000;

#endif
