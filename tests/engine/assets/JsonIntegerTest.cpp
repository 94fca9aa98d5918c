/*
 * Parses small JSON texts and checks whether JsonInteger yields a value or nullopt for a signed
 * 32-bit and an unsigned 64-bit target.
 */
#include "engine/assets/JsonInteger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine::assets {
namespace {

TEST(JsonInteger, TakesWholeNumbersTheTypeHoldsAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int32_t> asInt32;
    std::optional<uint64_t> asUInt64;
  };
  // Several texts sit just inside or just past a limit. 18446744073709551616.0 is 2^64, one past
  // UINT64_MAX, and a double holds it exactly; UINT64_MAX converted to double rounds up to that
  // same value, so a plain "<=" in double would let it through.
  const Case cases[] = {
      {"7777", 7777, 7777},
      {"7777.0", 7777, 7777},
      {"-3", -3, std::nullopt},
      {"3.5", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, 2147483648u},
      {"-2147483649", std::nullopt, std::nullopt},
      {"2147483648.0", std::nullopt, 2147483648u},
      {"18446744073709551615", std::nullopt, UINT64_MAX},
      {"18446744073709551616.0", std::nullopt, std::nullopt},
      {"7.77889e+91", std::nullopt, std::nullopt},
      {"-1e300", std::nullopt, std::nullopt},
      {"\"7\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto json = nlohmann::json::parse(c.text);
    EXPECT_EQ(JsonInteger<int32_t>(json), c.asInt32) << c.text;
    EXPECT_EQ(JsonInteger<uint64_t>(json), c.asUInt64) << c.text;
  }
}

}  // namespace
}  // namespace engine::assets
