#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/Delegate.h"

namespace brimful {

class EventsManager;

// The subscriber list of one event. The list is an immutable value: every change builds a new
// list and swaps it in with a compare-and-swap loop, so two changes never lose each other and a
// raise works on the list it read at its start. An event nobody hears holds no list at all.
// Components subscribe through Component::Listen, which releases the subscription for them.
template <class... Args> class EventChannel {
public:
    using Handler = Delegate<void(Args...)>;

    EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    template <class T> void Subscribe(T* subscriber, void (T::*handler)(Args...)) {
        Subscribe(Handler::Bind(subscriber, handler));
    }
    template <class T> void Unsubscribe(T* subscriber, void (T::*handler)(Args...)) {
        Unsubscribe(Handler::Bind(subscriber, handler));
    }

    void Subscribe(Handler handler) {
        auto current = m_List.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(handler);
            if (m_List.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    // Removes the most recently added subscription equal to the handler; unknown pairs change nothing.
    void Unsubscribe(Handler handler) {
        auto current = m_List.load();
        for (;;) {
            if (!current) return;
            auto found = current->end();
            for (auto it = current->begin(); it != current->end(); ++it)
                if (*it == handler) found = it;
            if (found == current->end()) return;
            std::shared_ptr<const List> next;
            if (current->size() > 1) {
                auto copy = std::make_shared<List>(*current);
                copy->erase(copy->begin() + (found - current->begin()));
                next = std::move(copy);
            }
            if (m_List.compare_exchange_weak(current, next)) return;
        }
    }

    std::size_t SubscriberCount() const {
        auto list = m_List.load();
        return list ? list->size() : 0;
    }
    bool HoldsList() const { return m_List.load() != nullptr; }
    // Expires when the channel goes away: a subscription outliving it has nothing to undo.
    std::weak_ptr<const void> Lifetime() const { return m_Lifetime; }

private:
    friend class EventsManager;
    using List = std::vector<Handler>;

    void Raise(Args... args) const {
        const auto list = m_List.load();
        if (!list) return;
        for (const Handler& handler : *list) handler(args...);
    }

    std::atomic<std::shared_ptr<const List>> m_List;
    std::shared_ptr<const bool> m_Lifetime = std::make_shared<const bool>(true);
};

} // namespace brimful
