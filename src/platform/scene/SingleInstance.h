#pragma once

#include "platform/Contract.h"

namespace brimful {

// The one live instance of a component type that the whole game reaches by its class (the bus, the
// player's record, the balls registry).
//
// Contract: the instance registers itself when it is created, and its scene must create it before
// any component that uses it is enabled (put it first in the scene), so no user ever checks for
// it. Using it while none is registered is a fault in the scene's order, stopped in debug builds.
// A second instance created while the first is live removes itself; a destroyed instance counts as
// absent, and one that goes away leaves no registration behind.
template <class T> class SingleInstance {
public:
    constexpr SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Call from the candidate's OnCreated. False when another instance stays, the candidate then
    // having removed itself.
    bool Register(T& candidate) {
        if (m_Instance != nullptr && m_Instance != &candidate && !m_Instance->IsDestroyed()) {
            candidate.Destroy();
            return false;
        }
        m_Instance = &candidate;
        return true;
    }
    // Call from the instance's destructor.
    void Unregister(const T& leaving) {
        if (m_Instance == &leaving) m_Instance = nullptr;
    }

    T* operator->() const { return &operator*(); }
    T& operator*() const {
        BRIMFUL_EXPECT(m_Instance != nullptr, "a single instance was used before its scene created it");
        return *m_Instance;
    }
    // For the few that may look before a scene is up (tools, tests).
    operator T*() const {
        return m_Instance;
    } // NOLINT(google-explicit-constructor): reads as the pointer it is

private:
    T* m_Instance = nullptr;
};

} // namespace brimful
