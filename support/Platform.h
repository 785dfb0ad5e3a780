#ifndef SELVAR_PLATFORM_H
#define SELVAR_PLATFORM_H

#include <fox-1.6/fx.h>

#include <string>
#include <vector>

/*
 * The few places where the installer depends on the operating system.
 * One source file per platform implements them (platform_posix.cpp on
 * Linux); the build compiles exactly one of them.
 */

/// Where a fresh installation goes, ending in "/"
FX::FXString defaultInstallFolder();

/// Outcome of writing a desktop shortcut
enum class ShortcutStatus {
  Written,   ///< Shortcut file (and any companion launcher) written
  NotBuilt,  ///< The link could not be put together from its parts
  NotSaved   ///< The link could not be written to the desktop
};

/// Write the shell link linkFile pointing at target, with a description and
/// an icon file and index; the platform may write a native launcher beside it
ShortcutStatus writeShortcut(const FX::FXString& linkFile, const FX::FXString& target,
                             const FX::FXString& description, const FX::FXString& iconFile,
                             FX::FXint iconIndex);

/// The user's desktop folder, with "/" separators
FX::FXString desktopDirectory();

/// Local calendar date and time, to the second
struct LocalTime {
  FX::FXint year;    ///< Four digits
  FX::FXint month;   ///< 1 to 12
  FX::FXint day;     ///< 1 to 31
  FX::FXint hour;    ///< 0 to 23
  FX::FXint minute;  ///< 0 to 59
  FX::FXint second;  ///< 0 to 59 (60 on a leap second)
};

/// Current local date and time; 1 January 1980 at midnight when the clock cannot be read
LocalTime localTime();

/// Make the sockets layer ready for the network clients; false when it cannot start
bool startSockets();

/// The proxy list the system's own settings name for web traffic, as they
/// give it ("host:port", or entries such as "http=host:port;https=host:port");
/// empty when none is set, or on systems without such a setting
FX::FXString systemProxyList();

/// Start a thread running entry(argument), with the given stack size (0 for
/// the default); its handle goes to thread; false when it could not start
bool startThread(void (*entry)(void*), void* argument, unsigned long stacksize, FX::FXThreadID& thread);

/// Wait for a thread started by startThread() to end and release it; false for a null thread
bool joinThread(FX::FXThreadID thread);

/// Read up to n bytes at offset of an open file without using its file
/// position, so that several threads may read one file; the count read
/// (short only at the end of the file), or -1 on an error
FX::FXival readAt(FX::FXInputHandle file, FX::FXlong offset, void* data, FX::FXival n);

/// Processors the process may run on; at least 1
FX::FXint processorCount();

/// Longest path, in bytes of UTF-8, that the toolkit's file and folder calls
/// take on this system (on Windows they hold a path in MAX_PATH characters)
FX::FXint longestPath();

/// Delete one file; folders are left alone; false when nothing was deleted
bool deleteOneFile(const FX::FXString& path);

/// Bytes the calling user may still write on the file system that holds the
/// existing folder (space kept for the administrator left out); false when
/// the folder cannot be queried
bool freeDiskSpace(const FX::FXString& folder, FX::FXulong& bytes);

/// What the calling thread's last failed system call met
struct SystemError {
  bool diskFull;      ///< The disk, or the user's share of it, is full
  FX::FXString text;  ///< The system's own words, for the log
};

/// The calling thread's last system error; read it right after the call that failed
SystemError lastSystemError();

/// What a path names, its last component never followed when it is a link
enum class EntryKind {
  Missing,  ///< Nothing there
  Folder,   ///< A real folder
  File,     ///< A regular file
  Other     ///< A link, a reparse point, a pipe, a device or anything else
};

/// Kind of the entry at path, without following a link
EntryKind entryKind(const FX::FXString& path);

/// True when both paths, links followed, name one existing entry, however
/// they spell it ("/home/x/." and "/home/x")
bool sameEntry(const FX::FXString& first, const FX::FXString& second);

/// True when path, links followed, names the root of the system's tree
/// ("/") or of a drive ("c:/")
bool fileSystemRoot(const FX::FXString& path);

/// True when the entry at path was made by this process's user and no one
/// else may write it (always true where the system cannot tell)
bool ownedPrivately(const FX::FXString& path);

/// Create a folder only its owner may use; false when anything is there already
bool makePrivateFolder(const FX::FXString& path);

