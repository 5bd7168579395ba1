/*
 * Turns JSON text into a tree or a stream of events, and reads single values of that tree
 * leniently. Both parses go through RunChecked, which drives a CheckedSax: TreeBuilder keeps the
 * values and EventForwarder passes them on. The iterator, the sax and RunChecked must share one
 * `seen` pointer, since an error is placed by how far the iterator has got. A callback that
 * returns false stops the parser, and RunChecked then throws JsonParseError. In a JsonNode a null
 * value_ means Missing, while doc_ holds the tree and is null for a View, so tests look at value_.
 */
#include "engine/json/JsonNode.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/core/NullReferenceError.h"
#include "engine/json/JsonEvents.h"
#include "engine/json/JsonNumber.h"
#include "engine/json/JsonParseError.h"

namespace engine {

namespace {

// Reads like const char*, and leaves where it has got to in *seen, so that the tree builder can
// tell where in the text a duplicate member name ends (the parser tells nobody that).
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The parser works on its own copies of the iterator; they all write through the same `seen`,
    // so the position is known whichever copy is advanced.
    TrackingIterator(const char* p, const char** seen) : p_(p), seen_(seen) {}
    reference operator*() const { return *p_; }
    // After k characters have been read *seen_ is the start of the text plus k, one past the last
    // character handed out.
    TrackingIterator& operator++() {
        *seen_ = ++p_;
        return *this;
    }
    // Goes through the prefix form so that this step is recorded in *seen_ as well.
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& other) const { return p_ == other.p_; }
    bool operator!=(const TrackingIterator& other) const { return p_ != other.p_; }

private:
    const char* p_;
    const char** seen_;
};

// Lines and columns count from 1; column 0 means that no character of the line was read, as for an
// empty text.
struct ErrorInfo {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string detail;
};

// Line and column of the character just before `end`.
ErrorInfo PositionOf(const char* begin, const char* end, std::string detail) {
    ErrorInfo info;
    const char* lineStart = begin;
    info.line = 1;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\n') {
            ++info.line;
            lineStart = p + 1;
        }
    }
    // Columns count characters, not bytes: UTF-8 continuation bytes are left out.
    for (const char* p = lineStart; p < end; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++info.column;
    info.detail = std::move(detail);
    return info;
}

// What both readers of text share: the refusal of nesting beyond MaxDepth, and errors placed
// by line and column (the first one wins).
class CheckedSax : public nlohmann::json_sax<Json> {
public:
    CheckedSax(const char* begin, const char** seen) : begin_(begin), seen_(seen) {}

    // Empty until something is refused. RunChecked takes the position and message from here after
    // the parser has stopped.
    std::optional<ErrorInfo> error;

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string detail = ex.what();
        // nlohmann's text repeats the position; keep only what follows it.
        const auto col = detail.find(", column ");
        const auto colon = col == std::string::npos ? std::string::npos : detail.find(": ", col);
        if (colon != std::string::npos) {
            detail = detail.substr(colon + 2);
        } else if (const auto close = detail.find("] "); close != std::string::npos) {
            // Messages without a position, such as a number overflow, lose only their bracketed
            // exception id.
            detail = detail.substr(close + 2);
        }
        Fail(detail);
        return false;
    }

protected:
    // False (after the error) when one more level would be too deep.
    bool Enter(std::size_t depth) {
        // `depth` is the number of containers already open, so 511 still lets the 512th level open
        // and 512 is refused.
        if (static_cast<int>(depth) >= JsonNode::MaxDepth) {
            Fail("nested deeper than " + std::to_string(JsonNode::MaxDepth) + " levels");
            return false;
        }
        return true;
    }

    // Called from key(), when the closing quote of the repeated name is the last character read,
    // so the error points at that name and not at its value.
    void FailDuplicate(const std::string& key) { Fail("duplicate member \"" + key + "\" in one object"); }

    void Fail(std::string detail) {
        if (error) return;
        const char* end = *seen_;
        // The parser reads one character past a bad token; a line break there is not the place.
        if (end > begin_ && end[-1] == '\n') --end;
        error = PositionOf(begin_, end, std::move(detail));
    }

private:
    const char* begin_;
    const char** seen_;
};

// Builds the tree like nlohmann's own DOM parser, but refuses a member name that its object
// already has, and nesting beyond MaxDepth.
class TreeBuilder : public CheckedSax {
public:
    using CheckedSax::CheckedSax;

    // The finished tree, or a partial one if the parse failed; ParseTree takes it only after
    // RunChecked has returned without throwing.
    Json root;

