#pragma once

#include <string>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFormatError.h"
#include "engine/json/RecordReader.h"
#include "engine/json/RecordWriter.h"
#include "game/data/gen/RecordBase.h"
#include "game/data/gen/SerializationError.h"
#include "game/data/gen/TypeId.h"

namespace cfg {

class Tables;

// The shared behaviour of the configuration records, through the fields each one declares once
// in its Describe: built from one JSON object that must hold every key with its kind (checked in
// declaration order, stopping at the first fault), printed as "{ Key:value,...,}".
// Derived declares ClassName, __ID__ and Describe.
template <class Derived>
class Record : public RecordBase {
public:
    std::string ToString() const override { return engine::RecordWriter::ToString(Self()); }
    std::int32_t GetTypeId() const override {
        static_assert(Derived::__ID__ == TypeId(Derived::ClassName), "type id must be the hash of the class name");
        return Derived::__ID__;
    }
    // Called once all tables are built; the records hold no references to resolve.
    void ResolveRef(const Tables&) {}

protected:
    void Load(const engine::JsonNode& node) {
        try {
            engine::RecordReader::ReadInto(node, Self(), engine::RecordReader::Mode::RequireAll);
        } catch (const engine::RecordFormatError& e) {
            throw SerializationError(std::string(Derived::ClassName) + ": " + e.what());
        }
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace cfg