/// Create an installation folder: full control for its owner, the
/// administrators and the system, read and execute for other users, passed
/// on to everything made in it; false when anything is there already
bool makeInstallFolder(const FX::FXString& path);

/// True when another user than this process's (the administrators and the
/// system left out) may add, rename or delete entries in the folder at path
bool writableByOthers(const FX::FXString& path);

/*
 * Folders held open: a name is looked up inside a held folder, never
 * through a link (nor a reparse point) at any level, so a folder renamed
 * or swapped for a link after it was opened leads nowhere else. Folders
 * someone else might touch are walked, renamed and deleted this way.
 */

/// A held folder; noFolder() for none
typedef FX::FXival FolderHandle;

/// A handle that holds no folder
FolderHandle noFolder();

/// Hold the folder at path as the path names it (links on the way
/// followed: the user chose it); false for anything but a folder
bool openFolder(const FX::FXString& path, FolderHandle& folder);

/// Hold the real folder name inside parent, never through a link; false for anything else
bool openFolderAt(FolderHandle parent, const FX::FXString& name, FolderHandle& folder);

/// Release a folder from openFolder or openFolderAt
void closeFolder(FolderHandle folder);

/// True when the held folder was made by this process's user and no one else may write it
bool heldPrivately(FolderHandle folder);

/// Names in the held folder, hidden ones included, "." and ".." left out; false when it cannot be read
bool listFolderAt(FolderHandle folder, std::vector<FX::FXString>& names);

/// Kind of the entry name inside parent, without following a link
EntryKind entryKindAt(FolderHandle parent, const FX::FXString& name);

/// Make the folder name inside parent (open to all but for the process's
/// mask, or inheriting its parent's access list); false when anything is there
bool makeFolderAt(FolderHandle parent, const FX::FXString& name);

/// Delete the file, link or empty folder name inside parent, never what a link designates
bool removeAt(FolderHandle parent, const FX::FXString& name);

/// Move the entry name inside from to newName inside to, never replacing
/// anything there; a link is moved, not followed
bool renameAt(FolderHandle from, const FX::FXString& name, FolderHandle to, const FX::FXString& newName);

/// Give the regular file name inside to the permission bits of the regular
/// file name inside from, neither through a link (true where the system has no modes)
bool copyModeAt(FolderHandle from, const FX::FXString& name, FolderHandle to, const FX::FXString& newName);

/// Read the whole regular file at path, at most limit bytes, never through a
/// link and never waiting on a pipe; false when it is anything else
bool readPrivateFile(const FX::FXString& path, FX::FXlong limit, std::string& bytes);

/// Read the whole regular file at path (a link to one included), at most
/// limit bytes, never waiting on a pipe or a device; false when it is
/// anything else, larger, or unreadable
bool readRegularFile(const FX::FXString& path, FX::FXlong limit, std::string& bytes);

/// How writePrivateFile opens its file
enum class WriteMode {
  CreateNew,  ///< Create the file; fail when anything is there
  Append      ///< Append to the file, creating it when missing
};

/// Write bytes to a regular file only its owner may use, never through a
/// link, and force them to the disk; false when anything else is there
bool writePrivateFile(const FX::FXString& path, WriteMode mode, const std::string& bytes);

/// Give a file the permission bits mode, never through a link; false for a
/// link or when the mode cannot be set (true where the system has no modes)
bool setModeNoFollow(const FX::FXString& path, FX::FXuint mode);

/// Outcome of lockFolder
enum class LockStatus {
  Locked,  ///< The lock is held
  Busy,    ///< Another process holds it
  Failed   ///< The folder could not be locked
};

/// Take the exclusive lock of an installation folder; it lasts until
/// unlockFolder or the end of the process, whichever comes first
LockStatus lockFolder(const FX::FXString& folder, FX::FXival& handle);

/// Release a lock taken by lockFolder
void unlockFolder(FX::FXival handle);


/// A handle that names no file
FX::FXInputHandle noFileHandle();

/// Open a regular file for reading, never through a link; on Windows no one
/// may write, rename or delete it while it is open. False for anything else
bool openReadOnly(const FX::FXString& path, FX::FXInputHandle& handle);

/// A second handle on the same open file, for a reader that closes its own
bool duplicateHandle(FX::FXInputHandle handle, FX::FXInputHandle& copy);

/// Close a handle from openReadOnly or duplicateHandle
void closeHandle(FX::FXInputHandle handle);

#endif
