#ifndef SELVAR_FXARCHIVE_H
#define SELVAR_FXARCHIVE_H

#include "archive/FXArchiveItem.h"

#include <atomic>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct SystemError;

/*
 * Format-independent half of an archive: owns the entry tree, finds entries
 * through a dictionary, builds the tree from the stored paths a format
 * reader hands it, and moves whole trees between the archive and a folder
 * (toDir, fromDir). Loading or saving follows the direction of the stream
 * given to open(). The formats derive from it: FXArchiveCustom, FXArchiveZip.
 *
 * Dictionary keys: a file entry is filed under its own name alone (the
 * first one filed wins), a folder made on the way to a stored path under
 * its path without the trailing "/"; folders added by fromDir are not filed.
 * Those folders are found through their parent and name, so that filing a
 * stored path costs its length, whatever its depth.
 *
 * A format reader checks each stored path against the caps (admitName)
 * before filing it, and refuses the archive over a single name past them:
 * getNameFault() then says which cap it passed.
 *
 * Every extraction turns stored paths into file-system paths through
 * targetPath(), which refuses ".." and keeps absolute and drive-letter
 * paths inside the destination; a path longer than the system's calls take
 * (longestPath) is refused too, before anything is written.
 */
class FXArchive {
protected:
  FX::FXStream*  stream;  // Stream read or written; not owned
  FXArchiveItem* root;    // Root of the entry tree; owned
  FX::FXString   base;    // Folder toDir and fromDir work in, ending in "/"
  FX::FXDict     dict;    // Key text to item; does not own the items
private:
  FX::FXString   listPattern;  // Pattern of the running fromDir
  std::function<void(FX::FXlong)> written;  // Told of each file toDir has written
  FX::FXint      workers;      // Threads toDir unpacks files on; 0: one per processor
  const std::atomic<bool>* stop;  // Turns true when toDir must give up; not owned, may be null
  std::atomic<bool> diskFull;     // The last toDir failed because the disk was full
  // A folder made by addPath, as its parent and its own name.
  struct FolderKey {
    const FXArchiveItem* parent;
    std::string name;
    bool operator==(const FolderKey& other) const { return parent == other.parent && name == other.name; }
  };
  struct FolderHash {
    size_t operator()(const FolderKey& key) const {
      return std::hash<const void*>()(key.parent) * 31 + std::hash<std::string>()(key.name);
    }
  };
  std::unordered_map<FolderKey, FXArchiveItem*, FolderHash> folders;  // Folders made by addPath
private:
  // An entry and the file-system path it is extracted to, or packed from.
  struct Target {
    FXArchiveItem* entry;
    FX::FXString   path;
  };
private:
  FXArchive(const FXArchive&) = delete;
  FXArchive& operator=(const FXArchive&) = delete;
  void setBase(const FX::FXString& folder);
  bool plan(FXArchiveItem* dir, std::vector<Target>& targets);
  bool extractFiles(const std::vector<Target>& files);
  bool stopped(const FX::FXString& path) const;
  void writeFailed(const SystemError& error);
  bool extractFile(const Target& target, const FXArchiveItem::ReadAt* readAt, FX::FXuchar* work, FX::FXint worksize);
  void archiveDir(FXArchiveItem* dir, std::vector<Target>& files);
  bool packFiles(const std::vector<Target>& files);
  bool packFile(const Target& source, FX::FXuchar* work, FX::FXint threads);
  bool packApart(const Target& source, std::vector<FX::FXuchar>& packed, FX::FXuchar* work);
  FXArchiveItem* childDirectory(FXArchiveItem* parent, const FX::FXString& name);
  void clearTree();
public:
  /// Which cap a stored path passes, if any
  enum NameFault {
    NameFine,        ///< Within every cap
    NameTooLong,     ///< More than maxNameBytes bytes
    SegmentTooLong,  ///< A folder or file name of more than maxSegmentBytes bytes
    TooDeep          ///< More than maxDepth folder and file names
  };

  /**
  * Caps on a stored path, in bytes of its UTF-8 text, names split at "/"
  * and "\\" as the extraction splits them. No real package comes near them,
  * and none beyond them could be installed anyway: Windows without long
  * paths takes at most 260 characters for a whole path, no more than 780
  * bytes of UTF-8 (1024 leaves room); Linux file systems take at most 255
  * bytes for one name, Windows 255 characters; "c:\" and 128 levels of one letter and a
  * separator already fill those 260 characters. Past them, listing and
  * extracting a name costs time and memory for nothing.
  */
  static const FX::FXint maxNameBytes = 1024;

