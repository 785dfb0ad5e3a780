#ifndef SELVAR_FXFTP2_H
#define SELVAR_FXFTP2_H

#include <fox-1.6/fx.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

#include <curl/curl.h>

#include "net/FtpConfig.h"
#include "net/NetworkOptions.h"
#include "net/TimeLimits.h"
#include "net/TransferFile.h"
#include "thread/SyncGuiThread2.h"

/*
 * FTP transfer of one file at a time in a worker thread, on libcurl.
 *
 * The constructor connects and logs in on the caller's thread (a host:port
 * connects to that port, a bare host to port 21) and starts the worker when
 * the login succeeded; the logged-in connection stays with the object and
 * serves the tasks (libcurl reconnects on its own when the server has closed
 * it meanwhile). Each request hands one task to the worker: a binary
 * download, upload or size query of folder + file name on both sides, in
 * passive mode, each path sent whole in one command. The caller polls
 * isPending(), then reads getSuccess(); during a transfer getDone() counts
 * the bytes of the local file so far and getTotal() holds the remote size
 * once known (-1 while unknown).
 *
 * TLS follows the ftpTls setting (NetworkOptions): "required" (the default)
 * sends AUTH TLS before anything else and gives up when the server refuses
 * it, so the login never goes out in clear; "try" uses TLS when the server
 * offers it and logs a warning when it does not, except for a server that
 * once offered it (remembered across runs), which is then treated as under
 * "required"; "off" never asks. The server's certificate is
 * checked against the system's store and the caFile setting; a proxy setting
 * is used as a CONNECT tunnel.
 *
 * A download that breaks (connection cut or refused, server restarted,
 * transfer without progress) is tried again, up to maxAttempts tries in all,
 * after waits of about 1, 4 and 15 s; getAttempt() tells which try is under
 * way or about to start, and each new try is logged ("Reprise FTP "). While
 * a download runs, a note beside the file (its name + partSuffix) keeps the
 * remote size and modification time (SIZE, MDTM). Every try, and a later
 * download of the same file after a killed run, asks both again first and
 * takes up the bytes already in the local file (REST) only when they still
 * match the note; otherwise it starts from the first byte, so that a file
 * republished meanwhile is never joined to the old one. A download asked
 * with ResumeNever (a file that cannot check its own bytes) starts every
 * try from the first byte and keeps no note. A download that succeeded
 * leaves no note; wasResumed() tells whether it joined bytes of more than
 * one try or run.
 *
 * Failures are logged once every try has failed ("Connexion impossible sur "
 * + host, "Echec de login, " + reply, "Erreur FTP " + reply or path and
 * reason); the password never is. Each failure keeps its kind (getFailure),
 * set with its log line. When the connection or the login failed there is
 * no worker: every request completes at once with success false and the
 * connection's failure kind. A
 * download that ends short of the announced size fails; the bytes received
 * stay in the local file. A local file that cannot be created fails the
 * download and nothing is created. A remote path holding a carriage return
 * or line feed is refused at once, like a request without worker.
 *
 * Time limits cover every phase: the connection must be made within
 * connectLimitMs, and the server may stay silent (greeting, each reply, the
 * data) for at most the no-progress limit (idleLimitMs of net/TimeLimits.h);
 * past it the try ends ("transfert sans progression" once all have failed).
 * A worker whose owner stops it ends within a fraction of a second, however
 * slow the server.
 *
 * A bounded download (TransferFile::limitedTo) is refused before RETR when
 * SIZE announces more than its bound, and cut as soon as more arrives; it
 * also ends, tries and waits included, within the small files' limit
 * (smallFileLimitMs), however steadily the server trickles. Neither is
 * tried again ("fichier trop grand", "délai dépassé").
 */
class FXFTP2 : public SyncGuiThread2 {
public:
  /// Task handed to the worker
  enum Operation {
    NoOperation = 0,  ///< Nothing requested yet
    Download = 1,     ///< Remote file to local file
    Upload = 2,       ///< Local file to remote file
    SizeQuery = 3     ///< Size of the remote file into the total
  };

