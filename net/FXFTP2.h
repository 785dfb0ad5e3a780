#ifndef SELVAR_FXFTP2_H
#define SELVAR_FXFTP2_H

#include <fox-1.6/fx.h>

#include <atomic>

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
 */
class FXFTP2 : public SyncGuiThread2 {
protected:
  FX::FXint operation;               // Task to perform: 1 download, 2 upload, 3 size query
  NetBuf* connection;                // Logged-in control connection (owned); null when connecting failed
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
private:
  void setTask(FX::FXint task, const FX::FXString& remote, const FX::FXString& local, const FX::FXString& file);
  bool handOver();
  void performTask();
  void doDownload();
  void doUpload();
  void doSize();
  void reportFailure();
  void reportLocalFailure(const FX::FXString& path, int error);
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
