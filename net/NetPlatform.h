#ifndef SELVAR_NETPLATFORM_H
#define SELVAR_NETPLATFORM_H

/*
 * The few socket-layer calls that differ between platforms. One source file
 * per platform implements them (platform_posix.cpp here; a Windows build
 * would start Windows sockets 2.2 in its own file).
 */

#include <fox-1.6/fx.h>

/// Make the sockets layer ready for the FTP client; false when it cannot start
bool startSockets();

#endif
