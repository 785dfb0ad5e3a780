#include "net/FXFTP2.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "net/UpdateServer.h"
#include "support/Log.h"
#include "support/Platform.h"

using namespace FX;

namespace {

const long tickMs = 100;         // longest wait between two looks at the limits and at a stop
const long bufferSize = 262144;  // libcurl's receive buffer: fewer, larger blocks on fast lines
const FXuint defaultWaits[FXFTP2::maxAttempts - 1] = {1000, 4000, 15000};

std::atomic<FXuint> idleLimit(idleLimitMs);
std::atomic<FXuint> smallFileLimit(smallFileLimitMs);
std::atomic<FXuint> retryWaits[FXFTP2::maxAttempts - 1] = {{defaultWaits[0]}, {defaultWaits[1]}, {defaultWaits[2]}};

// The numeric code at the start of a reply line; 0 when there is none.
int replyCode(const FXString& line) {
  if (line.length() < 3 || !Ascii::isDigit(line[0]) || !Ascii::isDigit(line[1]) || !Ascii::isDigit(line[2])) return 0;
  return FXIntVal(line.left(3));
}

// libcurl reads URLs: each segment of the path goes percent-encoded, the "/" between them stays.
FXString encodePath(const FXString& path) {
  FXString encoded;
  const FXint segments = path.contains('/') + 1;
  for (FXint i = 0; i < segments; ++i) {
    if (i) encoded.append('/');
    encoded.append(percentEncode(path.section('/', i)));
  }
  return encoded;
}

// A host, or host:port, with nothing that would change the URL's meaning.
bool plainHost(const FXString& host) {
  if (host.empty()) return false;
  for (FXint i = 0; i < host.length(); ++i) {
    const FXuchar c = static_cast<FXuchar>(host[i]);
    if (!Ascii::isAlphaNumeric(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
  }
  return true;
}

// Breaks that another try may mend; a refusal by the server, a certificate
// or a local failure would only come again.
bool worthRetrying(CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_FTP_COULDNT_USE_REST:
      return true;
    default:
      return false;
  }
}

FXString fileText(const FXString& path) {
  FXFile in(path, FXIO::Reading);
  if (!in.isOpen()) return FXString::null;
  FXchar text[128];
  FXival count = in.readBlock(text, sizeof(text) - 1);
  text[count > 0 ? count : 0] = '\0';
  return FXString(text);
}

}  // namespace

FXFTP2::FXFTP2(FXWindow** windowReference, const FtpConfig& config)
    : SyncGuiThread2(windowReference), operation(NoOperation), host(config.host), user(config.user),
      password(config.password), success(true), failure(NoFailure), total(0), done(0), attempt(0), resumed(false),
      started(false), connectFailure(Unreachable),
      tls(NetworkOptions::TlsRequired), secure(false), tlsRemembered(false), resume(ResumeAllowed), heard(false),
      stalled(false), deadline(Clock::time_point::max()), overdue(false), tooLarge(false), tlsAccepted(false),
      fileError(0) {
  curlError[0] = '\0';
  if (!startSockets()) logMessage("Network failed to start");
  const NetworkOptions& options = config.network;
  tls = options.tlsModeFor(host);
  tlsRemembered = tls != options.tlsMode();
  session.reset(curl_easy_init());
  driver.reset(curl_multi_init());
  if (!session || !driver || !plainHost(host)) {
    session.reset();
    fail(Unreachable, "Connexion impossible sur " + host);
    return;
  }
  CURL* handle = session.get();
  curl_easy_setopt(handle, CURLOPT_USERNAME, user.text());
  curl_easy_setopt(handle, CURLOPT_PASSWORD, password.text());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, bufferSize);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimitMs));
  // Replies are watched through the debug stream: every phase counts as progress.
  curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &FXFTP2::onDebug);
  curl_easy_setopt(handle, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &FXFTP2::onWrite);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, &FXFTP2::onRead);
  curl_easy_setopt(handle, CURLOPT_READDATA, this);
  // The path goes whole into each command, as the server names it.
  curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(handle, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  const long useSsl = tls == NetworkOptions::TlsRequired ? CURLUSESSL_ALL
                      : tls == NetworkOptions::TlsOff    ? CURLUSESSL_NONE
                                                          : CURLUSESSL_TRY;
  curl_easy_setopt(handle, CURLOPT_USE_SSL, useSsl);
  options.apply(handle, true);

  // Log in now: a path-less request connects, logs in and transfers nothing.
  prepare(FXString::null, true, false);
  const CURLcode result = perform();
  if (result == CURLE_LOGIN_DENIED) {
    connectFailure = LoginRefused;
    fail(connectFailure, "Echec de login, " + reply);
    return;
  }
  if (result != CURLE_OK) {
    // A refused encryption or certificate says why; a silent or absent server does not need to.
    connectFailure = kindOf(result) == TlsRefused ? TlsRefused : Unreachable;
    fail(connectFailure,
         "Connexion impossible sur " + host + (connectFailure == TlsRefused ? " : " + reason(result) : FXString::null));
    return;
  }
  secure = tlsAccepted;
  // Whoever later hides the offer from the try mode gets no login in clear.
  if (secure) NetworkOptions::rememberTls(host);
  if (!secure && tls == NetworkOptions::TlsTry) {
    logMessage("Avertissement FTP : " + host +
               " ne propose pas TLS, le compte passe en clair (réglage ftpTls=required conseillé)");
  }
  started = start();
  if (!started) fail(Unreachable, "Erreur FTP : le thread de transfert ne démarre pas");
}

