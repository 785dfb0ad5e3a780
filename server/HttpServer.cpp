/*
 * Accepts TCP connections on one acceptor strand and gives each one a Session, which reads
 * requests in turn, passes each through the rate limiter and LegacyScripts, logs it, then reads
 * the next request or closes. The server keeps weak references to open sessions in a locked map: a
 * Session is added when accepted and removes itself in its destructor, once no handler holds it
 * any more. stop sets stopping_, closes the acceptor and asks each idle session to close; run
 * returns when the io_context has no work left, that is when the acceptor and every connection are
 * closed.
 */
#include "server/HttpServer.h"

#include <chrono>
#include <csignal>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "archive/ContentHash.h"

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// The context is declared first because the acceptor and the signal set are built on it, and
// members are constructed in declaration order.
struct HttpServer::Io {
  net::io_context context;
  tcp::acceptor acceptor{net::make_strand(context)};
  net::signal_set signals{context, SIGTERM, SIGINT};
};

namespace {

// A shop name in the log: the start of its BLAKE2b, never the name.
std::string hashed(const std::string& s) {
  FX::FXString h = ContentHash::of(s.data(), static_cast<FX::FXival>(s.size()));
  // Keeps the first 12 characters of the hash text, so the lines of one shop can be matched
  // without the name showing.
  return std::string(h.text(), 12);
}

}  // namespace

// One connection: reads requests one after the other on its strand.
class HttpServer::Session : public std::enable_shared_from_this<Session> {
public:
  Session(HttpServer& server, tcp::socket&& socket) : server_(server), stream_(std::move(socket)) {
    beast::error_code ec;
    // remote_endpoint fails when the peer is already gone; those sessions then share "?" as their
    // key in the rate limiter.
    tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    address_ = ec ? std::string("?") : peer.address().to_string();
  }
  // Runs once no pending handler holds the session; erasing the entry here is what lowers the
  // count that accept compares with maxConnections.
  ~Session() { server_.forget(this); }

  void start() {
    // shared_from_this needs the session to be owned by a shared_ptr already, which accept
    // arranges before calling start.
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
  }

  // Server stopping: close now unless a request has begun to arrive.
  void stopIdle() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      // Runs on the session's strand, so reading_ and the parser are not read while read or onRead
      // changes them; a session busy answering is left alone and closes through read's stopping
      // check or its close-ended answer.
      if (self->reading_ && !self->requestBegun()) self->close();
    });
  }

