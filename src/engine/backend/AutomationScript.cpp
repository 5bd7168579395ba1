/*
 * Turns script text into a list of checked commands, or throws at the first fault, so a caller
 * never gets half a script. Load reads the file within a size limit and hands the text to Parse,
 * which counts the lines and passes those that hold a command to ParseLine. That finds the
 * command's row in a table and reads the arguments the row asks for through a LineReader, whose
 * position moves on with each read. Faults met on a line go through LineReader::Fail, which puts
 * source and line number in front.
 */
#include "engine/backend/AutomationScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/backend/AutomationError.h"
#include "engine/backend/ImageFile.h"
#include "engine/backend/KeyMap.h"

namespace engine {

namespace {

using Op = AutomationCommand::Op;

// The kind decides how an argument is read and where it goes: Frames, Seconds and Index end up in
// AutomationCommand::number, the others in args. Text and PictureFile take the rest of the line
// unless quoted, so they must come last in a row of the table.
enum class Arg { Path, Action, Frames, Seconds, Text, OptionalPath, PictureFile, Index };

struct Syntax {
    const char* name;
    Op op;
    std::vector<Arg> args;
};

// Built on the first call and kept from then on, so the pointer ParseLine takes to a row stays
// valid.
const std::vector<Syntax>& Commands() {
    static const std::vector<Syntax> table = {
        {"wait-frames", Op::WaitFrames, {Arg::Frames}},
        {"wait-seconds", Op::WaitSeconds, {Arg::Seconds}},
        {"wait-real-seconds", Op::WaitRealSeconds, {Arg::Seconds}},
        {"click", Op::Click, {Arg::Path}},
        {"hover", Op::Hover, {Arg::Path}},
        {"tap", Op::Tap, {Arg::Path}},
        {"click-link", Op::ClickLink, {Arg::Path, Arg::Index}},
        {"drag", Op::Drag, {Arg::Path, Arg::Path}},
        {"press", Op::Press, {Arg::Action}},
        {"release", Op::Release, {Arg::Action}},
        {"type", Op::Type, {Arg::Path, Arg::Text}},
        {"expect-active", Op::ExpectActive, {Arg::Path}},
        {"expect-inactive", Op::ExpectInactive, {Arg::Path}},
        {"expect-shown", Op::ExpectShown, {Arg::Path}},
        {"expect-hidden", Op::ExpectHidden, {Arg::Path}},
        {"expect-text", Op::ExpectText, {Arg::Path, Arg::Text}},
        {"expect-text-contains", Op::ExpectTextContains, {Arg::Path, Arg::Text}},
        {"expect-log", Op::ExpectLog, {Arg::Text}},
        {"dump", Op::Dump, {Arg::OptionalPath}},
        {"screenshot", Op::Screenshot, {Arg::PictureFile}},
    };
    return table;
}

// No single wait may outlast the run itself (at 60 frames a second).
constexpr long kMaxFrames = AutomationScript::kFrameLimit;
constexpr double kMaxSeconds = AutomationScript::kFrameLimit / 60.0;
// Scripts are a few kilobytes; anything far larger is not one (an endless device, a wrong file).
constexpr std::size_t kMaxScriptBytes = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class LineReader {
public:
    // Neither the line nor the where string is copied, so both must outlive the reader.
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
        // The result is empty both at the end of the line and for "", so ParseLine asks AtEnd
        // first to tell them apart. A quote counts only as the first character: a"b is one plain
        // word.
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == '"') return Quoted();
        std::size_t start = pos_;
        while (pos_ < s_.size() && !IsBlank(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // The rest of the line as written (trailing blanks dropped), or one quoted string.
    std::string Rest() {
        SkipBlanks();
        // The position stops behind the closing quote, so leftovers such as the b in "a" b are
        // caught by ParseLine's last check.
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
                // Without this, "a"b would be read as two arguments, a and b.
                if (pos_ < s_.size() && !IsBlank(s_[pos_])) Fail("a quoted word must be followed by a blank");
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end escapes nothing; leaving the loop reports it as an
            // unclosed quote.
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

// The whole word must be the number: 5x fails because the parse stops before the x. from_chars
// accepts inf and nan, hence the isfinite test. With whole set, 2.5 is refused but 1e3 passes as
// 1000.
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

// A script presses what a player could: an action some key is bound to.
void CheckAction(LineReader& r, const std::string& action) {
    auto actions = KeyMap::Default().Actions();
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) return;
    std::string known;
    for (auto& a : actions) known += (known.empty() ? "" : ", ") + a;
    r.Fail("no key is bound to the action '" + action + "' (the actions: " + known + ")");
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
        const bool path = a == Arg::Path || a == Arg::OptionalPath;
        const char* what = path ? "a node path" : a == Arg::Action ? "an action name" : a == Arg::Text ? "a text"
                         : a == Arg::PictureFile                  ? "a file name"
                                                                  : "a number";
        // "type A" without a text fails here, while an explicit "" goes on and yields an empty
        // text.
        if (r.AtEnd()) {
            if (a == Arg::OptionalPath) continue;
            r.Fail(cmd.name + " needs " + what);
        }
        if (a == Arg::Text || a == Arg::PictureFile) {
            cmd.args.push_back(r.Rest());
            if (a == Arg::PictureFile && cmd.args.back().empty()) r.Fail(cmd.name + " needs " + what);
            if (a == Arg::PictureFile && !ImageFile::Refusal(cmd.args.back()).empty()) r.Fail(ImageFile::Refusal(cmd.args.back()));
        } else if (a == Arg::Frames || a == Arg::Seconds || a == Arg::Index) {
            // There is one field for the number, so a row of the table may have at most one
            // numeric argument.
            cmd.number = ParseNumber(r, r.Word(), a != Arg::Seconds);
        } else {
            // An empty word ("") names nothing, with or without the path being optional.
            std::string w = r.Word();
            if (w.empty()) r.Fail(cmd.name + " needs " + what + ", not an empty one");
            if (a == Arg::Action) CheckAction(r, w);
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
    // A UTF-8 byte order mark would otherwise become part of the first word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // IsBlank does not count \r, so with Windows line ends it would stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        // Further along a line, # is an ordinary character of the arguments. Skipped lines are
        // already counted, so later messages still name the right line.
        if (first == line.size() || line[first] == '#') continue;
        script.commands_.push_back(ParseLine(line.substr(first), number, script.source_ + ":" + std::to_string(number)));
    }
    return script;
}

AutomationScript AutomationScript::Load(const std::string& file) {
    // With an error code the folder test returns false instead of throwing, so a missing file gets
    // the message of the failed open below.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw AutomationError(file + ": a folder, not a script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AutomationError(file + ": cannot read the script");
    // Read in pieces up to the limit, so that an endless file (a device) fails instead of
    // filling the memory.
    std::string text;
    char buf[16384];
    // The last, short read fails the stream but still delivers bytes, which gcount keeps: 20000
    // bytes come as 16384 and then 3616.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes) {
            throw AutomationError(file + ": too large to be a script (over " + std::to_string(kMaxScriptBytes >> 20) + " MiB)");
        }
    }
    // A normal end of file also sets the fail bit, so bad is what tells a read error apart.
    if (in.bad()) throw AutomationError(file + ": cannot read the script");
    return Parse(text, file);
}

}  // namespace engine