FXFTP2::~FXFTP2() {
  // The worker uses the session: it must be gone before the session closes (QUIT).
  joinWorker();
  driver.reset();
  session.reset();
}

void FXFTP2::setIdleLimit(FXuint ms) {
  idleLimit = ms ? ms : idleLimitMs;
}

void FXFTP2::setSmallFileLimit(FXuint ms) {
  smallFileLimit = ms ? ms : smallFileLimitMs;
}

void FXFTP2::setRetryWaits(FXuint secondMs, FXuint thirdMs, FXuint fourthMs) {
  const bool defaults = !secondMs && !thirdMs && !fourthMs;
  retryWaits[0] = defaults ? defaultWaits[0] : secondMs;
  retryWaits[1] = defaults ? defaultWaits[1] : thirdMs;
  retryWaits[2] = defaults ? defaultWaits[2] : fourthMs;
}

size_t FXFTP2::onWrite(char* data, size_t size, size_t count, void* self) {
  FXFTP2* ftp = static_cast<FXFTP2*>(self);
  const size_t length = size * count;
  ftp->lastProgress = Clock::now();
  // A request without body hands its header lines here: nothing to keep.
  if (!ftp->file) return length;
  // A server that did not say the size, or said a false one: no byte past the bound is kept.
  if (ftp->transfer.maxBytes >= 0 && ftp->done + static_cast<FXlong>(length) > ftp->transfer.maxBytes) {
    ftp->tooLarge = true;
    return 0;
  }
  // Size and time are known by the first block: a killed run leaves them beside the part.
  if (!ftp->notePath.empty() && ftp->total >= 0 && !ftp->modified.empty()) {
    FXFile note(ftp->notePath, FXIO::Writing);
    const FXString text = FXStringVal(ftp->total.load()) + " " + ftp->modified + "\n";
    if (note.isOpen()) note.writeBlock(text.text(), text.length());
  }
  ftp->notePath = FXString::null;
  if (fwrite(data, 1, length, ftp->file.get()) != length) {
    ftp->fileError = errno ? errno : EIO;
    return 0;
  }
  ftp->done.fetch_add(static_cast<FXlong>(length));
  return length;
}