  /// Cap on one folder or file name of a stored path, in bytes
  static const FX::FXint maxSegmentBytes = 255;

  /// Cap on the number of folder and file names in a stored path
  static const FX::FXint maxDepth = 128;

  /// The first cap path passes, NameFine when it passes none
  static NameFault checkName(const FX::FXString& path);

  /// Why open() refused the archive over a stored path; NameFine when it did not
  NameFault getNameFault() const { return nameFault; }
protected:
  /// For the format readers, before filing path: false, logged and kept for
  /// getNameFault(), when it passes a cap
  bool admitName(const FX::FXString& path);
private:
  NameFault nameFault;  // Cap the stored path that stopped open() passed
public:
  /// Size of the work area toDir and fromDir stream entries through (one per thread)
  static const FX::FXint workSize = 256 * 1024;

  /// Most threads toDir unpacks files on, and fromDir packs them on
  static const FX::FXint maxWorkers = 8;

  /// Largest file fromDir packs in memory on a thread; larger ones stream, in turn, on the calling thread
  static const FX::FXlong packLimit = 8 * 1024 * 1024;

  /// Empty archive with its root
  FXArchive();

  /// Bind the stream and empty the tree
  virtual bool open(FX::FXStream* stream);

  /// Empty the tree
  virtual bool close();

  /// New unlinked item of the format's class, bound to the current stream
  virtual FXArchiveItem* newItem(const FX::FXString& name);

  /// Root of the entry tree
  FXArchiveItem* getRoot() const { return root; }

  /// Stream the archive works on
  FX::FXStream* getStream() const { return stream; }

  /// Item filed under key, or null
  FXArchiveItem* find(const FX::FXString& key) const;

  /// File a stored path into the tree; null for a folder path (ending in "/")
  FXArchiveItem* addPath(const FX::FXString& path, FX::FXuint mode);

  /// True for a stored path that names a folder: it ends in "/"
  static bool isFolderPath(const FX::FXString& path);

  /// Folder text as toDir and fromDir take it: "\\" turned into "/", ending in "/"
  static FX::FXString folderText(const FX::FXString& folder);

  /// Have toDir call written, on the thread running it, with the unpacked size of each file it has written
  void setWritten(const std::function<void(FX::FXlong)>& written);

  /**
  * Have toDir give up, failing, soon after *flag turns true (it may turn
  * on any thread): no file is started after it, and a file being written
  * ends at its next piece. Null, the default, never stops.
  */
  void setStop(const std::atomic<bool>* flag);

  /// True when the last toDir failed because the disk, or the user's share of it, was full
  bool diskWasFull() const { return diskFull; }

  /// Unpack and pack files on n threads (at most maxWorkers); 0, the default, takes one per processor
  void setWorkers(FX::FXint n);

  /**
  * Write every entry into folder. Every stored path is checked before
  * anything is written; the folders are made first, in order. When the
  * stream is an FXArchiveStream and the format's entries read at offsets
  * (ZIP), the files are unpacked on several threads at once, each reading
  * its entry's bytes at their offset; the written callback still comes on
  * the calling thread, file by file in tree order, and the first failure
  * stops the threads after the files they are writing.
  */
  bool toDir(const FX::FXString& folder);

  /**
  * Add everything in folder whose name matches pattern, writing each file
  * as an entry, in listing order. When the format packs entries apart from
  * the stream (ZIP), files up to packLimit are packed into memory on
  * several threads, at most one buffer per thread ahead of the one being
  * written, and written in order: the archive's bytes do not depend on the
  * number of threads.
  */
  bool fromDir(const FX::FXString& folder, const FX::FXString& pattern);

  /// Sum of the sizes of the file entries below item
  FX::FXlong totalSize(const FXArchiveItem* item) const;

  /// Print every file entry to standard output
  void dump() const;

  /**
  * The one place where an entry's stored path becomes a file-system path:
  * base (ending in "/") followed by the path's components, "/" and "\\"
  * both taken as separators. Empty and "." components are dropped, as is a
  * drive letter ("c:") in front, so absolute paths stay inside base. A ".."
  * component, a NUL byte, or a file path with no component left, is refused
  * with false.
  */
  static bool targetPath(const FX::FXString& base, const FX::FXString& stored, bool directory, FX::FXString& target);

  /// Delete the tree
  virtual ~FXArchive();
};

#endif
