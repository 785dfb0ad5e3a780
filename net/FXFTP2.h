#ifndef SELVAR_FXFTP2_H
#define SELVAR_FXFTP2_H

#include <fox-1.6/fx.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "net/TimeLimits.h"
#include "thread/SyncGuiThread2.h"

struct NetBuf;

/*
 * FTP transfer of one file at a time in a worker thread.
 *
 * The constructor connects and logs in on the caller's thread (ftplib, a
 * host:port connects to that port, a bare host to port 21) and starts the
 * worker when the login succeeded. Each request hands one task to the
 * worker: a binary download, upload or size query of folder + file name on
 * both sides. The caller polls isPending(), then reads getSuccess(); during
 * a transfer getDone() counts the bytes moved so far, after every block of
 * at most 64 kB, and getTotal() holds the remote size once known (-1 while
 * unknown). Transfers go through ftplib's data connection calls (FtpAccess,
 * FtpRead/FtpWrite, FtpClose) rather than FtpGet/FtpPut: the blocks are
 * larger than ftplib's 8 kB, and the server's final reply decides success.
 *
 * Failures are logged ("Connexion impossible sur " + host, "Echec de
 * login, " + reply, "Erreur FTP " + reply); the password never is. When
 * the connection or the login failed there is no worker: every request
 * completes at once with success false. A download whose data connection
 * breaks, or that ends short of the announced size, fails; the bytes
 * received stay in the local file. A local file that cannot be created
 * fails the download and nothing is created. A remote path holding a
 * carriage return or line feed is refused at once, like a request without
 * worker: it would smuggle a second command onto the control connection.
 *
 * A transfer during which the data connection stays silent for the
 * no-progress limit (idleLimitMs of net/TimeLimits.h) fails ("Erreur FTP "
 * + path + " : transfert sans progression"), and one whose owner stops the
 * worker ends within a fraction of a second, however slow the server. A
 * server that does not accept the connection within connectLimitMs, or
 * does not greet within the no-progress limit, gives "Connexion impossible
 * sur " + host. Once it has greeted, ftplib waits for its replies on the
 * control connection as long as they take.
 */
class FXFTP2 : public SyncGuiThread2 {
public:
  /// Task handed to the worker
  enum Operation {
    OP_NONE = 0,      ///< Nothing requested yet
    OP_DOWNLOAD = 1,  ///< Remote file to local file
    OP_UPLOAD = 2,    ///< Local file to remote file
    OP_SIZE = 3       ///< Size of the remote file into the total
  };
private:
  struct Quit {
    void operator()(NetBuf* connection) const;  // Sends QUIT and releases the connection
  };
  using Clock = std::chrono::steady_clock;
protected:
  Operation operation;               // Task to perform
  std::unique_ptr<NetBuf, Quit> connection; // Logged-in control connection; null when connecting failed
  FX::FXString fileName;             // File name, the same on both sides
  FX::FXString host;                 // Server, host or host:port
  FX::FXString user;                 // Account name
  FX::FXString password;             // Account password; never logged
  FX::FXString remoteFolder;         // Empty, or starting and ending with "/"
  FX::FXString localFolder;          // Empty, or ending with "/"
  std::atomic<bool> success;         // False once the current task has failed
  std::atomic<FX::FXlong> total;     // Remote file size; -1 while unknown
  std::atomic<FX::FXlong> done;      // Bytes moved by the current transfer; -1 before it starts
private:
  bool started;                      // The worker was started (connection and login succeeded)
  Clock::time_point lastProgress;    // When the current transfer last moved a byte (worker only)
  bool stalled;                      // The current transfer was given up for lack of progress (worker only)
private:
  bool request(Operation task, const FX::FXString& remote, const FX::FXString& local, const FX::FXString& file);
  bool keepWaiting();
  friend struct FtpIdleCallback;
  void performTask();
  void doDownload();
  void doUpload();
  void doSize();
  void reportFailure();
  void reportLocalFailure(const FX::FXString& path, int error);
  void reportCut(const FX::FXString& remotePath);
protected:
  /// Worker loop: wait for a task, perform it, mark it done, until stopped
  virtual FX::FXint run();
private:
  FXFTP2(const FXFTP2&) = delete;
  FXFTP2& operator=(const FXFTP2&) = delete;
public:
  /// Connect and log in, then start the worker; the window reference may be null
  FXFTP2(FX::FXWindow** windowReference, const FX::FXString& host, const FX::FXString& user,
         const FX::FXString& password);

  /// No-progress limit of the transfers started from now on, in milliseconds; 0 restores the default
  static void setIdleLimit(FX::FXuint ms);

  /// Request a download and return at once; false when no worker could take it
  bool download(const FX::FXString& remoteFolder, const FX::FXString& localFolder, const FX::FXString& file);

  /// Download and wait for the end of the transfer; true on success
  bool downloadWait(const FX::FXString& remoteFolder, const FX::FXString& localFolder, const FX::FXString& file);

  /// Upload and wait for the end of the transfer; true on success
  bool uploadWait(const FX::FXString& remoteFolder, const FX::FXString& localFolder, const FX::FXString& file);

  /// Ask the size of a remote file and wait; on success the size is in getTotal()
  bool sizeWait(const FX::FXString& remoteFolder, const FX::FXString& file);

  /// True while no task has failed since the last request
  bool getSuccess() const { return success.load(); }

  /// Remote file size in bytes, -1 while unknown
  FX::FXlong getTotal() const { return total.load(); }

  /// Bytes moved so far by the current transfer, -1 before it starts
  FX::FXlong getDone() const { return done.load(); }

  /// Normalised remote folder of the last request
  const FX::FXString& getRemoteFolder() const { return remoteFolder; }

  /// Normalised local folder of the last request
  const FX::FXString& getLocalFolder() const { return localFolder; }

  /// Stop the worker and wait for it, then close the session (QUIT)
  virtual ~FXFTP2();
};

#endif