size_t FXFTP2::onRead(char* data, size_t size, size_t count, void* self) {
  FXFTP2* ftp = static_cast<FXFTP2*>(self);
  if (!ftp->file) return CURL_READFUNC_ABORT;
  const size_t length = fread(data, 1, size * count, ftp->file.get());
  if (length == 0 && ferror(ftp->file.get())) {
    ftp->fileError = errno ? errno : EIO;
    return CURL_READFUNC_ABORT;
  }
  ftp->done.fetch_add(static_cast<FXlong>(length));
  ftp->lastProgress = Clock::now();
  return length;
}

// Only the verb of a command is kept: PASS carries the password.
int FXFTP2::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
  FXFTP2* ftp = static_cast<FXFTP2*>(self);
  if (type == CURLINFO_HEADER_OUT) {
    size_t verb = 0;
    while (verb < size && data[verb] != ' ' && data[verb] != '\r' && data[verb] != '\n') ++verb;
    ftp->command.assign(data, static_cast<FXint>(verb));
    ftp->command.upper();
  } else if (type == CURLINFO_HEADER_IN) {
    FXint end = static_cast<FXint>(size);
    while (end > 0 && (data[end - 1] == '\r' || data[end - 1] == '\n')) --end;
    ftp->heardReply(FXString(data, end));
  }
  return 0;
}

void FXFTP2::heardReply(const FXString& line) {
  reply = line;
  heard = true;
  lastProgress = Clock::now();
  const int code = replyCode(line);
  if (command == "SIZE") {
    sizeReply = line;
    if (code == 213) total = FXLongVal(line.mid(4, line.length()));
  } else if (command == "MDTM") {
    modified = code == 213 ? line.mid(4, line.length()) : FXString::null;
    modified.trim();
  } else if (command == "AUTH" && code == 234) {
    tlsAccepted = true;
  }
}

// Every request resets the task's state the same way, then hands it over.
// Without a worker the request completes at once as failed, so that a
// polling caller never waits for it.
bool FXFTP2::request(Operation task, const TransferFile& file, Resume mode) {
  if (isPending()) return false;  // one task at a time: its fields are the worker's now
  operation = task;
  transfer = file;
  resume = mode;
  success = true;
  failure = NoFailure;
  total = -1;
  done = -1;
  attempt = 0;
  resumed = false;
  if (!started) {
    success = false;
    failure = connectFailure;
    return false;
  }
  // A line end in a path would end the FTP command early and start another.
  const FXString remotePath = transfer.remotePath();
  if (remotePath.find('\r') >= 0 || remotePath.find('\n') >= 0) {
    fail(Missing, "Erreur FTP : fin de ligne dans le chemin distant");
    return false;
  }
  requestTask();
  return true;
}

bool FXFTP2::download(const TransferFile& file, Resume mode) {
  return request(Download, file, mode);
}

bool FXFTP2::upload(const TransferFile& file) {
  return request(Upload, file);
}

bool FXFTP2::askSize(const TransferFile& file) {
  return request(SizeQuery, file);
}

FXint FXFTP2::run() {
  while (waitForTask()) {
    try {
      performTask();
    } catch (...) {
      success = false;
      if (failure == NoFailure) failure = Unreachable;
    }
    file.reset();
    taskDone();
  }
  endLoop();
  return 0;
}

void FXFTP2::performTask() {
  sizeReply = FXString::null;
  modified = FXString::null;
  deadline = Clock::time_point::max();
  overdue = false;
  tooLarge = false;
  switch (operation) {
    case Download:
      doDownload();
      break;
    case Upload:
      doUpload();
      break;
    case SizeQuery:
      doSize();
      break;
    default:
      break;
  }
}

// An absolute path keeps its leading "/" as "%2F": libcurl would take it for the URL's separator.
FXString FXFTP2::url(const FXString& remotePath) const {
  FXString path = remotePath;
  FXString start = "/";
  if (!path.empty() && path[0] == '/') {
    start = "/%2F";
    path = path.mid(1, path.length());
  }
  return "ftp://" + host + start + encodePath(path);
}

