#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace devbackend {

// A refused call: becomes an answer envelope with HasErrors set, its message and this HTTP status.
struct ApiError : std::runtime_error {
  ApiError(int status, const std::string& message, nlohmann::ordered_json object = nullptr)
      : std::runtime_error(message), Status(status), Object(std::move(object)) {}

  int Status;
  nlohmann::ordered_json Object;
};

namespace status {
inline constexpr int kBadRequest = 400;
inline constexpr int kUnauthorized = 401;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kConflict = 409;
inline constexpr int kInternal = 500;
}  // namespace status

}  // namespace devbackend
