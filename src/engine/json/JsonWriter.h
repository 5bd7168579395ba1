#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Compact JSON text, written in one pass: no spaces, keys in the order given, text outside
// ASCII written as it is (UTF-8), floats in their shortest round-trip form.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void Float(float value);    // always with a decimal point: 0.8, 1.0
    void Double(double value);  // the same for doubles
    // Throws std::invalid_argument for text that is not valid UTF-8.
    void String(std::string_view text);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void BeforeValue();

    std::string out_;
    std::vector<bool> hasItems_;  // per open container
    bool afterKey_ = false;
};

}  // namespace engine