// Options that change from one transfer to the next.
void FXFTP2::prepare(const FXString& remotePath, bool noBody, bool upload) {
  CURL* handle = session.get();
  curl_easy_setopt(handle, CURLOPT_URL, url(remotePath).text());
  curl_easy_setopt(handle, CURLOPT_NOBODY, noBody ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_UPLOAD, upload ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_FILETIME, 0L);
  curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(0));
  curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
}

// Runs the prepared transfer to its end, a stop or a time limit. Before the
// server has said anything, the connection's own limit comes first.
CURLcode FXFTP2::perform() {
  CURL* handle = session.get();
  CURLM* multi = driver.get();
  curlError[0] = '\0';
  fileError = 0;
  heard = false;
  stalled = false;
  command = FXString::null;
  lastProgress = Clock::now();
  if (curl_multi_add_handle(multi, handle) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  bool connected = false;
  int running = 1;
  for (;;) {
    curl_multi_perform(multi, &running);
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      }
      break;
    }
    if (!alive) break;
    if (!connected) {
      curl_off_t connectTime = 0;
      connected = curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
      if (connected && !heard) lastProgress = Clock::now();
    }
    const Clock::duration limit =
        std::chrono::milliseconds(idleLimit.load()) + std::chrono::milliseconds(connected || heard ? 0 : connectLimitMs);
    const Clock::time_point now = Clock::now();
    const Clock::duration silent = now - lastProgress;
    if (silent >= limit) {
      stalled = true;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    if (now >= deadline) {
      overdue = true;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    const Clock::duration wait = std::min<Clock::duration>(limit - silent, deadline - now);
    const long left = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max(1L, std::min(tickMs, left))), nullptr);
  }
  curl_multi_remove_handle(multi, handle);
  return result;
}

// The offset a try starts from: the bytes an earlier try or run left, when
// the note beside them still matches the remote file's size and time, asked
// again now (the vendor may have republished it meanwhile); 0 otherwise.
// False when the question itself failed: result says why, and the kept
// bytes stay for the next try.
bool FXFTP2::keptBytes(const FXString& remotePath, const FXString& localPath, FXlong& offset, CURLcode& result) {
  offset = 0;
  result = CURLE_OK;
  if (resume == ResumeNever) return true;
  const FXString note = fileText(localPath + partSuffix);
  FXStat local;
  if (note.empty() || !FXStat::statFile(localPath, local) || !local.isFile() || local.size() == 0) return true;
  prepare(remotePath, true, false);
  curl_easy_setopt(session.get(), CURLOPT_FILETIME, 1L);
  result = perform();
  if (result != CURLE_OK) return false;
  const FXString now = FXStringVal(total.load()) + " " + modified + "\n";
  if (total >= 0 && !modified.empty() && note == now && local.size() <= total) {
    offset = local.size();
  } else {
    logMessage("Reprise FTP " + remotePath + " : le fichier distant a changé, téléchargement depuis le début");
  }
  return true;
}

bool FXFTP2::waitBeforeRetry(FXuint ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (alive && Clock::now() < end) {
    std::this_thread::sleep_for(std::min<Clock::duration>(end - Clock::now(), std::chrono::milliseconds(tickMs)));
  }
  return alive;
}

