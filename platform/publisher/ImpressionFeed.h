#pragma once
#include "platform/publisher/ImpressionData.h"
#include "platform/publisher/Signal.h"

namespace platform {

// The ad mediation service's impression-data event: raised by the ad service each time an ad is
// shown. Subscribe / Unsubscribe with tokens.
class ImpressionFeed : public Signal<const ImpressionData&> {};

}  // namespace platform
