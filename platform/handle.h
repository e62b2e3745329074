#pragma once
// Handles to engine-owned things (objects, components) that read as empty once the target is gone.
#include <memory>

namespace plat {

// Base of everything a handle can point at: owns the token whose expiry empties the handles.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    std::weak_ptr<char> LifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Lifetime*>(target)->LifeToken();
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    // The target, or nullptr once it has been removed from its scene.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }
    // True when this handle was set to something, even if that is gone now.
    bool WasSet() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace plat
