#ifndef SELVAR_WRITTENFILE_H
#define SELVAR_WRITTENFILE_H

#include <fox-1.6/fx.h>

#include <atomic>

#include "support/Platform.h"

/*
 * A file an extraction writes. Each piece goes in whole: a write the
 * system cuts short is taken up where it stopped, so that the call that
 * fails is the one that says why (a full disk first takes what still fits,
 * then refuses). A piece is refused once the extraction is to stop. The
 * system's error of the first failure is kept for the caller to tell.
 */
class WrittenFile : public FX::FXFile {
private:
  const std::atomic<bool>* stop;  // Turns true when no more is to be written; may be null
  SystemError fault;              // The first failure's error
  bool failed;                    // A system call failed
private:
  WrittenFile(const WrittenFile&) = delete;
  WrittenFile& operator=(const WrittenFile&) = delete;
  void keepFault();
public:
  /// A file refusing pieces once *flag turns true (null: never)
  explicit WrittenFile(const std::atomic<bool>* flag = nullptr);

  /// Create or truncate the file at path with the permission bits mode; false when it cannot be
  bool create(const FX::FXString& path, FX::FXuint mode);

  /// Write the count bytes of data whole; count, or -1 when they could not all be written
  virtual FX::FXival writeBlock(const void* data, FX::FXival count) override;

  /// Close the file; false when what was written could not be kept
  virtual bool close() override;

  /// The first system failure's error, null when none failed (a stop is no failure)
  const SystemError* failure() const { return failed ? &fault : nullptr; }
};

#endif
