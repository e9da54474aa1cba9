// Network time for the game: one request, exactly one callback, on the frame loop.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "game/services/TimeCalculator.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// This empty component only stands in as the request's owner, so a test can destroy its GameObject
// while the answer is still on its way.
class Owner : public Component {};

class TimeCalculatorTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The routes are registered before the listening thread starts. A path without a route, such
    // as /missing, gets httplib's 404.
    server_.Get("/v2/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    server_.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
      // The sleep is longer than both the 300 ms timeout and the 1200 ms bound checked in the
      // failure test, so an error seen in time can't have been triggered by this answer.
      std::this_thread::sleep_for(1500ms);
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    // Binding happens on the test thread, so port_ is set before Url() is first used.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 200 times 5 ms, about one second, for the listener to come up.
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(5ms);
  }
  void TearDown() override {
    // listen_after_bind() blocks its thread until stop(), so joining first would hang.
    server_.stop();
    if (thread_.joinable()) thread_.join();
    ServicesFixture::TearDown();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Starts a request on a fresh owner and runs frames (with real time passing) until `limit`.
  void Ask(const std::string& url, std::chrono::milliseconds timeout, std::chrono::milliseconds limit,
           bool destroyOwner = false) {
    S().networkTime->SetUrl(url);
    S().networkTime->SetTimeout(timeout);
    GameObject* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    TimeCalculator().Initialize(
        owner, [this](TimeCalculator::TimePoint t) { successes.push_back(t); }, [this] { ++errors; });
    // Destroying after Initialize leaves a request whose owner goes away before the frames below
    // run.
    if (destroyOwner) engine::Destroy(go);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      Frames(1, 0.016);
      // end - limit is the moment the loop began, so this is the time from there to the first
      // callback.
      if (!successes.empty() || errors > 0) answeredAfter = std::chrono::steady_clock::now() - (end - limit);
      if (!successes.empty() || errors > 0) break;
      std::this_thread::sleep_for(5ms);
    }
    Frames(5, 0.016);  // nothing more may come
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::vector<TimeCalculator::TimePoint> successes;
  int errors = 0;
  std::chrono::steady_clock::duration answeredAfter{};
};

}  // namespace

TEST_F(TimeCalculatorTest, AnAnswerGivesOneSuccessWithItsTime) {
  Ask(Url("/v2/time"), 2000ms, 3000ms);
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(errors, 0);
  // 22:13:20 GMT on 14 November 2023 is 1700000000 seconds after the Unix epoch.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(successes[0].time_since_epoch()).count(), 1700000000);
}

TEST_F(TimeCalculatorTest, FailuresGiveOneErrorTheSilentOneWithinTheTimeout) {
  // Three ways to fail: an HTTP error status, a port where nothing is expected to listen, and a
  // name under the reserved .invalid domain, which doesn't resolve. The counters are cleared on
  // each pass because Ask only adds to them.
  for (const std::string& url : {Url("/missing"), std::string("http://127.0.0.1:1/v2/time"),
                                 std::string("http://time.example.invalid/v2/time")}) {
    SCOPED_TRACE(url);
    successes.clear();
    errors = 0;
    Ask(url, 2000ms, 3000ms);
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(errors, 1);
  }
  successes.clear();
  errors = 0;
  Ask(Url("/silent"), 300ms, 3000ms);
  EXPECT_TRUE(successes.empty());
  EXPECT_EQ(errors, 1);
  // The handler answers after 1500 ms, so an error before 1200 ms must come from the 300 ms
  // timeout.
  EXPECT_LT(answeredAfter, 1200ms);
}

TEST_F(TimeCalculatorTest, NoCallbackOnceTheOwnerIsGone) {
  // With no callback to break the loop, Ask runs frames for the whole 300 ms.
  Ask(Url("/v2/time"), 2000ms, 300ms, true);
  EXPECT_TRUE(successes.empty());
  EXPECT_EQ(errors, 0);
}
