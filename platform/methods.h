#pragma once
// Per-class name tables: the methods the engine calls by name (delayed calls, routines started by
// name, animation-clip events, button handlers).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/handle.h"

namespace plat {

class Component;
class GameObject;
class Routine;

// One optional argument of a by-name call.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Handle<GameObject>>;

namespace detail {
template <class A>
std::decay_t<A> ArgAs(const Arg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
        if (auto* i = std::get_if<int>(&arg)) return *i;
        return 0;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        if (auto* f = std::get_if<float>(&arg)) return *f;
        return 0.f;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        return false;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return {};
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        if (auto* h = std::get_if<Handle<GameObject>>(&arg)) return h->get();
        return nullptr;
    } else if constexpr (std::is_same_v<D, Handle<GameObject>>) {
        if (auto* h = std::get_if<Handle<GameObject>>(&arg)) return *h;
        return {};
    } else {
        static_assert(sizeof(D) == 0, "unsupported by-name argument type");
    }
}
}  // namespace detail

class MethodTable {
public:
    using Call = std::function<void(Component&, const Arg&)>;
    using Starter = std::function<Routine(Component&, const Arg&)>;

    MethodTable() = default;
    explicit MethodTable(const MethodTable* base) : base_(base) {}

    template <class C>
    MethodTable& Add(const std::string& name, void (C::*method)()) {
        calls_[name] = [method](Component& c, const Arg&) { (static_cast<C&>(c).*method)(); };
        return *this;
    }
    template <class C, class A>
    MethodTable& Add(const std::string& name, void (C::*method)(A)) {
        calls_[name] = [method](Component& c, const Arg& a) { (static_cast<C&>(c).*method)(detail::ArgAs<A>(a)); };
        return *this;
    }
    // A call served by a function of the component rather than by a method of its class.
    MethodTable& AddFunction(const std::string& name, Call call) {
        calls_[name] = std::move(call);
        return *this;
    }
    template <class C>
    MethodTable& AddRoutine(const std::string& name, Routine (C::*method)()) {
        starters_[name] = [method](Component& c, const Arg&) { return (static_cast<C&>(c).*method)(); };
        return *this;
    }
    template <class C, class A>
    MethodTable& AddRoutine(const std::string& name, Routine (C::*method)(A)) {
        starters_[name] = [method](Component& c, const Arg& a) {
            return (static_cast<C&>(c).*method)(detail::ArgAs<A>(a));
        };
        return *this;
    }

    // With key, also the name as the table holds it (it lasts as long as the table).
    const Call* FindCall(std::string_view name, const std::string** key = nullptr) const {
        auto it = calls_.find(name);
        if (it != calls_.end()) {
            if (key) *key = &it->first;
            return &it->second;
        }
        return base_ ? base_->FindCall(name, key) : nullptr;
    }
    const Starter* FindRoutine(std::string_view name, const std::string** key = nullptr) const {
        auto it = starters_.find(name);
        if (it != starters_.end()) {
            if (key) *key = &it->first;
            return &it->second;
        }
        return base_ ? base_->FindRoutine(name, key) : nullptr;
    }

private:
    // Names are looked up as views (a name written as a literal makes no string to be found).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    const MethodTable* base_ = nullptr;
    std::unordered_map<std::string, Call, NameHash, std::equal_to<>> calls_;
    std::unordered_map<std::string, Starter, NameHash, std::equal_to<>> starters_;
};

}  // namespace plat
