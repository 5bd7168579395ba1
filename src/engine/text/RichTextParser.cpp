/*
 * Turns marked-up UTF-8 text into a flat list of styled characters and the ranges its links cover.
 * Parse walks the bytes: at a '<' it offers the candidate tag to TryTag, which changes the style
 * state or emits a line break; otherwise it decodes a code point, and Emit stamps it with the
 * style in force. Bold and italic are nesting counters, while colours and sizes are stacks. This
 * state lives in the parser, so Parse resets it before reading.
 */
#include "engine/text/RichTextParser.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// Counts the bytes searched after a '<', the '>' included, so at most 127 fit between the
// brackets. A longer tag shows as plain text.
constexpr std::size_t kMaxTagLength = 128;

// Only a is lowered. An upper-case letter in lowerB could never match.
bool EqualsLower(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != lowerB[i]) return false;
    }
    return true;
}

// Strips one matching pair; a lone or mismatched quote stays part of the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view v, Color32& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        int d[8];
        // Stopping at eight keeps the writes inside d; a longer string then fails in the switch on
        // its length.
        for (std::size_t i = 0; i < h.size() && i < 8; ++i) {
            d[i] = HexDigit(h[i]);
            if (d[i] < 0) return false;
        }
        auto b = [&](int hi, int lo) { return static_cast<std::uint8_t>(d[hi] * 16 + d[lo]); };
        // A single digit stands for the same digit twice: "a" gives 10 * 17 = 170, which is what
        // "aa" gives.
        auto s = [&](int i) { return static_cast<std::uint8_t>(d[i] * 17); };
        switch (h.size()) {
            case 3: out = {s(0), s(1), s(2), 255}; return true;
            case 4: out = {s(0), s(1), s(2), s(3)}; return true;
            case 6: out = {b(0, 1), b(2, 3), b(4, 5), 255}; return true;
            case 8: out = {b(0, 1), b(2, 3), b(4, 5), b(6, 7)}; return true;
            default: return false;
        }
    }
    struct Named {
        const char* name;
        Color32 c;
    };
    static const Named names[] = {{"red", {255, 0, 0}},       {"lightblue", {173, 216, 230}}, {"blue", {0, 0, 255}},
                                  {"grey", {128, 128, 128}},  {"black", {0, 0, 0}},           {"green", {0, 255, 0}},
                                  {"white", {255, 255, 255}}, {"orange", {255, 128, 0}},      {"purple", {160, 32, 240}},
                                  {"yellow", {255, 255, 0}}};
    for (auto& n : names) {
        if (EqualsLower(v, n.name)) {
            out = n.c;
            return true;
        }
    }
    return false;
}

