#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldVisitor;

// Named float parameters of the material a renderer draws with ("_OutlineAlpha",
// "_UseGlitch" ...). Stored as a list of {"name", "value"} records.
class MaterialFloats {
public:
    void Set(const std::string& name, float value) { values_[name] = value; }
    // 0 for a parameter never set.
    float Get(const std::string& name) const;
    bool Has(const std::string& name) const { return values_.contains(name); }
    const std::map<std::string, float>& All() const { return values_; }

    // The stored field `name` of the component that has these parameters.
    void Field(FieldVisitor& v, std::string_view name);

private:
    struct Stored {
        std::string name;
        float value = 0;
        void Fields(FieldVisitor& v);
    };

    std::map<std::string, float> values_;
    std::vector<Stored> stored_;  // the list form, only while it is read or written
};

}  // namespace engine
