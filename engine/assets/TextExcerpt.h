#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::assets {

// Content text quoted in an error message. Messages are shown, logged and sent on as JSON, so
// they must be valid UTF-8 whatever the file held: a byte that is not part of a whole character
// is written as "\xNN".
std::string PrintableText(std::string_view text);

// At most `most` bytes of `text`, never ending inside a character, with "..." when cut; printable
// as above.
std::string Excerpt(std::string_view text, size_t most = 40);

}  // namespace engine::assets
