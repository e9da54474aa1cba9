/*
 * Exercises HTTP date parsing and the network time client, the latter over a real loopback socket
 * rather than a mock. The date test works on strings alone. The other tests get an address,
 * usually from a LoopbackServer whose routes each stand for one kind of answer, hand it to a
 * client and compare the reported error, status and time. Routes with a valid date all send the
 * same instant, so a single expected value covers direct, lower-case and redirected answers.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/http/HttpDate.h"
#include "platform/http/NetworkTimeClient.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// Builds a UTC instant from calendar fields: sys_days counts days from 1970 with no time zone
// involved, and the time of day is added on top. The final cast goes from seconds to the clock's
// own tick, so the result has the same type as the values it is compared with. The date is not
// checked, so pass only days that exist.
TimePoint Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return time_point_cast<system_clock::duration>(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} +
                                                 seconds{s});
}

// An HTTP server on the loopback interface, on a free port, for the length of a test.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/v2/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
      res.set_content("{}", "application/json");
    });
    server_.Get("/lowercase", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    server_.Get("/nodate",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("no header", "text/plain"); });
    server_.Get("/baddate", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "yesterday around noon");
    });
    server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      // The date is valid here on purpose: the test expects HttpStatus, so a failed status has to
      // win over a readable header.
      res.status = 503;
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    // The client is expected to follow this and report the final 200, not the redirect's own
    // status.
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/v2/time"); });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Sits between two client limits: longer than the 300 ms of the timeout test, shorter than
      // the 3000 ms of the async test, which must succeed.
      std::this_thread::sleep_for(1500ms);
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    // Binding is done on the constructing thread, so the port is known before the listener starts
    // and before a test can ask for a Url.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to 200 × 5 ms, one second, for the accept loop. Without it a short test could reach
    // stop() in the destructor before the loop is running.
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(5ms);
  }
  ~LoopbackServer() {
    // The order matters: listen_after_bind returns only after stop(), so joining first would block
    // forever, and destroying a joinable thread would end the program.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace

TEST(HttpDate, ParsesTheThreeHttpFormsAndRejectsTheRest) {
  const TimePoint sample = Utc(1994, 11, 6, 8, 49, 37);
  struct Case {
    const char* text;
    std::optional<TimePoint> want;
  };
  // Two-digit years belong to the dashed form alone: 94 gives 1994 and 25 gives 2025, but "06 Nov
  // 94" is refused. An offset is subtracted, so 10:49:37 +0200 is 08:49:37 UTC. The last two rows
  // pin the inclusive ends of the accepted years.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", sample},
      {"Sunday, 06-Nov-94 08:49:37 GMT", sample},
      {"Sun Nov  6 08:49:37 1994", sample},
      {"  sun, 06 nov 1994 08:49:37 utc ", sample},
      {"Sun, 06 Nov 1994 10:49:37 +0200", sample},
      {"Thu, 29 Feb 2024 23:59:59 GMT", Utc(2024, 2, 29, 23, 59, 59)},
      {"Wednesday, 01-Jan-25 00:00:00 GMT", Utc(2025, 1, 1, 0, 0, 0)},
      {"Thu, 29 Feb 2023 12:00:00 GMT", std::nullopt},  // no such day
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37", std::nullopt},  // zone missing
      {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
      {"Xyz, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"1994-11-06T08:49:37Z", std::nullopt},
      {"", std::nullopt},
      // Years outside 1970..2200: 9999 would overflow the clock (it ends in 2262).
      {"Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},
      {"Sat, 01 Jan 2201 00:00:00 GMT", std::nullopt},
      {"Sun, 31 Dec 1969 23:59:59 GMT", std::nullopt},
      {"Wed, 31 Dec 2200 23:59:59 GMT", Utc(2200, 12, 31, 23, 59, 59)},
      {"Thu, 01 Jan 1970 00:00:00 GMT", Utc(1970, 1, 1, 0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpDate::Parse(c.text), c.want) << c.text;

  EXPECT_EQ(HttpDate::Format(sample), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(HttpDate::Parse(HttpDate::Format(Utc(2031, 7, 4, 1, 2, 3))), Utc(2031, 7, 4, 1, 2, 3));
}

TEST(NetworkTimeClient, AnswersAndFailuresFromALoopbackServer) {
  LoopbackServer server;
  ASSERT_GT(server.Port(), 0);
  const TimePoint served = Utc(2023, 11, 14, 22, 13, 20);
  struct Case {
    const char* path;
    NetworkTimeError error;
    int status;
  };
  // "/missing" has no handler, so the server itself answers 404. A header problem still reports
  // the 200 that came with it.
  const Case cases[] = {
      {"/v2/time", NetworkTimeError::None, 200},          {"/lowercase", NetworkTimeError::None, 200},
      {"/redirect", NetworkTimeError::None, 200},         {"/nodate", NetworkTimeError::MissingDate, 200},
      {"/baddate", NetworkTimeError::MalformedDate, 200}, {"/error", NetworkTimeError::HttpStatus, 503},
      {"/missing", NetworkTimeError::HttpStatus, 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    NetworkTimeResult result = NetworkTimeClient(server.Url(c.path), 2000ms).Fetch();
    EXPECT_EQ(result.error, c.error) << result.message;
    EXPECT_EQ(result.httpStatus, c.status);
    EXPECT_EQ(result.Ok(), c.error == NetworkTimeError::None);
    // The time is an optional, so it is read only after a successful result.
    if (result.Ok()) {
      EXPECT_EQ(*result.time, served);
    }
  }
}

TEST(NetworkTimeClient, SlowServerTimesOut) {
  LoopbackServer server;
  NetworkTimeResult result = NetworkTimeClient(server.Url("/slow"), 300ms).Fetch();
  EXPECT_EQ(result.error, NetworkTimeError::Timeout) << result.message;
  EXPECT_FALSE(result.Ok());
}

TEST(NetworkTimeClient, BadAddressesAreErrorsNotExceptions) {
  int closedPort = 0;
  {
    LoopbackServer gone;
    closedPort = gone.Port();
  }
  struct Case {
    std::string url;
    NetworkTimeError error;
  };
  // The first four fail while the URL is examined: wrong scheme, no scheme, no host, nothing at
  // all. The last is well formed and fails only on connecting, hence a different error.
  const Case cases[] = {
      {"ftp://127.0.0.1/v2/time", NetworkTimeError::InvalidUrl},
      {"127.0.0.1/v2/time", NetworkTimeError::InvalidUrl},
      {"http:///v2/time", NetworkTimeError::InvalidUrl},
      {"", NetworkTimeError::InvalidUrl},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/v2/time", NetworkTimeError::Network},
  };
  for (const auto& c : cases) {
    NetworkTimeResult result = NetworkTimeClient(c.url, 1000ms).Fetch();
    EXPECT_EQ(result.error, c.error) << c.url << ": " << result.message;
  }
}

TEST(NetworkTimeClient, AsyncRequestIsPolledWithoutBlocking) {
  LoopbackServer server;
  NetworkTimeClient client(server.Url("/slow"), 3000ms);
  NetworkTimeRequest request = client.FetchAsync();
  EXPECT_FALSE(request.Poll().has_value());  // returned while the server is still asleep

  std::optional<NetworkTimeResult> result;
  // The handler sleeps 1500 ms, so at 16 ms a frame the answer is due after roughly 94 polls, well
  // inside the 600 allowed.
  for (int frame = 0; frame < 600 && !result; ++frame) {  // ten seconds of frames at most
    result = request.Poll();
    if (!result) std::this_thread::sleep_for(16ms);
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->Ok()) << result->message;
  EXPECT_TRUE(request.IsDone());
  EXPECT_TRUE(request.Poll()->Ok());  // later polls see the same result

  // A default-constructed request stands for no fetch at all, and polling it must simply give
  // nothing.
  EXPECT_FALSE(NetworkTimeRequest().Poll().has_value());
}
