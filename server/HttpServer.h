#ifndef SELVAR_HTTPSERVER_H
#define SELVAR_HTTPSERVER_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/LegacyScripts.h"
#include "server/RateLimiter.h"

/*
 * The update server's HTTP side, on Boost.Beast: one io_context run by N
 * worker threads, one strand per connection. Each request is logged in one
 * line on the standard error (method, path without its query, status,
 * duration, and the shop only as a hash). SIGTERM or SIGINT stops it
 * cleanly: no new connection is taken, a request already begun is answered
 * (with "Connection: close"), idle connections are closed, and run()
 * returns once the last answer is out.
 */
struct HttpServerOptions {
  std::string address = "127.0.0.1";
  unsigned short port = 8080;         // 0 picks a free one
  unsigned workers = 1;               // threads running the io_context
  unsigned rateLimit = 0;             // requests per second per address, 0 = off
  unsigned maxConnections = 1024;     // beyond this a new connection is closed at once
  std::size_t bodyLimit = 8192;       // bytes of request body
  std::size_t headerLimit = 8192;     // bytes of request line and headers
  unsigned idleSeconds = 30;          // a connection silent this long is closed
  std::string portFile;               // when set, the port is written there once listening
};

enum class HttpServerStatus { Stopped, CannotListen, CannotWritePortFile };

class HttpServer {
public:
  /// A server answering with scripts, which outlives it
  HttpServer(LegacyScripts& scripts, const HttpServerOptions& options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Listen and serve until SIGTERM or SIGINT; error holds the French reason of a failure
  HttpServerStatus run(std::string& error);

private:
  class Session;
  struct Io;

  void accept();
  void stop();
  void remember(const std::shared_ptr<Session>& session);
  void forget(Session* session);
  void log(const std::string& line);

  LegacyScripts& scripts_;
  HttpServerOptions options_;
  RateLimiter limiter_;
  std::unique_ptr<Io> io_;
  std::atomic<bool> stopping_{false};
  std::mutex sessionsMutex_;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;  // open connections
  std::mutex logMutex_;
};

#endif
