#ifndef SELVAR_URLSTREAM_H
#define SELVAR_URLSTREAM_H

#include <fox-1.6/fx.h>

#include <chrono>
#include <cstddef>

#include <curl/curl.h>

#include "net/TimeLimits.h"

/*
 * Buffered reader of one HTTP transfer.
 *
 * The transfer runs on libcurl's multi interface, driven from the reading
 * calls: a read waits for network activity until enough bytes are held or
 * the transfer has ended. The body is read as it comes, whatever the HTTP
 * status. Two time limits keep a silent server from blocking a read for
 * ever: one for the connection, one for the time without a received byte
 * (net/TimeLimits.h).
 * A transfer cut by either ends like one that ended early (timedOut() then
 * tells it apart). A stream lives for one transfer: open, read, close.
 */
class UrlStream {
private:
  using Clock = std::chrono::steady_clock;
  CURL* transfer;          // The transfer; null when nothing was there to read at opening, or once closed
  FX::FXuchar* buffer;     // Received bytes not consumed yet (malloc'ed; null when empty)
  FX::FXuint capacity;     // Allocated size of the buffer
  FX::FXuint held;         // Bytes held in the buffer, from its start
  FX::FXint running;       // libcurl's count of running transfers; 0 once the transfer has ended
  CURLM* driver;           // Multi handle driving this stream's transfer
  FX::FXulong received;    // Header and body bytes received so far
  Clock::time_point lastProgress; // When a byte last arrived (or the transfer started)
  bool cut;                // The transfer was ended by a time limit
private:
  static size_t onWrite(char* data, size_t size, size_t count, void* stream);
  static size_t onHeader(char* data, size_t size, size_t count, void* stream);
  void perform();
  void fill(FX::FXuint wanted);
  void consume(FX::FXuint count);
  void dropTransfer();
private:
  UrlStream(const UrlStream&) = delete;
  UrlStream& operator=(const UrlStream&) = delete;
public:
  /// Create a closed stream
  UrlStream();

  /// Time limits for the transfers opened from now on, in milliseconds; 0 restores a limit's default
  static void setTimeLimits(FX::FXuint connectMs, FX::FXuint idleMs);

  /// Start the transfer of the URL; the mode is always "r" and is not looked at
  void open(const FX::FXString& url, const FX::FXchar* mode = "r");

  /// False when the transfer had ended with nothing received by the end of open()
  bool hasTransfer() const { return transfer != nullptr; }

  /// True when the transfer was ended by the connection or the no-progress limit
  bool timedOut() const { return cut; }

  /// Read up to size - 1 bytes, stopping after the first line feed, and terminate them; null when nothing could be read
  FX::FXchar* readLine(FX::FXchar* dst, FX::FXuint size);

  /// Read up to count elements of the given size; returns the number of whole elements copied
  size_t read(void* dst, size_t size, size_t count);

  /// Release the transfer, the driver and the buffer
  void close();

  /// Close the stream
  ~UrlStream();
};

#endif
