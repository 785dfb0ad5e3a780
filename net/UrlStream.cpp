#include "net/UrlStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/select.h>

using namespace FX;

namespace {

const long maxWaitMs = 60000;      // Longest wait for network activity before driving the transfer again
const long noSocketWaitMs = 100;   // Wait when libcurl has no descriptor to watch (name resolution)

}  // namespace

UrlStream::UrlStream()
    : transfer(nullptr), buffer(nullptr), capacity(0), held(0), running(0), driver(nullptr) {}

UrlStream::~UrlStream() {
  close();
}

size_t UrlStream::onWrite(char* data, size_t size, size_t count, void* userdata) {
  UrlStream* stream = static_cast<UrlStream*>(userdata);
  size_t n = size * count;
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
      fputs("callback buffer grow failed\n", stderr);
      n = room;  // libcurl ends the transfer with a write error
    }
  }
  if (n) memcpy(stream->buffer + stream->held, data, n);
  stream->held += static_cast<FXuint>(n);
  return n;
}

void UrlStream::perform() {
  while (curl_multi_perform(driver, &running) == CURLM_CALL_MULTI_PERFORM) {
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
  driver = curl_multi_init();
  if (!driver) {
    curl_easy_cleanup(transfer);
    transfer = nullptr;
    return;
  }
  curl_multi_add_handle(driver, transfer);
  perform();
  if (held == 0 && running == 0) {
    curl_multi_remove_handle(driver, transfer);
    curl_easy_cleanup(transfer);
    transfer = nullptr;
  }
}

void UrlStream::fill(FXuint wanted) {
  if (!transfer) return;
  while (running != 0 && held < wanted) {
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    int maxfd = -1;
    curl_multi_fdset(driver, &readable, &writable, &failed, &maxfd);
    // libcurl's own deadline (connect, retries) shortens the wait; with no
    // descriptor yet it is only polled, so a resolving transfer keeps moving.
    long waitMs = maxWaitMs;
    long curlMs = -1;
    if (curl_multi_timeout(driver, &curlMs) == CURLM_OK && curlMs >= 0) waitMs = std::min(waitMs, curlMs);
    if (maxfd < 0) waitMs = std::min(waitMs, noSocketWaitMs);
    struct timeval timeout;
    timeout.tv_sec = waitMs / 1000;
    timeout.tv_usec = (waitMs % 1000) * 1000;
    select(maxfd + 1, &readable, &writable, &failed, &timeout);
    perform();
  }
}

void UrlStream::consume(FXuint count) {
  if (count >= held) {
    free(buffer);
    buffer = nullptr;
    capacity = 0;
    held = 0;
  } else {
    memmove(buffer, buffer + count, held - count);
    held -= count;
  }
}

FXchar* UrlStream::readLine(FXchar* dst, FXuint size) {
  if (size == 0) return nullptr;
  FXuint wanted = size - 1;
  fill(wanted);
  if (held == 0) return nullptr;
  FXuint len = std::min(held, wanted);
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
  fill(static_cast<FXuint>(std::min<size_t>(wanted, 0xFFFFFFFFu)));
  if (held == 0) return 0;
  size_t len = std::min<size_t>(held, wanted);
  memcpy(dst, buffer, len);
  consume(static_cast<FXuint>(len));
  return len / size;
}

void UrlStream::close() {
  if (transfer) {
    curl_multi_remove_handle(driver, transfer);
    curl_easy_cleanup(transfer);
    transfer = nullptr;
  }
  free(buffer);
  buffer = nullptr;
  capacity = 0;
  held = 0;
  running = 0;
  if (driver) {
    curl_multi_cleanup(driver);
    driver = nullptr;
  }
}
