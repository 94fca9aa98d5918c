/*
 * Turns UTF-8 text with simple markup into runs of equally styled characters. Parse decodes the
 * text, then walks it once: at each '<' it looks a short way ahead for '>' and offers what lies
 * between to ApplyTag, which either changes the StyleStack or refuses and leaves it untouched.
 * Refused tags and ordinary characters go to RunBuilder, which joins neighbours of equal style.
 * Plain takes the same path without the tag step.
 */
#include "engine/font/RichText.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/HexDigit.h"
#include "engine/font/Utf8.h"

namespace engine::font {

namespace {

struct NamedColor {
  std::u32string_view name;
  uint32_t rgba;
};

// Values are 0xRRGGBBAA, the order FromRgba unpacks, and all are opaque.
constexpr NamedColor kNamedColors[] = {
    {U"aqua", 0x00FFFFFF},    {U"black", 0x000000FF},     {U"blue", 0x0000FFFF},
    {U"brown", 0xA52A2AFF},   {U"cyan", 0x00FFFFFF},      {U"darkblue", 0x0000A0FF},
    {U"fuchsia", 0xFF00FFFF}, {U"green", 0x008000FF},     {U"grey", 0x808080FF},
    {U"gray", 0x808080FF},    {U"lightblue", 0xADD8E6FF}, {U"lime", 0x00FF00FF},
    {U"magenta", 0xFF00FFFF}, {U"maroon", 0x800000FF},    {U"navy", 0x000080FF},
    {U"olive", 0x808000FF},   {U"orange", 0xFFA500FF},    {U"purple", 0x800080FF},
    {U"red", 0xFF0000FF},     {U"silver", 0xC0C0C0FF},    {U"teal", 0x008080FF},
    {U"white", 0xFFFFFFFF},   {U"yellow", 0xFFFF00FF},
};

Color FromRgba(uint32_t rgba) {
  return Color{static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
               static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
               static_cast<float>((rgba >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgba & 0xFF) / 255.0f};
}

// Folds ASCII letters only, which is enough because tag and colour names are all ASCII.
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 0x20 : c; }

bool EqualsIgnoreCase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Removes one matching pair of quotes. The length test keeps a lone quote from counting as both
// ends; unmatched quotes stay and make the value fail to parse later.
std::u32string_view Unquote(std::u32string_view v) {
  if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Three digits at most, so the sum cannot overflow before the range check. "256" passes, "0" and
// "257" fail, and "014" gives 14.
std::optional<int> ParseSize(std::u32string_view v) {
  v = Unquote(v);
  if (v.empty() || v.size() > 3) return std::nullopt;
  int n = 0;
  for (char32_t c : v) {
    if (c < U'0' || c > U'9') return std::nullopt;
    n = n * 10 + static_cast<int>(c - U'0');
  }
  if (n < 1 || n > RichText::kMaxSize) return std::nullopt;
  return n;
}

enum class TagKind { Color, Size, Bold };

// The open tags, one stack per kind: the style is the base overridden by the top of each.
class StyleStack {
 public:
  explicit StyleStack(const TextStyle& base) : base_(base) {}

  // The nesting limit counts open tags of all kinds together, not per kind.
  int Depth() const { return static_cast<int>(colors_.size() + sizes_.size()) + bold_; }
  void PushColor(Color c) { colors_.push_back(c); }
  void PushSize(int s) { sizes_.push_back(s); }
  void PushBold() { ++bold_; }
  // Returns false when no tag of this kind is open, which makes the caller show the closing tag as
  // text.
  bool Pop(TagKind kind) {
    switch (kind) {
      case TagKind::Color:
        if (colors_.empty()) return false;
        colors_.pop_back();
        return true;
      case TagKind::Size:
        if (sizes_.empty()) return false;
        sizes_.pop_back();
        return true;
      case TagKind::Bold:
        if (bold_ == 0) return false;
        --bold_;
        return true;
    }
    return false;
  }
  TextStyle Current() const {
    TextStyle s = base_;
    if (!colors_.empty()) s.color = colors_.back();
    if (!sizes_.empty()) s.size = sizes_.back();
    // Tags can only add bold: with a bold base, closing a bold tag leaves the text bold.
    if (bold_ > 0) s.bold = true;
    return s;
  }

 private:
  TextStyle base_;
  std::vector<Color> colors_;
  std::vector<int> sizes_;
  int bold_ = 0;
};

// Applies the tag between '<' and '>' if it is one we know; false leaves it as text.
bool ApplyTag(std::u32string_view tag, StyleStack& styles) {
  if (!tag.empty() && tag.front() == U'/') {
    std::u32string_view name = tag.substr(1);
    if (EqualsIgnoreCase(name, U"color")) return styles.Pop(TagKind::Color);
    if (EqualsIgnoreCase(name, U"size")) return styles.Pop(TagKind::Size);
    if (EqualsIgnoreCase(name, U"b")) return styles.Pop(TagKind::Bold);
    return false;
  }
  // Checked after the closing tags, so that at the limit open tags can still be closed.
  if (styles.Depth() >= RichText::kMaxDepth) return false;
  if (EqualsIgnoreCase(tag, U"b")) {
    styles.PushBold();
    return true;
  }
  size_t eq = tag.find(U'=');
  if (eq == std::u32string_view::npos) return false;
  // Nothing is trimmed: a space before '=' becomes part of the name, which then matches no tag.
  std::u32string_view name = tag.substr(0, eq);
  std::u32string_view value = tag.substr(eq + 1);
  if (EqualsIgnoreCase(name, U"color")) {
    // The value is parsed before anything is pushed, so a bad value leaves the stacks as they
    // were.
    auto c = RichText::ParseColor(Unquote(value));
    if (!c) return false;
    styles.PushColor(*c);
    return true;
  }
  if (EqualsIgnoreCase(name, U"size")) {
    auto s = ParseSize(value);
    if (!s) return false;
    styles.PushSize(*s);
    return true;
  }
  return false;
}

// Collects characters into runs, starting a new one only when the style differs from the last.
// Tags that cancel out without text between them therefore neither split a run nor leave an empty
// one.
class RunBuilder {
 public:
  void Add(char32_t c, const TextStyle& style) {
    if (runs_.empty() || !(runs_.back().style == style)) runs_.push_back({{}, style});
    runs_.back().text.push_back(c);
  }
  // Line breaks: "\r\n" and "\n" become '\n'; a lone '\r' shows nothing.
  size_t AddText(const std::u32string& text, size_t i, const TextStyle& style) {
    // The return value is how many input characters were used, 2 for "\r\n" and otherwise 1, and
    // callers must advance by it.
    char32_t c = text[i];
    if (c == U'\r') {
      if (i + 1 < text.size() && text[i + 1] == U'\n') {
        Add(U'\n', style);
        return 2;
      }
      return 1;
    }
    Add(c, style);
    return 1;
  }
  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  std::vector<TextRun> runs_;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::u32string_view value) {
  if (!value.empty() && value.front() == U'#') {
    // The lengths include the '#': six digits or eight.
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    uint32_t rgba = 0;
    for (size_t i = 1; i < value.size(); ++i) {
      int d = HexDigit(value[i]);
      if (d < 0) return std::nullopt;
      rgba = (rgba << 4) | static_cast<uint32_t>(d);
    }
    // Six digits carry no alpha, so opaque is appended: #FFA500 becomes 0xFFA500FF.
    if (value.size() == 7) rgba = (rgba << 8) | 0xFF;
    return FromRgba(rgba);
  }
  for (const auto& named : kNamedColors)
    if (EqualsIgnoreCase(value, named.name)) return FromRgba(named.rgba);
  return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view utf8, const TextStyle& base) {
  const std::u32string text = DecodeUtf8(utf8);
  StyleStack styles(base);
  TextStyle style = styles.Current();
  RunBuilder runs;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'<') {
      // The furthest '>' accepted is at i + 33, which leaves exactly 32 characters for the tag.
      // The bound also keeps a text full of '<' from being scanned to its end each time.
      size_t limit = std::min(text.size(), i + 2 + kMaxTagLength);
      // Stopping at another '<' lets a real tag follow a stray one: in "a < b <b>c" the first '<'
      // is text and the second still opens bold.
      size_t close = i + 1;
      while (close < limit && text[close] != U'>' && text[close] != U'<') ++close;
      if (close < limit && text[close] == U'>' &&
          ApplyTag(std::u32string_view(text).substr(i + 1, close - i - 1), styles)) {
        style = styles.Current();
        i = close + 1;
        continue;
      }
    }
    // After a refused tag only the '<' itself is added here; the rest passes through the loop as
    // ordinary characters.
    i += runs.AddText(text, i, style);
  }
  return runs.Take();
}

std::vector<TextRun> RichText::Plain(std::string_view utf8, const TextStyle& base) {
  const std::u32string text = DecodeUtf8(utf8);
  RunBuilder runs;
  for (size_t i = 0; i < text.size();) i += runs.AddText(text, i, base);
  return runs.Take();
}

}  // namespace engine::font
