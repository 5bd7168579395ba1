#include "engine/backend/AutomationScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/backend/AutomationError.h"

namespace engine {

namespace {

using Op = AutomationCommand::Op;

enum class Arg { Path, Word, Frames, Seconds, Text, OptionalPath };

struct Syntax {
    const char* name;
    Op op;
    std::vector<Arg> args;
};

const std::vector<Syntax>& Commands() {
    static const std::vector<Syntax> table = {
        {"wait-frames", Op::WaitFrames, {Arg::Frames}},
        {"wait-seconds", Op::WaitSeconds, {Arg::Seconds}},
        {"wait-real-seconds", Op::WaitRealSeconds, {Arg::Seconds}},
        {"click", Op::Click, {Arg::Path}},
        {"hover", Op::Hover, {Arg::Path}},
        {"tap", Op::Tap, {Arg::Path}},
        {"click-link", Op::ClickLink, {Arg::Path, Arg::Word}},
        {"drag", Op::Drag, {Arg::Path, Arg::Path}},
        {"press", Op::Press, {Arg::Word}},
        {"release", Op::Release, {Arg::Word}},
        {"type", Op::Type, {Arg::Path, Arg::Text}},
        {"expect-active", Op::ExpectActive, {Arg::Path}},
        {"expect-inactive", Op::ExpectInactive, {Arg::Path}},
        {"expect-text", Op::ExpectText, {Arg::Path, Arg::Text}},
        {"expect-text-contains", Op::ExpectTextContains, {Arg::Path, Arg::Text}},
        {"expect-log", Op::ExpectLog, {Arg::Text}},
        {"dump", Op::Dump, {Arg::OptionalPath}},
        {"screenshot", Op::Screenshot, {Arg::Text}},
    };
    return table;
}

// Longest waits a script may ask for: a typo of a few digits should fail, not hang a test run.
constexpr long kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 86'400;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class LineReader {
public:
    LineReader(std::string_view line, const std::string& where) : s_(line), where_(where) {}

    void SkipBlanks() {
        while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
    }
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= s_.size();
    }

    // One word, or one quoted string.
    std::string Word() {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == '"') return Quoted();
        std::size_t start = pos_;
        while (pos_ < s_.size() && !IsBlank(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // The rest of the line as written (trailing blanks dropped), or one quoted string.
    std::string Rest() {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == '"') return Quoted();
        std::size_t end = s_.size();
        while (end > pos_ && IsBlank(s_[end - 1])) --end;
        std::string out(s_.substr(pos_, end - pos_));
        pos_ = s_.size();
        return out;
    }

    [[noreturn]] void Fail(const std::string& message) const { throw AutomationError(where_ + ": " + message); }

private:
    std::string Quoted() {
        std::string out;
        ++pos_;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') {
                if (pos_ < s_.size() && !IsBlank(s_[pos_])) Fail("a quoted word must be followed by a blank");
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                default: Fail(std::string("unknown escape \\") + e);
            }
        }
        Fail("unclosed quote");
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    const std::string& where_;
};

double ParseNumber(LineReader& r, const std::string& word, bool whole) {
    if (word.empty()) r.Fail("needs a number");
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    bool ok = ec == std::errc() && end == word.data() + word.size() && std::isfinite(value) && value >= 0;
    if (ok && whole) ok = value == std::floor(value) && value <= static_cast<double>(kMaxFrames);
    if (ok && !whole) ok = value <= kMaxSeconds;
    if (!ok) {
        r.Fail(whole ? "'" + word + "' is not a frame count (0 to " + std::to_string(kMaxFrames) + ")"
                     : "'" + word + "' is not a number of seconds (0 to " + std::to_string(static_cast<long>(kMaxSeconds)) + ")");
    }
    return value;
}

AutomationCommand ParseLine(std::string_view line, int number, const std::string& where) {
    LineReader r(line, where);
    AutomationCommand cmd;
    cmd.line = number;
    cmd.name = r.Word();
    const Syntax* syntax = nullptr;
    for (auto& s : Commands()) {
        if (cmd.name == s.name) syntax = &s;
    }
    if (!syntax) r.Fail("unknown command '" + cmd.name + "'");
    cmd.op = syntax->op;
    for (Arg a : syntax->args) {
        if (a == Arg::OptionalPath) {
            if (!r.AtEnd()) cmd.args.push_back(r.Word());
            continue;
        }
        if (r.AtEnd()) {
            const char* what = a == Arg::Path ? "a node path" : a == Arg::Word ? "an action name" : a == Arg::Text ? "a text" : "a number";
            r.Fail(cmd.name + " needs " + what);
        }
        if (a == Arg::Text) {
            cmd.args.push_back(r.Rest());
        } else if (a == Arg::Frames || a == Arg::Seconds) {
            cmd.number = ParseNumber(r, r.Word(), a == Arg::Frames);
        } else {
            std::string w = r.Word();
            if (w.empty()) r.Fail(cmd.name + (a == Arg::Path ? " needs a node path" : " needs an action name"));
            cmd.args.push_back(std::move(w));
        }
    }
    if (!r.AtEnd()) r.Fail("unexpected '" + r.Rest() + "' after " + cmd.name);
    return cmd;
}

}  // namespace

AutomationScript AutomationScript::Parse(std::string_view text, std::string source) {
    AutomationScript script;
    script.source_ = std::move(source);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        if (first == line.size() || line[first] == '#') continue;
        script.commands_.push_back(ParseLine(line.substr(first), number, script.source_ + ":" + std::to_string(number)));
    }
    return script;
}

AutomationScript AutomationScript::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AutomationError(file + ": cannot read the script");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw AutomationError(file + ": cannot read the script");
    return Parse(text.str(), file);
}

}  // namespace engine
