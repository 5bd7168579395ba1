/*
 * Builds JSON by appending to one string, with commas placed by BeforeValue instead of by the
 * caller. hasItems_ holds one flag per open container, telling whether it already has an item, and
 * afterKey_ marks a key that waits for its value. Callers must pair each Begin with its End and
 * give a Key before each value inside an object.
 */
#include "engine/json/JsonWriter.h"

#include <stdexcept>

#include "engine/json/JsonNumber.h"

namespace engine {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // The lead byte gives the length and the first payload bits; each continuation byte then adds
    // six more.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points written longer than needed (C0 80 decodes to 0, below 0x80), surrogates,
    // and values above 0x10FFFF.
    const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

// If this throws, out already holds the opening quote and the text before the bad byte.
void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t n = Utf8Length(text, i);
            if (n == 0) throw std::invalid_argument("text is not valid UTF-8 at byte " + std::to_string(i));
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += hex[u >> 4];
                    out += hex[u & 0xF];
                } else {
                    out += c;
                }
        }
        ++i;
    }
    out += '"';
}

void JsonWriter::BeforeValue() {
    // Key has already placed the comma for this member, so its value adds none.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        // In [1,2] the first value finds false and sets it, the second finds true and writes the
        // comma. With no container open, nothing is added.
        if (hasItems_.back()) out_ += ',';
        hasItems_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    hasItems_.push_back(false);
}

void JsonWriter::EndObject() {
    // Brings back the parent's flag, which Begin already set. The stack must not be empty here.
    hasItems_.pop_back();
    out_ += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    hasItems_.push_back(false);
}

void JsonWriter::EndArray() {
    hasItems_.pop_back();
    out_ += ']';
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(out_, key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Float(float value) {
    const std::string text = JsonNumber::FormatFloat(value);  // may throw before anything is written
    BeforeValue();
    out_ += text;
}

void JsonWriter::Double(double value) {
    // Formatted first, so that an exception for NaN or infinity leaves the text and the comma
    // state as they were.
    const std::string text = JsonNumber::FormatDouble(value);
    BeforeValue();
    out_ += text;
}

void JsonWriter::String(std::string_view text) {
    // Quoted into a temporary because AppendQuoted can throw halfway; out_ then never receives
    // part of a string.
    std::string quoted;
    AppendQuoted(quoted, text);
    BeforeValue();
    out_ += quoted;
}

}  // namespace engine
