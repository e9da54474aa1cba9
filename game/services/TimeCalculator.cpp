/*
 * Turns the network time client's request into an engine coroutine. Initialize hands both
 * callbacks to Request, which starts the fetch, polls it between frames and ends in one of them.
 * The object keeps no state; the client is looked up in GameServices on each call.
 */
#include "game/services/TimeCalculator.h"

#include "engine/core/Debug.h"
#include "game/services/GameServices.h"
#include "platform/http/HttpDate.h"

using namespace engine;

std::string TimeCalculator::TimeUrl() const {
  const platform::NetworkTimeClient* client = GameServices::Get().networkTime.get();
  return client ? client->Url() : std::string();
}

void TimeCalculator::Initialize(Component* owner, std::function<void(TimePoint)> onSuccess,
                                std::function<void()> onError) {
  // Without an owner there is nothing to run the routine on, so neither callback is called.
  if (!owner) return;
  owner->StartCoroutine(Request(std::move(onSuccess), std::move(onError)));
}

Routine TimeCalculator::Request(std::function<void(TimePoint)> onSuccess, std::function<void()> onError) {
  const platform::NetworkTimeClient* client = GameServices::Get().networkTime.get();
  if (!client) {
    Debug::LogDataSafety("Network time: no time service; the time is unknown");
    if (onError) onError();
    co_return;
  }
  const std::string url = client->Url();
  // A readTimeout of 5 s gives 2 * 5 + 1 = 11 s. The steady clock keeps this limit independent of
  // changes to the device clock.
  const auto limit = 2 * client->CurrentPolicy().readTimeout + std::chrono::seconds(1);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  platform::NetworkTimeRequest request = client->FetchAsync();
  std::optional<platform::NetworkTimeResult> result = request.Poll();
  while (!result) {
    if (std::chrono::steady_clock::now() >= deadline) break;
    co_await NextFrame();
    result = request.Poll();
  }
  if (result && result->Ok()) {
    if (onSuccess) onSuccess(*result->time);
    co_return;
  }
  const std::string why = result ? std::string(platform::ToString(result->error)) + " (" + result->message + ")"
                                 : std::string("no answer in time");
  Debug::LogDataSafety("Network time from " + url + " failed: " + why + "; the time is unknown");
  if (onError) onError();
}