void FXFTP2::doDownload() {
  if (transfer.maxBytes >= 0) deadline = Clock::now() + std::chrono::milliseconds(smallFileLimit.load());
  const FXString remotePath = transfer.remotePath();
  const FXString localPath = transfer.localPath();
  const FXString note = localPath + partSuffix;
  // A link planted where the package goes is not followed: it goes, the file takes its place.
  if (FXStat::isLink(localPath)) deleteOneFile(localPath);
  if (FXStat::isLink(note)) deleteOneFile(note);
  bool fresh = true;
  bool sizeLogged = false;
  for (FXint tries = 1;; ++tries) {
    attempt = tries;
    CURLcode result;
    FXlong offset = 0;
    if (keptBytes(remotePath, localPath, offset, result)) {
      if (tries == 1) fresh = offset == 0;
      if (offset == 0) deleteOneFile(note);
      if (offset > 0) resumed = true;
      if (!transferFile(remotePath, localPath, false, offset, result)) return;
    }
    if (!sizeLogged && !sizeReply.empty() && replyCode(sizeReply) != 213) {
      logMessage("Erreur FTP " + sizeReply);
      sizeLogged = true;
    }
    const bool whole = result == CURLE_OK && (total < 0 || done == total);
    if (whole && !fileError) {
      deleteOneFile(note);
      return;
    }
    if (fileError) {
      reportLocalFailure(localPath, fileError);
    } else if (!alive) {
      reportCut(remotePath);
      return;
    } else if ((result == CURLE_OK || worthRetrying(result)) && !overdue && tries < maxAttempts) {
      const FXuint wait = retryWaits[tries - 1];
      attempt = tries + 1;
      logMessage("Reprise FTP " + remotePath + " : tentative " + FXStringVal(tries + 1) + " sur " +
                 FXStringVal(maxAttempts) + " dans " + FXStringVal((wait + 500) / 1000) + " s (" +
                 (result == CURLE_OK ? FXString("fichier incomplet") : reason(result)) + ")");
      if (waitBeforeRetry(wait)) continue;
      reportCut(remotePath);
      return;
    } else if (result == CURLE_OK) {
      fail(Unreachable, "Erreur FTP " + remotePath + " : " + FXStringVal(done.load()) + " octets reçus sur " +
                                 FXStringVal(total.load()));
    } else {
      reportFailure(result, remotePath);
    }
    success = false;
    // What came of a file past its bound is of no use, not even to resume.
    if (tooLarge) {
      deleteOneFile(localPath);
      deleteOneFile(note);
    }
    // Refused before any byte came: leave no empty file behind.
    FXStat local;
    if (fresh && !worthRetrying(result) && FXStat::statFile(localPath, local) && local.size() == 0) {
      deleteOneFile(localPath);
      deleteOneFile(note);
    }
    return;
  }
}

// One transfer between the local file and the server, either way: opens the
// file (for an upload, or a download from offset on), runs the transfer and
// closes the file again. False when the file cannot be opened (reported).
bool FXFTP2::transferFile(const FXString& remotePath, const FXString& localPath, bool upload, FXlong offset,
                          CURLcode& result) {
  file.reset(fopen(localPath.text(), upload ? "rb" : offset > 0 ? "ab" : "wb"));
  if (!file) {
    reportLocalFailure(localPath, errno);
    success = false;
    return false;
  }
  done = offset;
  prepare(remotePath, false, upload);
  CURL* handle = session.get();
  if (upload) {
    FXStat local;
    if (FXStat::statFile(localPath, local)) {
      curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(local.size()));
    }
  } else {
    // Nothing would ever take up a part that may not be resumed.
    if (resume == ResumeAllowed) notePath = localPath + partSuffix;
    curl_easy_setopt(handle, CURLOPT_FILETIME, 1L);
    // libcurl refuses a larger size announced by SIZE before it sends RETR.
    if (transfer.maxBytes >= 0) {
      curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
    }
    curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
  }
  result = perform();
  notePath = FXString::null;
  if (fclose(file.release()) != 0 && !fileError) fileError = errno ? errno : EIO;
  return true;
}

void FXFTP2::doUpload() {
  const FXString remotePath = transfer.remotePath();
  const FXString localPath = transfer.localPath();
  attempt = 1;
  CURLcode result;
  if (!transferFile(remotePath, localPath, true, 0, result)) return;
  if (fileError) {
    reportLocalFailure(localPath, fileError);
    success = false;
  } else if (!alive) {
    reportCut(remotePath);
  } else if (result != CURLE_OK) {
    reportFailure(result, remotePath);
    success = false;
  }
}

void FXFTP2::doSize() {
  const FXString remotePath = transfer.remotePath();
  prepare(remotePath, true, false);
  const CURLcode result = perform();
  if (!alive) {
    reportCut(remotePath);
  } else if (replyCode(sizeReply) == 213) {
    // total was read from the reply
  } else if (result == CURLE_OK && !sizeReply.empty()) {
    fail(replyCode(sizeReply) == 550 ? Missing : Unreachable, "Erreur FTP " + sizeReply);
  } else {
    reportFailure(result, remotePath);
    success = false;
  }
}

