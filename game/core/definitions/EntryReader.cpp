/*
 * Reads the members of one JSON object by key and keeps a list of the keys asked for. Optional
 * members go through Take, which records the key and returns the member or nothing; the required
 * readers record it themselves. Finish compares the list with the object's keys, so it must come
 * after the last read. References to other definitions are only queued in the shared context, to
 * be checked later.
 */
#include "game/core/definitions/EntryReader.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/HtmlColor.h"

namespace game::content {

// The context is held by reference and must outlive the reader. The check uses json_, since json
// has been moved from.
EntryReader::EntryReader(engine::assets::JsonReader json, ReadContext& context)
    : json_(std::move(json)), context_(context) {
  if (!json_.IsObject()) json_.FailExpected("an object");
}

void EntryReader::Mark(std::string_view key) {
  if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
}

std::optional<engine::assets::JsonReader> EntryReader::Take(std::string_view key) {
  Mark(key);
  return json_.Optional(key);
}

bool EntryReader::Bool(std::string_view key, bool fallback) {
  auto member = Take(key);
  return member ? member->Bool() : fallback;
}

int32_t EntryReader::Int(std::string_view key, int32_t fallback) {
  auto member = Take(key);
  return member ? member->Int<int32_t>() : fallback;
}

int64_t EntryReader::Long(std::string_view key, int64_t fallback) {
  auto member = Take(key);
  return member ? member->Int<int64_t>() : fallback;
}

float EntryReader::Float(std::string_view key, float fallback) {
  auto member = Take(key);
  return member ? member->Float() : fallback;
}

std::string EntryReader::String(std::string_view key, std::string_view fallback) {
  auto member = Take(key);
  return member ? member->String() : std::string(fallback);
}

std::string EntryReader::RequiredString(std::string_view key) {
  Mark(key);
  return json_.String(key);
}

engine::Color EntryReader::Color(std::string_view key, engine::Color fallback) {
  auto member = Take(key);
  if (!member) return fallback;
  engine::Color color;
  if (!ParseHtmlColor(member->String(), color))
    member->FailExpected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  return color;
}

engine::Vector2 EntryReader::Vector2(std::string_view key) {
  auto member = Take(key);
  if (!member) return {};
  if (!member->IsArray() || member->Size() != 2) member->FailExpected("a point [x, y]");
  return {member->At(0).Float(), member->At(1).Float()};
}

std::optional<EntryReader> EntryReader::Object(std::string_view key) {
  auto member = Take(key);
  if (!member) return std::nullopt;
  // The nested reader shares the context but starts its own list of read keys, so finishing the
  // outer one does not check the inner one.
  return EntryReader(*member, context_);
}

std::string EntryReader::Kind(std::string_view fallback) {
  auto member = Take("Kind");
  if (member) return member->String();
  if (fallback.empty()) json_.Fail("missing field 'Kind'");
  return std::string(fallback);
}

// With "Speed" read and "Sped" in the file, "Sped" is not in the list and fails as unknown field
// 'Sped'.
void EntryReader::Finish() const {
  for (const std::string& key : json_.Keys()) {
    if (std::find(read_.begin(), read_.end(), key) == read_.end())
      json_.Fail(fmt::format("unknown field '{}'", key));
  }
}

// The entry text is copied into the location now, so context_.Entry must already describe the
// entry being read; changing it later does not alter queued references.
void EntryReader::Expect(ReferenceKind kind, int32_t value, std::string name,
                         const std::string& pointer) {
  if (value == 0) return;
  context_.References.push_back(PendingReference{kind, value, std::move(name),
                                                 fmt::format("{}: {}", context_.Entry, pointer)});
}

}  // namespace game::content
