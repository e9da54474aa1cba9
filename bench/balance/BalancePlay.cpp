/*
 * Gives the two play enums the fixed lowercase words that go into the CSV; a kind outside the enum
 * reads "other".
 */
#include "bench/balance/BalancePlay.h"

const char* PlayResultName(PlayResult r) { return r == PlayResult::Won ? "won" : "lost"; }

const char* PlayKindName(PlayKind k) {
  switch (k) {
    case PlayKind::Finish:
      return "finish";
    case PlayKind::Tear:
      return "tear";
    case PlayKind::OpponentFinish:
      return "opponent_finish";
    case PlayKind::Timeout:
      return "timeout";
    case PlayKind::Other:
      return "other";
  }
  return "other";
}
