// The server's bounds, its rate limit, its log and its stop on SIGTERM,
// seen from a client.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "common/Wait.h"
#include "server/HttpClient.h"
#include "server/ServerProgram.h"

namespace {

// A migrated database with one shop, "Boutique", of type 16 and version 12.
class HttpServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    db_ = "sqlite:" + dir_.path() + "/server.db";
    std::string catalogue = dir_.path() + "/catalogue.json";
    std::ofstream(catalogue) << "{\"shops\": {\"Boutique\": {\"type\": 16, \"version\": 12}}}";
    std::string output;
    ASSERT_EQ(ServerProgram::run({"migrate", "--db", db_}, output, dir_.path()), 0) << output;
    ASSERT_EQ(ServerProgram::run({"import", catalogue, "--db", db_}, output, dir_.path()), 0) << output;
  }

  bool start(const std::vector<std::string>& options = {}) { return server_.start(db_, dir_.path(), options); }

  static std::string request(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  }

  TempDir dir_;
  std::string db_;
  ServerProgram server_;
};

struct BoundCase {
  std::string name;
  std::string request;
  int status;
};

std::ostream& operator<<(std::ostream& out, const BoundCase& c) { return out << c.name; }

class HttpServerBounds : public HttpServerTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(HttpServerBounds, RefusesWhatIsTooBig) {
  ASSERT_TRUE(start()) << server_.log();
  HttpClient client(server_.port());
  ASSERT_TRUE(client.send(GetParam().request));
  HttpReply reply = client.receive();
  EXPECT_EQ(reply.status, GetParam().status);
  EXPECT_EQ(reply.body.rfind("Err : ", 0), 0u) << reply.body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpServerBounds,
    ::testing::Values(
        BoundCase{"body", "POST /script/read_type HTTP/1.1\r\nHost: a\r\nContent-Length: 9000\r\n\r\n" +
                              std::string(9000, 'x'), 413},
        BoundCase{"headers", "GET /script/read_type?base=" + std::string(9000, 'B') + " HTTP/1.1\r\nHost: a\r\n\r\n",
                  431},
        BoundCase{"field", "GET /script/read_type?base=" + std::string(1025, 'B') + " HTTP/1.1\r\nHost: a\r\n\r\n",
                  400},
        BoundCase{"malformed", "GET /script/read_type HTTP/1.1\r\nHost a\r\n\r\n", 400}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

// With --rate-limit 2, five requests cannot all pass within fewer than
// three seconds; without it they do.
TEST_F(HttpServerTest, RateLimitAnswers429WithRetryAfter) {
  for (const char* limit : {"2", "0"}) {
    SCOPED_TRACE(std::string("--rate-limit ") + limit);
    ASSERT_TRUE(start({"--rate-limit", limit})) << server_.log();
    std::vector<HttpReply> limited;
    for (int i = 0; i < 5; ++i) {
      HttpReply r = HttpClient::fetch(server_.port(), "GET", "/script/read_type?base=Boutique");
      if (r.status == 429) {
        limited.push_back(r);
      } else {
        EXPECT_EQ(r.body, "16\n");
      }
    }
    if (std::string(limit) == "0") {
      EXPECT_TRUE(limited.empty());
    } else {
      ASSERT_FALSE(limited.empty());
      EXPECT_EQ(limited[0].retryAfter, "1");
      EXPECT_EQ(limited[0].body, "Err : trop de requêtes\n");
    }
    server_.terminate();
    ASSERT_EQ(server_.wait(), 0);
  }
}

// Past --max-connections a new connection is closed unanswered, and taken
// again once one has ended.
TEST_F(HttpServerTest, BoundsTheConnections) {
  ASSERT_TRUE(start({"--max-connections", "1"})) << server_.log();
  // The connection that checked the server listens may hold the one place a moment longer.
  std::unique_ptr<HttpClient> first;
  ASSERT_TRUE(waitUntil([&] {
    first = std::make_unique<HttpClient>(server_.port());
    return first->send(request("/script/read_type?base=Boutique")) && first->receive().status == 200;
  }, 5000));
  HttpClient second(server_.port());
  second.send(request("/script/read_type?base=Boutique"));
  EXPECT_EQ(second.receive().status, 0);
  first.reset();
  EXPECT_TRUE(waitUntil([&] {
    return HttpClient::fetch(server_.port(), "GET", "/script/read_type?base=Boutique").status == 200;
  }, 5000));
}

// One line per request; the shop's name never appears in it.
TEST_F(HttpServerTest, LogsEachRequestWithoutTheShopName) {
  ASSERT_TRUE(start()) << server_.log();
  ASSERT_EQ(HttpClient::fetch(server_.port(), "GET", "/script/read_type?base=Boutique").status, 200);
  ASSERT_EQ(HttpClient::fetch(server_.port(), "GET", "/script/read_ip?base=Boutique").status, 200);
  server_.terminate();
  ASSERT_EQ(server_.wait(), 0);
  std::string log = server_.log();
  EXPECT_NE(log.find("GET /script/read_type 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("GET /script/read_ip 200 "), std::string::npos) << log;
  EXPECT_EQ(log.find("Boutique"), std::string::npos) << log;
}

// SIGTERM while a request is arriving: that request is answered, the idle
// connection and new ones are refused, and the server ends with status 0.
TEST_F(HttpServerTest, SigtermAnswersTheRequestInFlight) {
  ASSERT_TRUE(start()) << server_.log();
  HttpClient busy(server_.port());
  HttpClient idle(server_.port());
  for (HttpClient* c : {&busy, &idle}) {
    ASSERT_TRUE(c->send(request("/script/read_type?base=Boutique")));
    ASSERT_EQ(c->receive().status, 200);
  }
  std::string next = request("/script/read_version?base=Boutique");
  ASSERT_TRUE(busy.send(next.substr(0, 20)));
  server_.terminate();
  EXPECT_TRUE(waitUntil([&] { return !HttpClient(server_.port()).connected(); }, 5000));
  EXPECT_EQ(idle.receive().status, 0);
  ASSERT_TRUE(busy.send(next.substr(20)));
  HttpReply reply = busy.receive();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "12\n");
  EXPECT_FALSE(reply.keepAlive);
  EXPECT_EQ(server_.wait(), 0);
}

}  // namespace
