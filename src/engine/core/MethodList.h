#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// The methods of a component that data may call by name (animation clip events), declared once
// beside its stored fields:
//
//   void Methods(engine::MethodList& m) override {
//       m.Method("PlaySound", &ZUIWinTitle::PlaySound);
//       m.Method("HideFast", &ZUIWinTitle::HideFast);
//   }
//
// A method takes nothing or one text.
class MethodList {
public:
    struct Entry {
        std::string name;
        bool takesText = false;
        std::function<void(const std::string&)> call;
    };

    explicit MethodList(Component& self) : self_(self) {}

    template <class C>
    void Method(std::string_view name, void (C::*fn)()) {
        C& c = Self<C>();
        entries_.push_back({std::string(name), false, [&c, fn](const std::string&) { (c.*fn)(); }});
    }
    template <class C>
    void Method(std::string_view name, void (C::*fn)(const std::string&)) {
        C& c = Self<C>();
        entries_.push_back({std::string(name), true, [&c, fn](const std::string& s) { (c.*fn)(s); }});
    }
    template <class C>
    void Method(std::string_view name, void (C::*fn)(std::string)) {
        C& c = Self<C>();
        entries_.push_back({std::string(name), true, [&c, fn](const std::string& s) { (c.*fn)(s); }});
    }

    // Nullptr when the component declares no method of that name.
    const Entry* Find(std::string_view name) const {
        for (const auto& e : entries_) {
            if (e.name == name) return &e;
        }
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    template <class C>
    C& Self() {
        auto* c = dynamic_cast<C*>(&self_);
        if (!c) throw std::logic_error("a method list names a method of another type than its component's");
        return *c;
    }

    Component& self_;
    std::vector<Entry> entries_;
};

}  // namespace engine