    // Put returns the address of the stored value, which is not null, so these callbacks let the
    // parse go on.
    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool val) override { return Put(val) != nullptr; }
    bool number_integer(number_integer_t val) override { return Put(val) != nullptr; }
    bool number_unsigned(number_unsigned_t val) override { return Put(val) != nullptr; }
    bool number_float(number_float_t val, const string_t&) override { return Put(val) != nullptr; }
    bool string(string_t& val) override { return Put(std::move(val)) != nullptr; }
    bool binary(binary_t& val) override { return Put(std::move(val)) != nullptr; }

    bool start_object(std::size_t) override { return Open(Json::value_t::object); }
    bool key(string_t& val) override {
        auto& object = stack_.back()->get_ref<Json::object_t&>();
        // The null is a placeholder that the next Put overwrites. On a repeat the name is read
        // back from the member found, because `val` has been given up to emplace.
        auto [it, inserted] = object.emplace(std::move(val), nullptr);
        if (!inserted) {
            FailDuplicate(it->first);
            return false;
        }
        // Stays good until the member's value arrives, since no other member is added to this
        // object in between. Nested objects change member_, but the outer object's next key sets
        // it again before it is used.
        member_ = &it->second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::value_t::array); }
    bool end_array() override { return Close(); }

private:
    template <class V>
    Json* Put(V&& v) {
        // With nothing open the value is the document itself.
        if (stack_.empty()) {
            root = Json(std::forward<V>(v));
            return &root;
        }
        // The innermost open container takes the value: an array appends it, an object fills the
        // member that key() has just made.
        Json* top = stack_.back();
        if (top->is_array()) {
            top->get_ref<Json::array_t&>().emplace_back(std::forward<V>(v));
            return &top->get_ref<Json::array_t&>().back();
        }
        *member_ = Json(std::forward<V>(v));
        return member_;
    }

    bool Open(Json::value_t type) {
        if (!Enter(stack_.size())) return false;
        // Put runs before the push, so the new container lands in its parent and not in itself.
        // The stored pointers survive although arrays and objects may move their elements when
        // they grow: a parent gets no further element until its open child is closed and popped.
        stack_.push_back(Put(Json(type)));
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    // The open containers, outermost first; its size is the depth given to Enter.
    std::vector<Json*> stack_;
    Json* member_ = nullptr;
};

// Hands the values to a JsonEvents as they are read, with the tree builder's checks: the
// member names of each open object are kept only to refuse a repeated one.
class EventForwarder : public CheckedSax {
public:
    EventForwarder(const char* begin, const char** seen, JsonEvents& events)
        : CheckedSax(begin, seen), events_(events) {}

    bool null() override {
        events_.Null();
        return true;
    }
    bool boolean(bool val) override {
        events_.Boolean(val);
        return true;
    }
    bool number_integer(number_integer_t val) override {
        events_.Integer(val);
        return true;
    }
    bool number_unsigned(number_unsigned_t val) override {
        events_.Unsigned(val);
        return true;
    }
    bool number_float(number_float_t val, const string_t&) override {
        events_.Float(val);
        return true;
    }
    bool string(string_t& val) override {
        events_.String(val);
        return true;
    }
    bool binary(binary_t&) override { return false; }  // never produced from text

    bool start_object(std::size_t) override {
        if (!Enter(depth_)) return false;
        // Sets are added only when objects nest deeper than before; otherwise the set of an
        // earlier object at this level is emptied and used again. The clearing is needed, or names
        // of a closed sibling would count as repeats.
        if (objects_ == names_.size()) names_.emplace_back();
        names_[objects_++].Clear();
        ++depth_;
        events_.StartObject();
        return true;
    }
    bool key(string_t& val) override {
        // The name must be checked and copied before Key is called, because the receiver may swap
        // the text out.
        if (!names_[objects_ - 1].Insert(val)) {
            FailDuplicate(val);
            return false;
        }
        events_.Key(val);
        return true;
    }
    bool end_object() override {
        --objects_;
        --depth_;
        events_.EndObject();
        return true;
    }
    bool start_array(std::size_t) override {
        if (!Enter(depth_)) return false;
        // Arrays count towards the depth but need no name set: in [{"a":{}}] depth_ reaches 3
        // while objects_ reaches 2.
        ++depth_;
        events_.StartArray();
        return true;
    }
    bool end_array() override {
        --depth_;
        events_.EndArray();
        return true;
    }

private:
    // Few names are compared in place; many are hashed.
    class NameSet {
    public:
        // Both containers must be emptied, as a non-empty many_ is what tells Insert that the
        // object has outgrown few_.
        void Clear() {
            few_.clear();
            many_.clear();
        }
        // Returns false for a name already there. At most one of the two containers holds names:
        // the first 16 go to few_, and the 17th different one moves them all to many_, where later
        // names are looked up directly.
        bool Insert(const std::string& name) {
            if (!many_.empty()) return many_.insert(name).second;
            if (std::find(few_.begin(), few_.end(), name) != few_.end()) return false;
            if (few_.size() < kFew) {
                few_.push_back(name);
                return true;
            }
            many_.insert(few_.begin(), few_.end());
            few_.clear();
            return many_.insert(name).second;
        }

