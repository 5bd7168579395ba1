#pragma once

namespace engine {

// Kind of a script value as the host sees it.
enum class JsValueType { Undefined, Null, Boolean, Number, String, Object, Other };

constexpr const char* JsValueTypeName(JsValueType type) {
    switch (type) {
        case JsValueType::Undefined: return "undefined";
        case JsValueType::Null: return "null";
        case JsValueType::Boolean: return "boolean";
        case JsValueType::Number: return "number";
        case JsValueType::String: return "string";
        case JsValueType::Object: return "object";
        case JsValueType::Other: break;
    }
    return "other";
}

}  // namespace engine