private:
  bool requestBegun() {
    beast::error_code ec;
    // A request has begun when bytes are left in the buffer (a pipelined request), the parser has
    // taken some, or unread bytes wait on the socket.
    return buffer_.size() > 0 || (parser_ && parser_->got_some()) || stream_.socket().available(ec) > 0;
  }

  void read() {
    // Checked here as well because a stop that arrives while a request is being answered finds
    // reading_ false and leaves the session open.
    if (server_.stopping_ && !requestBegun()) return close();
    // A fresh parser for each request, since a Beast parser handles one message; the limits are
    // set on it each time.
    parser_.emplace();
    parser_->body_limit(server_.options_.bodyLimit);
    parser_->header_limit(static_cast<std::uint32_t>(server_.options_.headerLimit));
    // The deadline covers this whole read, so a client that sends slowly is cut off after
    // idleSeconds as well as a silent one.
    stream_.expires_after(std::chrono::seconds(server_.options_.idleSeconds));
    reading_ = true;
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::onRead, shared_from_this()));
  }

  void onRead(beast::error_code ec, std::size_t) {
    reading_ = false;
    // These end the connection with no answer and no log line: the peer left, the read was
    // cancelled, or the idle deadline passed.
    if (ec == http::error::end_of_stream || ec == net::error::operation_aborted || ec == beast::error::timeout ||
        ec == net::error::connection_reset || ec == net::error::eof) {
      return close();
    }
    // Timing starts once the request has been fully read, so the logged duration leaves out the
    // time the client took to send it.
    started_ = std::chrono::steady_clock::now();
    if (ec) {
      // Bounds and malformed requests: answered once, then the connection ends.
      int status = ec == http::error::body_limit ? 413 : ec == http::error::header_limit ? 431 : 400;
      LegacyAnswer a;
      a.status = status;
      a.body = "Err : requête refusée\n";
      // The request's version is unknown here, so the answer goes out as HTTP/1.1 (11), keep-alive
      // off, with "-" for the path and the shop in the log.
      return respond("-", "-", a, 11, false);
    }
    http::request<http::string_body> request = parser_->release();
    std::string method(request.method_string());
    std::string target(request.target());
    LegacyAnswer a;
    std::string retryAfter;
    // A refused request is still logged and the connection kept; Retry-After of one second matches
    // the limiter's one-second window.
    if (!server_.limiter_.allow(address_)) {
      a.status = 429;
      a.body = "Err : trop de requêtes\n";
      retryAfter = "1";
    } else {
      a = server_.scripts_.answer(method, target);
    }
    // Only the path before "?" is logged, so query values never reach the log.
    std::string path = target.substr(0, target.find('?'));
    std::string shop = LegacyScripts::shopOf(target);
    // While stopping, keep-alive is turned off so the answer carries "Connection: close" and
    // onWrite closes after it.
    respond(method + " " + path, shop.empty() ? "-" : hashed(shop), a, request.version(),
            request.keep_alive() && !server_.stopping_, method == "HEAD", retryAfter);
  }

  void respond(const std::string& what, const std::string& shop, const LegacyAnswer& a, unsigned version,
               bool keepAlive, bool head = false, const std::string& retryAfter = {}) {
    // The response is held by the session, not the stack, because async_write reads it until
    // onWrite runs.
    response_.emplace();
    response_->version(version);
    response_->result(static_cast<unsigned>(a.status));
    response_->set(http::field::server, "selvar-server");
    response_->set(http::field::content_type, a.contentType);
    if (!retryAfter.empty()) response_->set(http::field::retry_after, retryAfter);
    response_->body() = a.body;
    response_->keep_alive(keepAlive);
    response_->prepare_payload();
    if (head) response_->body().clear();  // the length stays that of the page
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    char duration[32];
    // Example: 1534 microseconds prints as "1.534ms".
    std::snprintf(duration, sizeof(duration), "%.3fms", static_cast<double>(micros.count()) / 1000.0);
    server_.log(what + " " + std::to_string(a.status) + " " + duration + " magasin=" + shop);
    http::async_write(stream_, *response_, beast::bind_front_handler(&Session::onWrite, shared_from_this()));
  }

  void onWrite(beast::error_code ec, std::size_t) {
    if (ec || !response_->keep_alive()) return close();
    response_.reset();
    parser_.reset();  // what it got belonged to the request answered
    read();
  }

  void close() {
    beast::error_code ec;
    // The send side is shut first so the peer sees an orderly end of stream before the socket
    // closes.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
  }

  HttpServer& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> response_;
  std::string address_;
  bool reading_ = false;
  std::chrono::steady_clock::time_point started_;
};

HttpServer::HttpServer(LegacyScripts& scripts, const HttpServerOptions& options)
    : scripts_(scripts), options_(options), limiter_(options.rateLimit), io_(std::make_unique<Io>()) {}

HttpServer::~HttpServer() = default;