    private:
        static constexpr std::size_t kFew = 16;
        std::vector<std::string> few_;
        std::unordered_set<std::string> many_;
    };

    JsonEvents& events_;
    std::vector<NameSet> names_;  // one per open object, reused
    // Open objects only, so names_[objects_ - 1] belongs to the innermost one.
    std::size_t objects_ = 0;
    // Open objects and arrays together, for the MaxDepth check.
    std::size_t depth_ = 0;
};

// Runs the checked parse of the whole text; JsonParseError naming `source` when it fails.
void RunChecked(std::string_view text, std::string_view source, CheckedSax& sax, const char** seen) {
    // JSON text never holds a raw NUL (not even in a string), and the parser would take the
    // first one for the end of the input: say what the file is instead.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        const ErrorInfo info = PositionOf(text.data(), text.data() + nul + 1, "a NUL byte: binary data, not JSON text");
        throw JsonParseError(std::string(source), info.line, info.column, info.detail);
    }
    TrackingIterator first(text.data(), seen), last(text.data() + text.size(), seen);
    const bool ok = Json::sax_parse(first, last, &sax);
    if (!ok || sax.error) {
        // The fallback serves a callback that returned false without recording an error, as
        // binary() does.
        const ErrorInfo info = sax.error.value_or(ErrorInfo{1, 0, "not JSON"});
        throw JsonParseError(std::string(source), info.line, info.column, info.detail);
    }
}

}  // namespace

// Relies on doc_ being declared before value_, so that the tree exists when its address is taken.
// Nodes made from this one copy doc_ and point further into the same tree.
JsonNode::JsonNode(Json value) : doc_(std::make_shared<const Json>(std::move(value))), value_(doc_.get()) {}

JsonNode JsonNode::Parse(std::string_view text, std::string_view source) {
    return JsonNode(ParseTree(text, source));
}

Json JsonNode::ParseTree(std::string_view text, std::string_view source) {
    const char* seen = text.data();
    TreeBuilder builder(text.data(), &seen);
    RunChecked(text, source, builder, &seen);
    // The root is a member of a local, which a plain return would copy, tree and all; hence the
    // explicit move.
    return std::move(builder.root);
}

void JsonNode::ParseEvents(std::string_view text, JsonEvents& events, std::string_view source) {
    const char* seen = text.data();
    EventForwarder forwarder(text.data(), &seen, events);
    RunChecked(text, source, forwarder, &seen);
}

JsonNode::Kind JsonNode::GetKind() const {
    // A View has no doc_ yet is not Missing, so only value_ decides.
    if (!value_) return Kind::Missing;
    switch (value_->type()) {
        case Json::value_t::null: return Kind::Null;
        case Json::value_t::boolean: return Kind::Boolean;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return Kind::Number;
        case Json::value_t::string: return Kind::String;
        case Json::value_t::object: return Kind::Object;
        case Json::value_t::array: return Kind::Array;
        default: return Kind::Null;  // binary and discarded values never come from text
    }
}

// The names carry their article because they are put into messages such as "expected a boolean,
// got a string".
const char* JsonNode::KindName(Kind kind) {
    switch (kind) {
        case Kind::Missing: return "missing";
        case Kind::Null: return "null";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Boolean: return "a boolean";
        case Kind::Object: return "an object";
        case Kind::Array: return "an array";
    }
    return "?";
}

JsonNode JsonNode::operator[](std::string_view key) const {
    // Asking a Missing node gives Missing again, so lookups can be chained, as in node["a"]["b"],
    // without a test at each step.
    if (!IsObject()) return {};
    const auto& object = value_->get_ref<const Json::object_t&>();
    // A linear scan, so a lookup costs more the more members the object has.
    for (const auto& member : object)
        if (member.first == key) return JsonNode(doc_, &member.second);
    return {};
}