// What went wrong, in French, for the failures that are not a server's reply.
FXString FXFTP2::reason(CURLcode result) const {
  // A bounded download's own ends, whatever libcurl made of them.
  if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    return "fichier trop grand, " + FXStringVal(transfer.maxBytes) + " octets au plus";
  }
  if (overdue) {
    return "délai dépassé, " + FXStringVal(static_cast<FXint>((smallFileLimit.load() + 999) / 1000)) + " s au plus";
  }
  switch (result) {
    case CURLE_USE_SSL_FAILED:
      return tlsRemembered ? "le serveur ne propose plus TLS alors qu'il l'a déjà proposé : le compte n'est pas "
                             "envoyé en clair (réglage ftpTls=try)"
                           : "le serveur ne propose pas TLS alors que le réglage ftpTls l'exige";
    case CURLE_PEER_FAILED_VERIFICATION:
      return FXString("certificat du serveur refusé (") + curlError + ")";
    case CURLE_SSL_CACERT_BADFILE:
      return "fichier de certificats illisible (réglage caFile)";
    case CURLE_SSL_CONNECT_ERROR:
      return FXString("échec de la négociation TLS (") + curlError + ")";
    case CURLE_OPERATION_TIMEDOUT:
      return stalled ? "transfert sans progression" : "délai de connexion dépassé";
    case CURLE_PARTIAL_FILE:
      return "transfert coupé, " + FXStringVal(done.load()) + " octets reçus sur " + FXStringVal(total.load());
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FXString("connexion impossible (") + curlError + ")";
    default:
      return curlError[0] ? FXString(curlError) : FXString(curl_easy_strerror(result));
  }
}

// What a failed transfer means for the caller. A stall counts as
// unreachable: the remedy (the network, the server, later) and the exit
// code are the same; the log line tells the two apart.
FXFTP2::Failure FXFTP2::kindOf(CURLcode result) const {
  switch (result) {
    case CURLE_LOGIN_DENIED:
      return LoginRefused;
    case CURLE_USE_SSL_FAILED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
      return TlsRefused;
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return Missing;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
      if (fileError) return LocalFile;
      break;
    default:
      break;
  }
  if (overdue || tooLarge || stalled) return Unreachable;
  switch (replyCode(reply)) {
    case 530:
      return LoginRefused;
    case 550:
      return Missing;
    default:
      return Unreachable;
  }
}

// The log line and the kind go together: whoever reads one finds the other.
void FXFTP2::fail(Failure kind, const FXString& line) {
  logMessage(line);
  failure = kind;
  success = false;
}

// The server's refusal when it sent one, else what libcurl saw.
void FXFTP2::reportFailure(CURLcode result, const FXString& remotePath) {
  const int code = replyCode(reply);
  const Failure kind = kindOf(result);
  if (result == CURLE_OPERATION_TIMEDOUT && stalled) {
    fail(kind, "Erreur FTP " + remotePath + " : transfert sans progression");
  } else if (overdue || tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    fail(kind, "Erreur FTP " + remotePath + " : " + reason(result));
  } else if (code >= 400 && result != CURLE_PEER_FAILED_VERIFICATION && result != CURLE_SSL_CONNECT_ERROR) {
    fail(kind, "Erreur FTP " + reply);
  } else {
    fail(kind, "Erreur FTP " + remotePath + " : " + reason(result));
  }
}

// A transfer ended early by its owner's stop.
void FXFTP2::reportCut(const FXString& remotePath) {
  fail(Stopped, "Erreur FTP " + remotePath + " : transfert interrompu");
}

void FXFTP2::reportLocalFailure(const FXString& path, int error) {
  fail(LocalFile, "Erreur FTP " + path + " : " + std::error_code(error, std::generic_category()).message().c_str());
}
