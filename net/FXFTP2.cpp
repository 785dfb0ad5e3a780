#include "net/FXFTP2.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include <ftplib.h>

#include "support/Platform.h"
#include "support/Log.h"

using namespace FX;

namespace {

const int blockSize = 65536;     // bytes per read or write on the data connection
const FXuint idleTickMs = 200;   // how often a silent transfer looks at its limit and at a stop

std::atomic<FXuint> idleLimit(idleLimitMs);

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

// ftplib calls it on the worker while a data connection stays silent; 0 ends the transfer.
struct FtpIdleCallback {
  static int call(netbuf*, fsz_t, void* self) { return static_cast<FXFTP2*>(self)->keepWaiting() ? 1 : 0; }
};

void FXFTP2::Quit::operator()(NetBuf* session) const {
  FtpQuit(session);
}

FXFTP2::FXFTP2(FXWindow** windowReference, const FXString& hostName, const FXString& userName,
               const FXString& secret)
    : SyncGuiThread2(windowReference), operation(OP_NONE), host(hostName), user(userName), password(secret),
      success(true), total(0), done(0), started(false), stalled(false) {
  FtpInit();
  if (!startSockets()) logMessage("Network failed to start");
  // A bare host means the standard port; naming it spares ftplib a services lookup.
  FXString address = host.find(':') < 0 ? host + ":21" : host;
  // ftplib waits for the greeting without a limit: a server that accepts and
  // says nothing would hold the caller for ever, so see it speak first.
  FXint colon = address.rfind(':');
  if (!serverGreets(address.left(colon), FXIntVal(address.mid(colon + 1, address.length())), connectLimitMs,
                    idleLimit)) {
    logMessage("Connexion impossible sur " + host);
    return;
  }
  netbuf* session = nullptr;
  if (!FtpConnect(address.text(), &session)) {
    logMessage("Connexion impossible sur " + host);
    return;
  }
  connection.reset(session);
  if (!FtpLogin(user.text(), password.text(), session)) {
    logMessage("Echec de login, " + lastReply(session));
    return;
  }
  // The data connections inherit the watch: it wakes every tick of silence.
  FtpCallbackOptions watch = {&FtpIdleCallback::call, this, 0, idleTickMs};
  FtpSetCallback(&watch, session);
  started = start();
  if (!started) logMessage("Erreur FTP : le thread de transfert ne démarre pas");
}

FXFTP2::~FXFTP2() {
  // The worker uses the connection: it must be gone before QUIT.
  joinWorker();
  connection.reset();
}

void FXFTP2::setIdleLimit(FXuint ms) {
  idleLimit = ms ? ms : idleLimitMs;
}

// Worker side: a stop asked by the owner, or too long without a byte, ends the transfer.
bool FXFTP2::keepWaiting() {
  if (!alive) return false;
  if (Clock::now() - lastProgress < std::chrono::milliseconds(idleLimit.load())) return true;
  stalled = true;
  return false;
}

// Every request resets the task's state the same way, then hands it over.
// Without a worker the request completes at once as failed, so that a
// polling caller never waits for it.
bool FXFTP2::request(Operation task, const FXString& remote, const FXString& local, const FXString& file) {
  if (isPending()) return false;  // one task at a time: its fields are the worker's now
  operation = task;
  fileName = file;
  localFolder = local;
  if (!localFolder.empty() && localFolder[localFolder.length() - 1] != '/') localFolder.append('/');
  remoteFolder = remote;
  if (!remoteFolder.empty()) {
    if (remoteFolder[remoteFolder.length() - 1] != '/') remoteFolder.append('/');
    if (remoteFolder[0] != '/') remoteFolder.prepend('/');
  }
  success = true;
  total = -1;
  done = -1;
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
  return request(OP_DOWNLOAD, remote, local, file);
}

bool FXFTP2::downloadWait(const FXString& remote, const FXString& local, const FXString& file) {
  if (!request(OP_DOWNLOAD, remote, local, file)) return false;
  waitWhilePending();
  return success;
}

bool FXFTP2::uploadWait(const FXString& remote, const FXString& local, const FXString& file) {
  if (!request(OP_UPLOAD, remote, local, file)) return false;
  waitWhilePending();
  return success;
}

bool FXFTP2::sizeWait(const FXString& remote, const FXString& file) {
  if (!request(OP_SIZE, remote, FXString::null, file)) return false;
  waitWhilePending();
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
  stalled = false;
  lastProgress = Clock::now();
  switch (operation) {
    case OP_DOWNLOAD:
      doDownload();
      break;
    case OP_UPLOAD:
      doUpload();
      break;
    case OP_SIZE:
      doSize();
      break;
    default:
      break;
  }
}

void FXFTP2::reportFailure() {
  logMessage("Erreur FTP " + lastReply(connection.get()));
}

// A transfer ended early by the no-progress limit or by its owner's stop.
void FXFTP2::reportCut(const FXString& remotePath) {
  logMessage("Erreur FTP " + remotePath + (stalled ? " : transfert sans progression" : " : transfert interrompu"));
  success = false;
}

void FXFTP2::reportLocalFailure(const FXString& path, int error) {
  logMessage("Erreur FTP " + path + " : " + std::error_code(error, std::generic_category()).message().c_str());
}

void FXFTP2::doDownload() {
  FXString remotePath = remoteFolder + fileName;
  FXString localPath = localFolder + fileName;
  unsigned int size = 0;
  if (FtpSize(remotePath.text(), &size, FTPLIB_IMAGE, connection.get())) {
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
  if (!FtpAccess(remotePath.text(), FTPLIB_FILE_READ, FTPLIB_IMAGE, connection.get(), &data)) {
    // Refused before any byte came: leave no empty file behind.
    local.reset();
    FXFile::remove(localPath);
    reportFailure();
    success = false;
    return;
  }
  done = 0;
  lastProgress = Clock::now();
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
    lastProgress = Clock::now();
  }
  if (fclose(local.release()) != 0 && !writeError) writeError = errno ? errno : EIO;
  // The data connection closes the same way whether the file ended or the
  // connection broke: the server's final reply (226 or 426) tells them apart.
  bool completed = FtpClose(data) != 0;
  if (writeError) {
    reportLocalFailure(localPath, writeError);
    success = false;
  } else if (stalled || !alive) {
    reportCut(remotePath);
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
  if (!FtpAccess(remotePath.text(), FTPLIB_FILE_WRITE, FTPLIB_IMAGE, connection.get(), &data)) {
    reportFailure();
    success = false;
    return;
  }
  done = 0;
  lastProgress = Clock::now();
  std::vector<char> block(blockSize);
  bool sent = true;
  size_t count;
  while (alive && (count = fread(block.data(), 1, blockSize, local.get())) > 0) {
    if (FtpWrite(block.data(), static_cast<int>(count), data) != static_cast<int>(count)) {
      sent = false;
      break;
    }
    done.fetch_add(static_cast<FXlong>(count));
    lastProgress = Clock::now();
  }
  int readError = ferror(local.get()) ? (errno ? errno : EIO) : 0;
  bool completed = FtpClose(data) != 0;
  if (readError) {
    reportLocalFailure(localPath, readError);
    success = false;
  } else if (stalled || !alive) {
    reportCut(remotePath);
  } else if (!sent || !completed) {
    reportFailure();
    success = false;
  }
}

void FXFTP2::doSize() {
  FXString remotePath = remoteFolder + fileName;
  unsigned int size = 0;
  if (FtpSize(remotePath.text(), &size, FTPLIB_IMAGE, connection.get())) {
    total = static_cast<FXlong>(size);
  } else {
    reportFailure();
    success = false;
  }
}
