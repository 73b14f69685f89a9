#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace brimful {

template <class Signature> class Delegate;

// A callable bound to an object without heap allocation: a member function of an object, or a
// small trivially copyable lambda (capturing at most two pointers). Two delegates bound to the
// same object and member function compare equal, which is how subscriptions are removed.
template <class R, class... Args> class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class T> static Delegate Bind(T* object, R (T::*method)(Args...)) {
        static_assert(sizeof(method) <= kRoom);
        Delegate d;
        d.m_Object = object;
        std::memcpy(d.m_Callable, &method, sizeof(method));
        d.m_Invoke = [](void* obj, const unsigned char* bytes, Args... args) -> R {
            R (T::*m)(Args...);
            std::memcpy(&m, bytes, sizeof(m));
            return (static_cast<T*>(obj)->*m)(std::forward<Args>(args)...);
        };
        return d;
    }

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F callable) { // NOLINT: implicit from small lambdas by design
        static_assert(sizeof(F) <= kRoom, "capture at most two pointers");
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>);
        std::memcpy(m_Callable, &callable, sizeof(F));
        m_Invoke = [](void*, const unsigned char* bytes, Args... args) -> R {
            auto& f = *std::launder(reinterpret_cast<F*>(const_cast<unsigned char*>(bytes)));
            return f(std::forward<Args>(args)...);
        };
    }

    explicit operator bool() const { return m_Invoke != nullptr; }
    R operator()(Args... args) const { return m_Invoke(m_Object, m_Callable, std::forward<Args>(args)...); }
    const void* Object() const { return m_Object; }

    bool operator==(const Delegate& o) const {
        return m_Object == o.m_Object && m_Invoke == o.m_Invoke &&
               std::memcmp(m_Callable, o.m_Callable, kRoom) == 0;
    }

private:
    static constexpr std::size_t kRoom = 16;
    void* m_Object = nullptr;
    alignas(alignof(void*)) unsigned char m_Callable[kRoom] = {};
    R (*m_Invoke)(void*, const unsigned char*, Args...) = nullptr;
};

} // namespace brimful
