/*
 * Wraps one callable behind a fixed-size buffer and a pointer to a table of four functions made
 * for its type. The converting constructor picks the table and places the callable; calls, copies,
 * moves and destruction then go through that table without knowing the type. A null table pointer
 * means empty, and the buffer is read only when the pointer is set.
 */
#pragma once
// A copyable callable like std::function that keeps callables of up to 48 bytes in place (a lambda
// holding a few handles or pointers) and larger ones in pooled storage, so making, copying and
// dropping one takes no new storage in steady play.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/pool.h"

namespace plat {

template <class Sig>
class InlineFunction;

template <class R, class... A>
class InlineFunction<R(A...)> {
public:
    static constexpr std::size_t kInline = 48;

    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> && std::is_invocable_r_v<R, F&, A...>)
        InlineFunction(F&& f) {  // NOLINT: converts like std::function
        using D = std::decay_t<F>;
        // A null pointer or an empty std::function leaves the wrapper empty, so its bool test is
        // false and a call throws bad_function_call.
        if constexpr (std::is_same_v<D, std::function<R(A...)>> || std::is_pointer_v<D> ||
                      std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        ops_ = &OpsFor<D>::ops;
        if constexpr (Fits<D>())
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        else
            Far() = ::new (pool::Allocate(sizeof(D))) D(std::forward<F>(f));
    }
    InlineFunction(const InlineFunction& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(buf_, o.buf_);
    }
    InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(buf_, o.buf_);
        // The move has already destroyed or taken over the source's callable; a table left here
        // would make its destructor destroy it again.
        o.ops_ = nullptr;
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            // Copying first means that a copy that throws leaves the present callable untouched.
            InlineFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            ops_ = o.ops_;
            if (ops_) ops_->move(buf_, o.buf_);
            o.ops_ = nullptr;
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Const like std::function's call, yet the callable runs as non-const, so a mutable lambda may
    // change its own captures.
    R operator()(A... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* self, A&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // leaves nothing to destroy behind
        void (*destroy)(void* self);
    };
    // With 8-byte pointers, a lambda capturing six takes 48 bytes and stays in place; a seventh
    // makes 56 and goes to the pool. A move that may throw also sends it there, which keeps the
    // noexcept moves true.
    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    struct OpsFor {
        static D& Self(void* p) {
            if constexpr (Fits<D>())
                return *std::launder(static_cast<D*>(p));
            else
                return **static_cast<D**>(p);
        }
        static const D& Self(const void* p) { return Self(const_cast<void*>(p)); }
        static R Call(void* p, A&&... args) { return std::invoke(Self(p), std::forward<A>(args)...); }
        static void Copy(void* to, const void* from) {
            if constexpr (Fits<D>())
                ::new (to) D(Self(from));
            else
                *static_cast<D**>(to) = ::new (pool::Allocate(sizeof(D))) D(Self(from));
        }
        // A pooled callable stays where it is: only its address changes hands.
        static void Move(void* to, void* from) {
            if constexpr (Fits<D>()) {
                ::new (to) D(std::move(Self(from)));
                Self(from).~D();
            } else {
                *static_cast<D**>(to) = *static_cast<D**>(from);
            }
        }
        static void Destroy(void* p) {
            if constexpr (Fits<D>()) {
                Self(p).~D();
            } else {
                // The address is taken before the destructor runs, and the size matches the one
                // given to Allocate.
                D* d = &Self(p);
                d->~D();
                pool::Free(d, sizeof(D));
            }
        }
        static constexpr Ops ops{&Call, &Copy, &Move, &Destroy};
    };

    // For a pooled callable the buffer's first bytes hold its address.
    void*& Far() { return *reinterpret_cast<void**>(buf_); }
    void Reset() noexcept {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace plat