JsonNode JsonNode::operator[](std::size_t index) const {
    // The bounds must be checked here, as nlohmann's const operator[] does not check them.
    if (!IsArray() || index >= value_->size()) return {};
    return JsonNode(doc_, &(*value_)[index]);
}

JsonNode JsonNode::At(std::string_view key) const {
    JsonNode node = (*this)[key];
    // A member that is there with the value null passes; a node that is not an object throws like
    // an absent member.
    if (node.IsMissing()) throw std::out_of_range("JSON has no member \"" + std::string(key) + "\"");
    return node;
}

JsonNode JsonNode::At(std::size_t index) const {
    JsonNode node = (*this)[index];
    if (node.IsMissing())
        throw std::out_of_range("JSON element " + std::to_string(index) + " is out of range (count " +
                                std::to_string(Count()) + ")");
    return node;
}

// True for a member whose value is null.
bool JsonNode::Has(std::string_view key) const { return !(*this)[key].IsMissing(); }

std::size_t JsonNode::Count() const {
    // Limited to containers because nlohmann gives a size of 1 to a plain number, text or boolean.
    return value_ && (value_->is_object() || value_->is_array()) ? value_->size() : 0;
}

double JsonNode::AsDouble() const {
    if (!value_) return 0;
    switch (value_->type()) {
        case Json::value_t::number_integer: return static_cast<double>(value_->get<std::int64_t>());
        case Json::value_t::number_unsigned: return static_cast<double>(value_->get<std::uint64_t>());
        case Json::value_t::number_float: return value_->get<double>();
        case Json::value_t::string: {
            double d = 0;
            // A text that does not parse reads as 0, whatever ParseDecimal may have left in d.
            return JsonNumber::ParseDecimal(value_->get_ref<const std::string&>(), d) ? d : 0;
        }
        // Booleans end here too, so true reads as 0 and not as 1.
        default: return 0;
    }
}

std::int32_t JsonNode::AsInt() const {
    if (!value_) return 0;
    switch (value_->type()) {
        case Json::value_t::number_integer: {
            const auto v = value_->get<std::int64_t>();
            // -3000000000 becomes -2147483648 instead of wrapping round.
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        }
        case Json::value_t::number_unsigned: {
            const auto v = value_->get<std::uint64_t>();
            // The parser gives whole numbers without a minus sign as unsigned, so 3000000000 comes
            // here and reads as 2147483647. The comparison is made in 64 bits, before the cast
            // could cut the value.
            return v > static_cast<std::uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(v);
        }
        // Fractions and texts go through AsDouble, as do the kinds that read as 0.
        default: return JsonNumber::SaturateToInt32(AsDouble());
    }
}

float JsonNode::AsFloat() const { return JsonNumber::NarrowToFloat(AsDouble()); }

bool JsonNode::AsBool() const {
    if (!value_) return false;
    switch (value_->type()) {
        case Json::value_t::boolean: return value_->get<bool>();
        // The value is not looked at: 0 reads as true.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return true;
        case Json::value_t::string: {
            const auto& s = value_->get_ref<const std::string&>();
            // Only the letters of `s` are lowered, and only ASCII ones, so `word` must be given in
            // lower case.
            auto equalsNoCase = [&s](std::string_view word) {
                return s.size() == word.size() && std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) {
                           return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
                       });
            };
            if (equalsNoCase("false")) return false;
            // "FALSE" and the empty text are false; other texts are true, "0" and "no" included.
            return !s.empty();
        }
        default: return false;
    }
}

std::string JsonNode::AsString() const {
    if (!value_) return {};
    switch (value_->type()) {
        // The bare text, whereas Dump gives it quoted and escaped.
        case Json::value_t::string: return value_->get<std::string>();
        case Json::value_t::boolean: return value_->get<bool>() ? "True" : "False";
        case Json::value_t::number_integer: return std::to_string(value_->get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(value_->get<std::uint64_t>());
        case Json::value_t::number_float: return JsonNumber::FormatInvariant(value_->get<double>());
        default: return {};
    }
}

// The reference does not keep the tree alive: a node of the same tree, or the value behind a View,
// must outlast its use.
const Json& JsonNode::Raw() const {
    if (!value_) throw NullReferenceError("JSON node is missing");
    return *value_;
}

std::string JsonNode::Dump() const { return value_ ? value_->dump() : std::string(); }

}  // namespace engine
