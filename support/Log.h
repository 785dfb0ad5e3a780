#ifndef SELVAR_LOG_H
#define SELVAR_LOG_H

#include <fox-1.6/fx.h>

/*
 * Process-wide diagnostic log.
 *
 * Error paths write one entry per failure to an append-only text file; the
 * file is opened and closed around each entry so others may read, move or
 * delete it in between. Nothing is written until a path has been set, and
 * the log never reports a failure of its own: an entry that cannot be
 * written is dropped. Entries are assembled privately and written with one
 * call, so entries from several threads follow each other whole. An entry
 * ends in exactly one line end and holds no empty line, whether or not its
 * message ends in "\n".
 */

/// Set the log file's path; an empty path disables the file
void setLogPath(const FX::FXString& path);

/// Current log file path
FX::FXString logPath();

/// Append a timestamped entry; a file above 600000 bytes is started anew first
void logMessage(const FX::FXString& message);

/// Append a plain, indented entry; never truncates the file
void logLine(const FX::FXString& message);

/// Replace the last error text
void setLastError(const FX::FXString& message);

/// Empty the last error text
void clearLastError();

/// Copy of the last error text
FX::FXString lastError();

/// Append a timing entry for the label, stamped with the high-resolution clock
void traceTime(const FX::FXString& label);

/// Append a timing entry stamped with the given clock value (nanoseconds since 1970)
void traceTimeAt(const FX::FXString& label, FX::FXlong nanoseconds);

/// Copy of the accumulated timing trace
FX::FXString traceText();

/// Empty the timing trace
void clearTrace();

#endif