  /// Whether a download may take up the bytes already in its local file
  enum Resume {
    ResumeAllowed,  ///< A try goes on from the bytes kept while the remote file's size and time match the note
    ResumeNever     ///< Every try starts from the first byte, whatever is kept
  };

  /// Kind of a failed task, for the caller to say what to check
  enum Failure {
    NoFailure,     ///< No task has failed since the last request
    Unreachable,   ///< No connection, or the server cut, stalled or refused the transfer for a while
    LoginRefused,  ///< The server refused the account
    TlsRefused,    ///< TLS was refused or the server's certificate is not trusted
    Missing,       ///< The server has no such file (or the path cannot be sent)
    LocalFile,     ///< The local file could not be written or read
    Stopped        ///< The owner stopped the worker during the task
  };

  /// Tries of one download before it fails
  static constexpr FX::FXint maxAttempts = 4;

  /// Added to the local file's name for the note of a download under way
  static constexpr FX::FXchar partSuffix[] = ".reprise";
private:
  struct EasyCleanup {
    void operator()(CURL* transfer) const { curl_easy_cleanup(transfer); }
  };
  struct MultiCleanup {
    void operator()(CURLM* driver) const { curl_multi_cleanup(driver); }
  };
  struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
  };
  using Clock = std::chrono::steady_clock;
protected:
  Operation operation;               // Task to perform
  std::unique_ptr<CURL, EasyCleanup> session; // Transfer handle keeping the logged-in connection; null when it failed
  std::unique_ptr<CURLM, MultiCleanup> driver; // Drives the session so that limits and stops are seen
  TransferFile transfer;             // The file of the task, in its two folders
  FX::FXString host;                 // Server, host or host:port
  FX::FXString user;                 // Account name
  FX::FXString password;             // Account password; never logged
  std::atomic<bool> success;         // False once the current task has failed
  std::atomic<Failure> failure;      // Kind of the current task's failure; NoFailure while none
  std::atomic<FX::FXlong> total;     // Remote file size; -1 while unknown
  std::atomic<FX::FXlong> done;      // Bytes of the local file so far; -1 before the transfer starts
  std::atomic<FX::FXint> attempt;    // Try under way or about to start, from 1
  std::atomic<bool> resumed;         // A try of the current download went on from kept bytes
private:
  bool started;                      // The worker was started (connection and login succeeded)
  Failure connectFailure;            // Why the connection or login failed; every request without worker fails so
  NetworkOptions::FtpTls tls;        // How TLS is used
  bool secure;                       // The login went over TLS (set once, before the worker starts)
  bool tlsRemembered;                // The try mode was made required: the server once offered TLS
  Resume resume;                     // Whether the current download may take up kept bytes
  // Worker side of the transfer under way (the caller's during the login):
  Clock::time_point lastProgress;    // When a byte of reply or data last arrived
  bool heard;                        // The server has sent something during this transfer
  bool stalled;                      // The transfer was given up for lack of progress
  Clock::time_point deadline;        // When a bounded download must have ended; max() for others
  bool overdue;                      // The bounded download was given up at its deadline
  bool tooLarge;                     // The bounded download passed its bound
  bool tlsAccepted;                  // A server accepted AUTH TLS
  FX::FXString command;              // Verb of the last command sent
  FX::FXString reply;                // Server's last reply line
  FX::FXString sizeReply;            // Reply to the task's last SIZE; empty when none was sent
  FX::FXString modified;             // Remote modification time from MDTM; empty while unknown
  std::unique_ptr<FILE, FileCloser> file; // Local file of the transfer
  FX::FXString notePath;             // Note to write once size and time are known; empty when written or none
  int fileError;                     // errno of a failed local read or write; 0 when none
  char curlError[CURL_ERROR_SIZE];   // libcurl's text about the last failure
