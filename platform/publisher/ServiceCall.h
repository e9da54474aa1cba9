#pragma once
#include <nlohmann/json.hpp>

namespace platform {

// One call a local service received, as a JSON object {"service":S,"call":C,...}. Ordered, so the
// fields and event parameters keep the order they were given in.
using ServiceCall = nlohmann::ordered_json;

}  // namespace platform