// The whole string has to be a number, so "12x" fails, and out == out turns NaN away. from_chars
// ignores the locale, so the decimal separator is a point everywhere.
bool ParseFloat(std::string_view v, float& out) {
    if (v.empty()) return false;
    const char* end = v.data() + v.size();
    auto r = std::from_chars(v.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && out == out;
}

// Percentages refer to base, signed values are steps from current. With base 40 and current 30,
// "50%" gives 20, "+10" gives 40 and "-5px" gives 25.
bool ParseSize(std::string_view v, float base, float current, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    bool percent = v.back() == '%';
    if (percent) v.remove_suffix(1);
    else if (v.size() > 2 && EqualsLower(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
    char sign = v.empty() ? 0 : v[0];
    if (sign == '+' || sign == '-') v.remove_prefix(1);
    float n = 0;
    if (!ParseFloat(v, n)) return false;
    if (percent) out = base * n / 100.0f * (sign == '-' ? -1.0f : 1.0f);
    else if (sign == '+') out = current + n;
    else if (sign == '-') out = current - n;
    else out = n;
    // A step down larger than the current size ends at 0, not at a negative size.
    if (out < 0) out = 0;
    if (out > 10000) out = 10000;
    return true;
}

}  // namespace

// The caller must keep i below s.size(). A failure consumes just the first byte, so a valid
// character right behind a broken sequence is still read.
char32_t RichTextParser::DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // F5-FF, C0, C1 and the continuation bytes start nothing.
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // Checking the full length here lets the loop below read the continuation bytes without
    // running past the end.
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the first byte, and each further byte adds six. For E4 B8
    // AD this goes 0x4, 0x138, 0x4E2D.
    char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Two-byte sequences need no test, since C0 and C1, the only bytes that could start an
    // overlong one, were refused above.
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Reverses DecodeUtf8: 0x4E2D becomes E4 B8 AD. The code point is not checked, so the caller has
// to pass a valid one.
void RichTextParser::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void RichTextParser::Emit(char32_t cp, int sourceIndex, Output& out) {
    ParsedChar c;
    c.cp = cp;
    c.sourceIndex = sourceIndex;
    if (colors_.empty()) {
        c.color = baseColor_;
    } else {
        Color32 t = colors_.back();
        // Scaling by the base alpha makes coloured parts fade together with the rest of the text.
        // Adding 127 rounds to nearest: 128 with 128 gives 16511 / 255 = 64, and a markup alpha of
        // 255 leaves the base alpha as it is.
        c.color = {t.r, t.g, t.b, static_cast<std::uint8_t>((t.a * baseColor_.a + 127) / 255)};
    }
    c.size = sizes_.empty() ? baseSize_ : sizes_.back();
    c.bold = bold_ > 0;
    c.italic = italic_ > 0;
    c.link = openLink_;
    out.chars.push_back(c);
}

// Takes the text between the brackets. Every path that returns false leaves the style state and
// out untouched, which lets Parse show the tag as written.
bool RichTextParser::TryTag(std::string_view tag, int sourceIndex, Output& out) {
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    std::string_view name = tag, value;
    bool hasValue = false;
    if (auto eq = tag.find('='); eq != std::string_view::npos) {
        name = tag.substr(0, eq);
        value = tag.substr(eq + 1);
        hasValue = true;
    }
    auto closeLink = [&] {
        if (openLink_ < 0) return;
        auto& l = out.links[static_cast<std::size_t>(openLink_)];
        // The length stays 0 while the link is open and becomes the number of characters emitted
        // since first.
        l.length = static_cast<int>(out.chars.size()) - l.first;
        openLink_ = -1;
    };
    if (closing) {
        if (hasValue) return false;
        // Stopping at 0 keeps a stray closing tag from cancelling a later opening one.
        if (EqualsLower(name, "b")) bold_ = bold_ > 0 ? bold_ - 1 : 0;
        else if (EqualsLower(name, "i")) italic_ = italic_ > 0 ? italic_ - 1 : 0;
        else if (EqualsLower(name, "color")) { if (!colors_.empty()) colors_.pop_back(); }
        else if (EqualsLower(name, "size")) { if (!sizes_.empty()) sizes_.pop_back(); }
        else if (EqualsLower(name, "link")) closeLink();
        else return false;
        return true;
    }
    if (!hasValue) {
        // Counting allows nesting: in "<b><b>x</b>y" the y is still bold.
        if (EqualsLower(name, "b")) ++bold_;
        else if (EqualsLower(name, "i")) ++italic_;
        else if (EqualsLower(name, "br")) Emit(U'\n', sourceIndex, out);
        else return false;
        return true;
    }
    if (EqualsLower(name, "color")) {
        Color32 c;
        if (!ParseColor(value, c)) return false;
        colors_.push_back(c);
        return true;
    }
    if (EqualsLower(name, "size")) {
        float s = 0;
        // Steps build on the innermost open size, but percentages use the base size, so a 50%
        // inside a 50% does not shrink further.
        if (!ParseSize(value, baseSize_, sizes_.empty() ? baseSize_ : sizes_.back(), s)) return false;
        sizes_.push_back(s);
        return true;
    }
    if (EqualsLower(name, "link")) {
        // Has to come before openLink_ is overwritten, because that index is the only way back to
        // the outer link.
        closeLink();
        out.links.push_back({std::string(Unquote(value)), static_cast<int>(out.chars.size()), 0});
        openLink_ = static_cast<int>(out.links.size()) - 1;
        return true;
    }
    return false;
}

void RichTextParser::Parse(std::string_view text, Color32 baseColor, float baseSize, bool richText, Output& out) {
    out.Clear();
    baseColor_ = baseColor;
    baseSize_ = baseSize;
    bold_ = italic_ = 0;
    openLink_ = -1;
    colors_.clear();
    sizes_.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        // The byte offset must be taken before DecodeUtf8 moves i past the character.
        int at = static_cast<int>(i);
        if (richText && text[i] == '<') {
            std::size_t limit = std::min(text.size(), i + 1 + kMaxTagLength);
            std::size_t close = std::string_view::npos;
            for (std::size_t k = i + 1; k < limit; ++k) {
                if (text[k] == '>') {
                    close = k;
                    break;
                }
                // Another '<' before any '>' makes the first one plain text, so the tag in "a < b
                // <i>" still works.
                if (text[k] == '<') break;
            }
            if (close != std::string_view::npos && TryTag(text.substr(i + 1, close - i - 1), at, out)) {
                i = close + 1;
                continue;
            }
        }
        // A rejected tag ends up here too: its '<' is emitted as a character and reading goes on
        // with the byte after it.
        char32_t cp = DecodeUtf8(text, i);
        Emit(cp, at, out);
    }
    if (openLink_ >= 0) {
        auto& l = out.links[static_cast<std::size_t>(openLink_)];
        l.length = static_cast<int>(out.chars.size()) - l.first;
        openLink_ = -1;
    }
}

}  // namespace engine
