#include "net/FXFTP2.h"

#include <cstdio>
#include <type_traits>

#include <ftplib.h>

#include "net/NetPlatform.h"
#include "support/Log.h"

using namespace FX;

namespace {

enum Operation { opDownload = 1, opUpload = 2, opSize = 3 };

static_assert(std::is_same<fsz_t, unsigned int>::value, "ftplib's byte count is expected to be 32-bit");

// The server's last reply without its line end, for a one-line log entry.
FXString lastReply(netbuf* connection) {
  FXString reply(connection ? FtpLastResponse(connection) : "");
  FXint end = reply.length();
  while (end > 0 && (reply[end - 1] == '\r' || reply[end - 1] == '\n')) --end;
  return reply.left(end);
}

}  // namespace

FXFTP2::FXFTP2(FXWindow** windowReference, const FXString& hostName, const FXString& userName,
               const FXString& secret)
    : SyncGuiThread2(windowReference), operation(0), connection(nullptr), host(hostName), user(userName),
      password(secret), success(true), total(0), done(0), started(false), lastCount(0) {
  if (!startSockets()) fputs("Network failed to start\n", stderr);
  // A bare host means the standard port; naming it spares ftplib a services lookup.
  FXString address = host.find(':') < 0 ? host + ":21" : host;
  if (!FtpConnect(address.text(), &connection)) {
    connection = nullptr;
    logMessage("Connexion impossible sur " + host);
    return;
  }
  if (!FtpLogin(user.text(), password.text(), connection)) {
    logMessage("Echec de login, " + lastReply(connection));
    return;
  }
  started = start() != FALSE;
  if (!started) logMessage("Erreur FTP : le thread de transfert ne démarre pas");
}

FXFTP2::~FXFTP2() {
  if (started) {
    stopWorker();
    join();
  }
  if (connection) FtpQuit(connection);
}

void FXFTP2::setTask(FXint task, const FXString& remote, const FXString& local, const FXString& file) {
  operation = task;
  fileName = file;
  localFolder = local;
  if (!localFolder.empty() && localFolder[localFolder.length() - 1] != '/') localFolder.append('/');
  remoteFolder = remote;
  if (!remoteFolder.empty()) {
    if (remoteFolder[remoteFolder.length() - 1] != '/') remoteFolder.append('/');
    if (remoteFolder[0] != '/') remoteFolder.prepend('/');
  }
}

// Without a worker the request completes at once as failed, so that a
// polling caller never waits for it.
bool FXFTP2::handOver() {
  if (!started) {
    success = false;
    return false;
  }
  requestTask();
  return true;
}

bool FXFTP2::download(const FXString& remote, const FXString& local, const FXString& file) {
  if (isPending()) return false;  // one task at a time: its fields are the worker's now
  setTask(opDownload, remote, local, file);
  success = true;
  total = -1;
  done = -1;
  return handOver();
}

bool FXFTP2::downloadWait(const FXString& remote, const FXString& local, const FXString& file) {
  if (isPending()) return false;
  setTask(opDownload, remote, local, file);
  success = true;
  total = -1;
  if (handOver()) waitWhilePending();
  return success;
}

bool FXFTP2::uploadWait(const FXString& remote, const FXString& local, const FXString& file) {
  if (isPending()) return false;
  setTask(opUpload, remote, local, file);
  success = true;
  if (handOver()) waitWhilePending();
  return success;
}

bool FXFTP2::sizeWait(const FXString& remote, const FXString& file) {
  if (isPending()) return false;
  setTask(opSize, remote, FXString::null, file);
  success = true;
  if (handOver()) waitWhilePending();
  return success;
}

FXint FXFTP2::run() {
  while (waitForTask()) {
    try {
      performTask();
    } catch (...) {
      success = false;
    }
    taskDone();
  }
  endLoop();
  return 0;
}

void FXFTP2::performTask() {
  switch (operation) {
    case opDownload:
      doDownload();
      break;
    case opUpload:
      doUpload();
      break;
    case opSize:
      doSize();
      break;
    default:
      break;
  }
}

void FXFTP2::reportFailure() {
  logMessage("Erreur FTP " + lastReply(connection));
}

int FXFTP2::onProgress(NetBuf*, unsigned int transferred, void* self) {
  FXFTP2* ftp = static_cast<FXFTP2*>(self);
  // ftplib counts in 32 bits: add the difference so that the count goes on past 4 GB.
  FXuint step = transferred - ftp->lastCount;
  ftp->lastCount = transferred;
  ftp->done.fetch_add(step);
  return 1;
}

void FXFTP2::beginProgress() {
  lastCount = 0;
  done = 0;
  FtpCallbackOptions options;
  options.cbFunc = &FXFTP2::onProgress;
  options.cbArg = this;
  options.bytesXferred = 1;  // called after every block of more than one byte
  // With no idle time ftplib would poll the data socket without sleeping.
  options.idleTime = 1000;
  FtpSetCallback(&options, connection);
}

// ftplib reports a transfer as done once the data connection has closed,
// whatever the server's final reply: a cut transfer ends with a 4xx or 5xx
// reply instead of 226.
bool FXFTP2::transferOk(bool ftplibResult) const {
  if (!ftplibResult) return false;
  const char* reply = FtpLastResponse(connection);
  return reply && reply[0] == '2';
}

void FXFTP2::doDownload() {
  FXString remotePath = remoteFolder + fileName;
  FXString localPath = localFolder + fileName;
  unsigned int size = 0;
  if (FtpSize(remotePath.text(), &size, FTPLIB_IMAGE, connection)) {
    total = static_cast<FXlong>(size);
  } else {
    reportFailure();
  }
  beginProgress();
  bool ok = transferOk(FtpGet(localPath.text(), remotePath.text(), FTPLIB_IMAGE, connection) != 0);
  FtpClearCallback(connection);
  // ftplib skips the call for a last block of one byte: the file has the final count.
  if (FXStat::exists(localPath)) done = FXStat::size(localPath);
  if (!ok) {
    reportFailure();
    success = false;
    return;
  }
  // A file shorter than announced was cut even if the server said otherwise.
  FXlong expected = total;
  if (expected >= 0 && FXStat::size(localPath) != expected) {
    logMessage("Erreur FTP " + localPath + " : " + FXStringVal(FXStat::size(localPath)) + " octets reçus sur " +
               FXStringVal(expected));
    success = false;
  }
}

void FXFTP2::doUpload() {
  FXString remotePath = remoteFolder + fileName;
  FXString localPath = localFolder + fileName;
  beginProgress();
  bool ok = transferOk(FtpPut(localPath.text(), remotePath.text(), FTPLIB_IMAGE, connection) != 0);
  FtpClearCallback(connection);
  if (ok) done = FXStat::size(localPath);  // see doDownload
  if (!ok) {
    reportFailure();
    success = false;
  }
}

void FXFTP2::doSize() {
  FXString remotePath = remoteFolder + fileName;
  unsigned int size = 0;
  if (FtpSize(remotePath.text(), &size, FTPLIB_IMAGE, connection)) {
    total = static_cast<FXlong>(size);
  } else {
    reportFailure();
    success = false;
  }
}
