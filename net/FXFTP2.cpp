#include "net/FXFTP2.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include <ftplib.h>

#include "support/Platform.h"
#include "support/Log.h"

using namespace FX;

namespace {

enum Operation { opDownload = 1, opUpload = 2, opSize = 3 };

const int blockSize = 65536;  // bytes per read or write on the data connection

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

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
      password(secret), success(true), total(0), done(0), started(false) {
  FtpInit();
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
  started = start();
  if (!started) logMessage("Erreur FTP : le thread de transfert ne démarre pas");
}

FXFTP2::~FXFTP2() {
  // The worker uses the connection: it must be gone before QUIT.
  joinWorker();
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
  // A line end in a path would end the FTP command early and start another.
  FXString remotePath = remoteFolder + fileName;
  if (remotePath.find('\r') >= 0 || remotePath.find('\n') >= 0) {
    logMessage("Erreur FTP : fin de ligne dans le chemin distant");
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

void FXFTP2::reportLocalFailure(const FXString& path, int error) {
  logMessage("Erreur FTP " + path + " : " + std::error_code(error, std::generic_category()).message().c_str());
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
  File local(fopen(localPath.text(), "wb"));
  if (!local) {
    reportLocalFailure(localPath, errno);
    success = false;
    return;
  }
  netbuf* data = nullptr;
  if (!FtpAccess(remotePath.text(), FTPLIB_FILE_READ, FTPLIB_IMAGE, connection, &data)) {
    // Refused before any byte came: leave no empty file behind.
    local.reset();
    FXFile::remove(localPath);
    reportFailure();
    success = false;
    return;
  }
  done = 0;
  std::vector<char> block(blockSize);
  int writeError = 0;
  int count;
  // A stop asked by the owner (the window is closing) ends the transfer early.
  while (alive && (count = FtpRead(block.data(), blockSize, data)) > 0) {
    if (fwrite(block.data(), 1, count, local.get()) != static_cast<size_t>(count)) {
      writeError = errno ? errno : EIO;
      break;
    }
    done.fetch_add(count);
  }
  if (fclose(local.release()) != 0 && !writeError) writeError = errno ? errno : EIO;
  // The data connection closes the same way whether the file ended or the
  // connection broke: the server's final reply (226 or 426) tells them apart.
  bool completed = FtpClose(data) != 0;
  if (writeError) {
    reportLocalFailure(localPath, writeError);
    success = false;
  } else if (!alive) {
    logMessage("Erreur FTP " + remotePath + " : transfert interrompu");
    success = false;
  } else if (!completed) {
    reportFailure();
    success = false;
  } else if (total >= 0 && done != total) {
    logMessage("Erreur FTP " + remotePath + " : " + FXStringVal(done.load()) + " octets reçus sur " +
               FXStringVal(total.load()));
    success = false;
  }
}

void FXFTP2::doUpload() {
  FXString remotePath = remoteFolder + fileName;
  FXString localPath = localFolder + fileName;
  File local(fopen(localPath.text(), "rb"));
  if (!local) {
    reportLocalFailure(localPath, errno);
    success = false;
    return;
  }
  netbuf* data = nullptr;
  if (!FtpAccess(remotePath.text(), FTPLIB_FILE_WRITE, FTPLIB_IMAGE, connection, &data)) {
    reportFailure();
    success = false;
    return;
  }
  done = 0;
  std::vector<char> block(blockSize);
  bool sent = true;
  size_t count;
  while (alive && (count = fread(block.data(), 1, blockSize, local.get())) > 0) {
    if (FtpWrite(block.data(), static_cast<int>(count), data) != static_cast<int>(count)) {
      sent = false;
      break;
    }
    done.fetch_add(static_cast<FXlong>(count));
  }
  int readError = ferror(local.get()) ? (errno ? errno : EIO) : 0;
  bool completed = FtpClose(data) != 0;
  if (readError) {
    reportLocalFailure(localPath, readError);
    success = false;
  } else if (!alive) {
    logMessage("Erreur FTP " + remotePath + " : transfert interrompu");
    success = false;
  } else if (!sent || !completed) {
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
