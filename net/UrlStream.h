#ifndef SELVAR_URLSTREAM_H
#define SELVAR_URLSTREAM_H

#include <fox-1.6/fx.h>

#include <cstddef>

#include <curl/curl.h>

/*
 * Buffered reader of one HTTP transfer.
 *
 * The transfer runs on libcurl's multi interface, driven from the reading
 * calls: a read waits for network activity until enough bytes are held or
 * the transfer has ended. The body is read as it comes, whatever the HTTP
 * status. No time-out is set: a read blocks as long as the transfer lasts.
 * A stream lives for one transfer: open, read, close.
 */
class UrlStream {
private:
  CURL* transfer;          // The transfer; null when nothing was there to read at opening, or once closed
  FX::FXuchar* buffer;     // Received bytes not consumed yet (malloc'ed; null when empty)
  FX::FXuint capacity;     // Allocated size of the buffer
  FX::FXuint held;         // Bytes held in the buffer, from its start
  FX::FXint running;       // libcurl's count of running transfers; 0 once the transfer has ended
  CURLM* driver;           // Multi handle driving this stream's transfer
private:
  static size_t onWrite(char* data, size_t size, size_t count, void* stream);
  void perform();
  void fill(FX::FXuint wanted);
  void consume(FX::FXuint count);
private:
  UrlStream(const UrlStream&) = delete;
  UrlStream& operator=(const UrlStream&) = delete;
public:
  /// Create a closed stream
  UrlStream();

  /// Start the transfer of the URL; the mode is always "r" and is not looked at
  void open(const FX::FXString& url, const FX::FXchar* mode = "r");

  /// False when the transfer had ended with nothing received by the end of open()
  bool hasTransfer() const { return transfer != nullptr; }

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
