/*
 * Runs one HTTP GET on a libcurl multi handle and serves its body through a growable buffer. open
 * sets the transfer up and drives it once. readLine and read call fill, which polls and performs
 * until enough bytes are held, the transfer ends or the idle limit passes; consume then drops what
 * was copied out. onWrite appends body bytes and onHeader only counts header bytes. Both feed
 * received, which fill compares across each step to detect progress. close releases the handles
 * and buffer and resets the counters and flags.
 */
#include "net/UrlStream.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "net/NetworkOptions.h"
#include "support/Log.h"

using namespace FX;

namespace {

const int maxWaitMs = 1000;  // Longest single wait: the limits are checked between waits

// Read on each open and each fill, so a change applies to later transfers and to later waits.
std::atomic<FXuint> connectLimit(connectLimitMs);
std::atomic<FXuint> idleLimit(idleLimitMs);

}  // namespace

UrlStream::UrlStream()
    : transfer(nullptr), buffer(nullptr), capacity(0), held(0), running(0), driver(nullptr), received(0),
      cut(false) {}

UrlStream::~UrlStream() {
  close();
}

void UrlStream::setTimeLimits(FXuint connectMs, FXuint idleMs) {
  connectLimit = connectMs ? connectMs : connectLimitMs;
  idleLimit = idleMs ? idleMs : idleLimitMs;
}

size_t UrlStream::onWrite(char* data, size_t size, size_t count, void* userdata) {
  UrlStream* stream = static_cast<UrlStream*>(userdata);
  size_t n = size * count;
  stream->received += n;
  // A chunk that fits is copied as it is; otherwise the buffer grows to exactly held + n with no
  // spare room, so each larger chunk reallocates.
  size_t room = stream->capacity - stream->held;
  if (n > room) {
    size_t wanted = static_cast<size_t>(stream->held) + n;
    void* grown = nullptr;
    // The counts are 32-bit: a body that would overflow them is cut like a failed growth.
    if (wanted <= 0xFFFFFFFFu) grown = realloc(stream->buffer, wanted);
    if (grown) {
      stream->buffer = static_cast<FXuchar*>(grown);
      stream->capacity = static_cast<FXuint>(wanted);
    } else {
      logMessage("UrlStream::read : callback buffer grow failed");
      n = room;  // libcurl ends the transfer with a write error
    }
  }
  if (n) memcpy(stream->buffer + stream->held, data, n);
  stream->held += static_cast<FXuint>(n);
  return n;
}

// Header lines count as progress: a server sending them is not silent.
size_t UrlStream::onHeader(char*, size_t size, size_t count, void* userdata) {
  static_cast<UrlStream*>(userdata)->received += size * count;
  return size * count;
}

void UrlStream::perform() {
  // Repeated while libcurl asks to be called again at once.
  while (curl_multi_perform(driver, &running) == CURLM_CALL_MULTI_PERFORM) {
  }
  // Results are read only once no transfer runs; libcurl reports its connect limit as an operation
  // timeout, which sets cut like the idle limit does.
  if (running != 0) return;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(driver, &left)) {
    if (message->msg == CURLMSG_DONE && message->data.result == CURLE_OPERATION_TIMEDOUT) cut = true;
  }
}

void UrlStream::open(const FXString& url, const FXchar*) {
  close();
  transfer = curl_easy_init();
  if (!transfer) return;
  curl_easy_setopt(transfer, CURLOPT_URL, url.text());
  curl_easy_setopt(transfer, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(transfer, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &UrlStream::onWrite);
  curl_easy_setopt(transfer, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(transfer, CURLOPT_HEADERFUNCTION, &UrlStream::onHeader);
  // Only the connection is bounded by libcurl; the idle limit is kept by fill.
  curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit.load()));
  // An https:// base is checked like the FTP server; both go through the same proxy.
  NetworkOptions().apply(transfer, false);
  driver = curl_multi_init();
  if (!driver) {
    curl_easy_cleanup(transfer);
    transfer = nullptr;
    return;
  }
  curl_multi_add_handle(driver, transfer);
  // The idle clock starts at opening, so a slow connection also counts against the idle limit.
  lastProgress = Clock::now();
  perform();
  // A transfer that already ended with an empty body leaves no transfer, which hasTransfer
  // reports. A transfer still running is kept even with nothing held.
  if (held == 0 && running == 0) dropTransfer();
}

// Ends the transfer; what was received stays readable.
void UrlStream::dropTransfer() {
  curl_multi_remove_handle(driver, transfer);
  curl_easy_cleanup(transfer);
  transfer = nullptr;
  running = 0;
}

void UrlStream::fill(FXuint wanted) {
  if (!transfer) return;
  const Clock::duration limit = std::chrono::milliseconds(idleLimit.load());
  while (running != 0 && held < wanted) {
    const Clock::duration silent = Clock::now() - lastProgress;
    if (silent >= limit) {
      logMessage("UrlStream::read : délai dépassé");
      cut = true;
      dropTransfer();
      return;
    }
    // curl_multi_poll also waits when libcurl has no descriptor yet (name
    // resolution) and shortens the wait to libcurl's own deadlines.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - silent).count();
    // Clamped to 1..1000 ms: with a 30000 ms limit and 29500 ms of silence the wait is 500 ms, and
    // it never drops to 0.
    const int waitMs = static_cast<int>(std::min<long long>(maxWaitMs, std::max<long long>(1, left)));
    curl_multi_poll(driver, nullptr, 0, waitMs, nullptr);
    const FXulong before = received;
    perform();
    // Only a change in received restarts the idle clock; wakeups with no data do not.
    if (received != before) lastProgress = Clock::now();
  }
}

void UrlStream::consume(FXuint count) {
  if (count >= held) {
    // Consuming everything frees the buffer, so memory does not stay at a long body's peak.
    free(buffer);
    buffer = nullptr;
    capacity = 0;
    held = 0;
  } else {
    // The remaining bytes move to the front, so held stays counted from the buffer's start.
    memmove(buffer, buffer + count, held - count);
    held -= count;
  }
}

FXchar* UrlStream::readLine(FXchar* dst, FXuint size) {
  if (size == 0) return nullptr;
  // One byte is kept for the terminator: a size of 1024 reads at most 1023 bytes.
  FXuint wanted = size - 1;
  fill(wanted);
  if (held == 0) return nullptr;
  FXuint len = std::min(held, wanted);
  // Only the first len bytes are searched, so a line longer than size - 1 comes cut without its
  // line feed.
  if (const void* feed = memchr(buffer, '\n', len)) {
    len = static_cast<FXuint>(static_cast<const FXuchar*>(feed) - buffer) + 1;
  }
  memcpy(dst, buffer, len);
  dst[len] = '\0';
  consume(len);
  return dst;
}

size_t UrlStream::read(void* dst, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  size_t wanted = size * count;
  // Capped at 32 bits because held is an FXuint.
  fill(static_cast<FXuint>(std::min<size_t>(wanted, 0xFFFFFFFFu)));
  if (held == 0) return 0;
  size_t len = std::min<size_t>(held, wanted);
  memcpy(dst, buffer, len);
  consume(static_cast<FXuint>(len));
  // Bytes of a partial element are consumed but not counted: with size 4 and 6 bytes copied, the
  // result is 1.
  return len / size;
}

void UrlStream::close() {
  if (transfer) dropTransfer();
  free(buffer);
  buffer = nullptr;
  capacity = 0;
  held = 0;
  running = 0;
  received = 0;
  cut = false;
  if (driver) {
    curl_multi_cleanup(driver);
    driver = nullptr;
  }
}
