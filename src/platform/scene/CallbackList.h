#pragma once

#include <string>
#include <vector>

#include "platform/Delegate.h"

namespace brimful {

class Component;

// An ordered, configured list of parameterless callbacks (target and operation), called in order.
class CallbackList {
public:
    struct Entry {
        Component* target = nullptr;
        std::string operation; // the operation's registered name, for content and inspection
        Delegate<void()> call;
    };

    template <class T> void Add(T* target, void (T::*method)()) {
        m_Entries.push_back({target, {}, Delegate<void()>::Bind(target, method)});
    }
    void Add(Component* target, std::string operation, Delegate<void()> call) {
        m_Entries.push_back({target, std::move(operation), call});
    }
    template <class T> void Remove(T* target, void (T::*method)()) {
        const auto d = Delegate<void()>::Bind(target, method);
        for (auto it = m_Entries.end(); it != m_Entries.begin();) {
            --it;
            if (it->call == d) {
                m_Entries.erase(it);
                return;
            }
        }
    }
    void Clear() { m_Entries.clear(); }
    bool Empty() const { return m_Entries.empty(); }
    std::size_t Size() const { return m_Entries.size(); }
    const std::vector<Entry>& Entries() const { return m_Entries; }

    void Invoke() const {
        // Index loop: a callback may add or remove entries of this list.
        for (std::size_t i = 0; i < m_Entries.size(); ++i) {
            const Delegate<void()> call = m_Entries[i].call;
            if (call) call();
        }
    }

private:
    std::vector<Entry> m_Entries;
};

} // namespace brimful
