#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/ApiModule.h"

namespace testing_support {

// Posts the record from a routine hosted by `host` and steps with `stepUntil` (a function taking
// the condition to wait for) until the answer is in.
template <typename T, typename Record, typename StepUntil>
game::ApiResponse<T> PostToEnd(engine::Component& host, const std::string& url,
                               const Record& record, StepUntil&& stepUntil) {
  game::ApiResponse<T> answer;
  bool done = false;
  auto call = [](std::string u, Record r, game::ApiResponse<T>& out, bool& d) -> engine::Routine {
    out = co_await game::ApiModule::Post<T>(u, r);
    d = true;
  };
  host.StartRoutine(call(url, record, answer, done));
  EXPECT_TRUE(stepUntil(std::function<bool()>([&] { return done; })));
  return answer;
}

}  // namespace testing_support
