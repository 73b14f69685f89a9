#pragma once

// The browser build's standard library (libc++) has no std::atomic<std::shared_ptr<T>>. The build is
// single-threaded, so every operation on one value is already atomic; this fills the gap with the
// same interface, and goes away by itself once the library brings its own.

#include <atomic>
#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && !defined(__cpp_lib_atomic_shared_ptr)
#if defined(__EMSCRIPTEN_PTHREADS__)
#error "std::atomic<std::shared_ptr> stand-in is for single-threaded builds only"
#endif

namespace std {

template <class T> struct atomic<shared_ptr<T>> {
    using value_type = shared_ptr<T>;
    static constexpr bool is_always_lock_free = false;

    constexpr atomic() noexcept = default;
    atomic(shared_ptr<T> desired) noexcept : m_Value(std::move(desired)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    bool is_lock_free() const noexcept { return false; }
    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return m_Value; }
    operator shared_ptr<T>() const noexcept { return m_Value; }
    void store(shared_ptr<T> desired, memory_order = memory_order_seq_cst) noexcept { m_Value.swap(desired); }
    void operator=(shared_ptr<T> desired) noexcept { store(std::move(desired)); }
    shared_ptr<T> exchange(shared_ptr<T> desired, memory_order = memory_order_seq_cst) noexcept {
        m_Value.swap(desired);
        return desired;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                                 memory_order = memory_order_seq_cst) noexcept {
        // Equal means the same control block and pointer, as for the standard's own.
        if (m_Value == expected && !m_Value.owner_before(expected) && !expected.owner_before(m_Value)) {
            m_Value.swap(desired);
            return true;
        }
        expected = m_Value;
        return false;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order,
                                 memory_order) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order,
                               memory_order) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }

private:
    shared_ptr<T> m_Value;
};

} // namespace std

#endif