HttpServerStatus HttpServer::run(std::string& error) {
  beast::error_code ec;
  tcp::endpoint endpoint(net::ip::make_address(options_.address, ec), options_.port);
  if (ec) {
    error = "adresse d'écoute invalide : " + options_.address;
    return HttpServerStatus::CannotListen;
  }
  tcp::acceptor& acceptor = io_->acceptor;
  if (acceptor.open(endpoint.protocol(), ec) || acceptor.set_option(net::socket_base::reuse_address(true), ec) ||
      acceptor.bind(endpoint, ec) || acceptor.listen(net::socket_base::max_listen_connections, ec)) {
    error = "impossible d'écouter sur " + options_.address + ":" + std::to_string(options_.port) + " : " + ec.message();
    return HttpServerStatus::CannotListen;
  }
  // Read back from the socket so that a port of 0 logs and writes the port the system chose.
  unsigned short port = acceptor.local_endpoint().port();
  if (!options_.portFile.empty()) {
    // Written whole, then renamed: a reader never sees half a number.
    std::string partial = options_.portFile + ".tmp";
    std::ofstream(partial) << port << "\n";
    std::error_code renamed;
    std::filesystem::rename(partial, options_.portFile, renamed);
    if (renamed) {
      error = "impossible d'écrire " + options_.portFile;
      return HttpServerStatus::CannotWritePortFile;
    }
  }
  log("écoute sur " + options_.address + ":" + std::to_string(port) + " avec " + std::to_string(options_.workers) +
      " fil(s)");
  // A one-shot wait: after the first signal the set holds no more work, so it does not keep the
  // context running.
  io_->signals.async_wait([this](beast::error_code e, int) {
    if (!e) stop();
  });
  accept();
  // A handler that throws (memory exhausted) costs its connection, not the server.
  auto work = [this] {
    for (;;) {
      try {
        io_->context.run();
        return;
      } catch (const std::exception& e) {
        log(std::string("erreur : ") + e.what());
      }
    }
  };
  std::vector<std::thread> workers;
  // Starts workers - 1 threads, with the calling thread as the last worker; a workers value of 0
  // or 1 leaves the caller running alone.
  for (unsigned i = 1; i < options_.workers; ++i) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  log("arrêté");
  return HttpServerStatus::Stopped;
}

void HttpServer::accept() {
  io_->acceptor.async_accept(net::make_strand(io_->context), [this](beast::error_code ec, tcp::socket socket) {
    // While stopping, the accept is not renewed, which takes the acceptor's last work out of the
    // context.
    if (stopping_) return;
    if (!ec) {
      bool full;
      {
        std::lock_guard<std::mutex> lock(sessionsMutex_);
        // Sessions still finishing a handler count too, since they leave the map only in their
        // destructor.
        full = sessions_.size() >= options_.maxConnections;
      }
      if (full) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        auto session = std::make_shared<Session>(*this, std::move(socket));
        remember(session);
        session->start();
      }
    }
    // Renewed after errors as well, so one failed accept does not end the taking of connections.
    accept();
  });
}

void HttpServer::stop() {
  stopping_ = true;
  // Closing is posted to the acceptor's strand because stop runs in the signal handler, outside
  // that strand.
  net::post(io_->acceptor.get_executor(), [this] {
    beast::error_code ec;
    io_->acceptor.close(ec);
  });
  // Strong references are taken under the lock and used after it, so stopIdle never runs with
  // sessionsMutex_ held; sessions already being destroyed fail lock and are skipped.
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard<std::mutex> lock(sessionsMutex_);
    for (auto& [raw, weak] : sessions_) {
      if (auto s = weak.lock()) open.push_back(s);
    }
  }
  for (auto& s : open) s->stopIdle();
  log("arrêt demandé : " + std::to_string(open.size()) + " connexion(s) ouverte(s)");
}

void HttpServer::remember(const std::shared_ptr<Session>& session) {
  std::lock_guard<std::mutex> lock(sessionsMutex_);
  // Keyed by raw pointer so the destructor, which can no longer make a shared_ptr, can still erase
  // its own entry.
  sessions_.emplace(session.get(), session);
}

void HttpServer::forget(Session* session) {
  std::lock_guard<std::mutex> lock(sessionsMutex_);
  sessions_.erase(session);
}

void HttpServer::log(const std::string& line) {
  // The lock keeps lines from different worker threads whole, and the flush puts each line out at
  // once.
  std::lock_guard<std::mutex> lock(logMutex_);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}