private:
  static size_t onWrite(char* data, size_t size, size_t count, void* self);
  static size_t onRead(char* data, size_t size, size_t count, void* self);
  static int onDebug(CURL* transfer, curl_infotype type, char* data, size_t size, void* self);
  void heardReply(const FX::FXString& line);
  bool request(Operation task, const TransferFile& file, Resume mode = ResumeAllowed);
  FX::FXString url(const FX::FXString& remotePath) const;
  void prepare(const FX::FXString& remotePath, bool noBody, bool upload);
  CURLcode perform();
  bool transferFile(const FX::FXString& remotePath, const FX::FXString& localPath, bool upload, FX::FXlong offset,
                    CURLcode& result);
  void performTask();
  void doDownload();
  void doUpload();
  void doSize();
  bool keptBytes(const FX::FXString& remotePath, const FX::FXString& localPath, FX::FXlong& offset, CURLcode& result);
  bool waitBeforeRetry(FX::FXuint ms);
  FX::FXString reason(CURLcode result) const;
  Failure kindOf(CURLcode result) const;
  void fail(Failure kind, const FX::FXString& line);
  void reportFailure(CURLcode result, const FX::FXString& remotePath);
  void reportLocalFailure(const FX::FXString& path, int error);
  void reportCut(const FX::FXString& remotePath);
protected:
  /// Worker loop: wait for a task, perform it, mark it done, until stopped
  virtual FX::FXint run();
private:
  FXFTP2(const FXFTP2&) = delete;
  FXFTP2& operator=(const FXFTP2&) = delete;
public:
  /// Connect to the server of the configuration and log in with its account, then start the worker; the
  /// window reference may be null
  FXFTP2(FX::FXWindow** windowReference, const FtpConfig& config);

  /// No-progress limit of the transfers started from now on, in milliseconds; 0 restores the default
  static void setIdleLimit(FX::FXuint ms);

  /// Time limit of the bounded downloads started from now on, in milliseconds; 0 restores the default
  static void setSmallFileLimit(FX::FXuint ms);

  /// Waits before the second, third and fourth tries of a download, in milliseconds; all 0 restore 1, 4 and 15 s
  static void setRetryWaits(FX::FXuint secondMs, FX::FXuint thirdMs, FX::FXuint fourthMs);

  /// Request a download and return at once; false when no worker could take it
  bool download(const TransferFile& file, Resume mode = ResumeAllowed);

  /// Request an upload of the local file to the remote one and return at once; false when no worker could take it
  bool upload(const TransferFile& file);

  /// Request the size of the remote file and return at once; on success the size is in getTotal()
  bool askSize(const TransferFile& file);

  /// True while no task has failed since the last request
  bool getSuccess() const { return success.load(); }

  /// Kind of the failure of the last task; NoFailure while it has not failed
  Failure getFailure() const { return failure.load(); }

  /// Remote file size in bytes, -1 while unknown
  FX::FXlong getTotal() const { return total.load(); }

  /// Bytes of the local file so far in the current download (what an earlier try or run left counts), bytes sent
  /// in an upload; -1 before the transfer starts
  FX::FXlong getDone() const { return done.load(); }

  /// Try of the current download under way or about to start after a wait: 1 to maxAttempts
  FX::FXint getAttempt() const { return attempt.load(); }

  /// True when a try of the current download went on from bytes an earlier try or run had left
  bool wasResumed() const { return resumed.load(); }

  /// True when the login went over TLS
  bool isSecure() const { return secure; }

  /// Normalised remote folder of the last request
  const FX::FXString& getRemoteFolder() const { return transfer.remoteFolder; }

  /// Normalised local folder of the last request
  const FX::FXString& getLocalFolder() const { return transfer.localFolder; }

  /// Stop the worker and wait for it, then close the session (QUIT)
  virtual ~FXFTP2();
};

#endif
