#ifndef SELVAR_TESTS_HTTPCLIENT_H
#define SELVAR_TESTS_HTTPCLIENT_H

#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

// What a test reads of an answer.
struct HttpReply {
  int status = 0;  // 0: no answer at all
  std::string body;
  std::string retryAfter;
  bool keepAlive = false;
};

// One connection to 127.0.0.1:port that sends requests as given (raw
// targets, any method) and reads the answers with Beast's parser.
class HttpClient {
public:
  explicit HttpClient(int port) : socket_(context_) {
    boost::system::error_code ec;
    socket_.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    connected_ = !ec;
  }

  bool connected() const { return connected_; }

  // One request on a new connection.
  static HttpReply fetch(int port, const std::string& method, const std::string& target) {
    HttpClient client(port);
    client.send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    return client.receive(method == "HEAD");
  }

  // Writes bytes as they are (part of a request, say).
  bool send(const std::string& bytes) {
    boost::system::error_code ec;
    boost::asio::write(socket_, boost::asio::buffer(bytes), ec);
    return !ec;
  }

  // Reads one answer; status 0 when the connection ended first.
  HttpReply receive(bool head = false) {
    namespace http = boost::beast::http;
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    parser.body_limit(1 << 20);
    boost::system::error_code ec;
    http::read(socket_, buffer_, parser, ec);
    HttpReply reply;
    if (ec) return reply;
    const auto& m = parser.get();
    reply.status = static_cast<int>(m.result_int());
    reply.body = m.body();
    auto retry = m.find(http::field::retry_after);
    if (retry != m.end()) reply.retryAfter = std::string(retry->value());
    reply.keepAlive = m.keep_alive();
    return reply;
  }

private:
  boost::asio::io_context context_;
  boost::asio::ip::tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
  bool connected_ = false;
};

#endif
