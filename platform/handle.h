#pragma once
// Handles to engine-owned things (objects, components) that read as empty once the target is gone,
// and the owners that callbacks carry so that they are dropped once their owner is gone.
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/pool.h"

namespace plat {

// The shared record of one target's life: expired once it is freed, `ended` from its destroy call on.
struct LifeState {
    std::atomic<bool> ended{false};
};

// Base of everything a handle or an owner can point at: owns the record whose expiry empties handles.
class Lifetime {
public:
    Lifetime() : life_(std::allocate_shared<LifeState>(pool::Allocator<LifeState>{})) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    std::weak_ptr<LifeState> LifeToken() const { return life_; }
    // From the destroy call on: callbacks it owns are dropped; handles still read as set.
    bool LifeEnded() const { return life_->ended.load(std::memory_order_relaxed); }
    void EndLife() { life_->ended.store(true, std::memory_order_relaxed); }
    // A child moved out of a destroyed tree before it was freed lives on.
    void ResumeLife() { life_->ended.store(false, std::memory_order_relaxed); }

    // Objects, components and systems are made and freed again all through play (prey that come
    // back, meat, icons, effects): their storage is reused.
    static void* operator new(std::size_t n) { return pool::Allocate(n); }
    static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
    static void operator delete(void* p, std::size_t n) noexcept { pool::Free(p, n); }
    static void operator delete(void* p, std::size_t n, std::align_val_t a) noexcept { ::operator delete(p, n, a); }

private:
    std::shared_ptr<LifeState> life_;
};

// Thrown when game code acts through an empty handle; the engine's guard around the call turns it
// into one warning and goes on with the next call.
class EmptyHandleError : public std::logic_error {
public:
    explicit EmptyHandleError(const std::string& what) : std::logic_error(what) {}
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
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

    // The target, or nullptr once it has been removed from its scene.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    // Acting through an empty handle throws EmptyHandleError (one warning from the engine's guard).
    T* operator->() const { return &Target(); }
    T& operator*() const { return Target(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }
    // True when this handle was set to something, even if that is gone now.
    bool WasSet() const { return ptr_ != nullptr; }

private:
    T& Target() const {
        T* p = get();
        if (!p) throw EmptyHandleError(ptr_ ? "the handle's target is gone" : "the handle was never set");
        return *p;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<LifeState> token_;
};

// Who a callback belongs to (a posted call, an event handler, a tween completion, a routine). Once
// the owner is gone (destroyed, or removed with its scene) the callback is dropped without a call.
// Callbacks of the running game itself (the publisher layer's state, the app, tests) say so with
// Owner::RunningGame(); they are never dropped. A null owner owns nothing: its callbacks never run.
class Owner {
public:
    Owner(const Lifetime& owner) : key_(&owner), life_(owner.LifeToken()), checked_(true) {}
    Owner(const Lifetime* owner) : key_(owner), checked_(true) {
        if (owner) life_ = owner->LifeToken();
    }
    Owner(std::nullptr_t) : checked_(true) {}
    // Belongs to the running game; `key` only names the registration for a later removal.
    static Owner RunningGame(const void* key = nullptr) {
        Owner o(nullptr);
        o.key_ = key;
        o.checked_ = false;
        return o;
    }

    bool Gone() const {
        if (!checked_) return false;
        auto life = life_.lock();
        return !life || life->ended.load(std::memory_order_relaxed);
    }
    const void* key() const { return key_; }

private:
    const void* key_ = nullptr;
    std::weak_ptr<LifeState> life_;
    bool checked_ = true;
};

}  // namespace plat
