#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace brimful {

// The subscriptions one owner holds on event channels, released together, newest first, when the
// owner releases them or goes away. A channel is anything with Subscribe(handler),
// Unsubscribe(handler) and Lifetime(): a token that expires with the channel, so a channel that
// went first is simply skipped. Handlers are small trivially copyable callables (delegates).
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Release(); }

    template <class Channel, class Handler> void Add(Channel& channel, Handler handler) {
        static_assert(std::is_trivially_copyable_v<Handler> && sizeof(Handler) <= kHandlerRoom);
        channel.Subscribe(handler);
        Entry& entry = m_Entries.emplace_back();
        entry.lifetime = channel.Lifetime();
        entry.channel = &channel;
        std::memcpy(entry.handler, &handler, sizeof(Handler));
        entry.unsubscribe = [](void* target, const unsigned char* bytes) {
            Handler stored;
            std::memcpy(&stored, bytes, sizeof(Handler));
            static_cast<Channel*>(target)->Unsubscribe(stored);
        };
    }

    void Release() {
        // Taken out first: an unsubscription may not come back here while the list is walked.
        std::vector<Entry> entries = std::move(m_Entries);
        m_Entries.clear();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (!it->lifetime.expired()) it->unsubscribe(it->channel, it->handler);
    }

    bool Empty() const { return m_Entries.empty(); }
    std::size_t Size() const { return m_Entries.size(); }

private:
    static constexpr std::size_t kHandlerRoom = 32;
    struct Entry {
        std::weak_ptr<const void> lifetime;
        void* channel = nullptr;
        void (*unsubscribe)(void*, const unsigned char*) = nullptr;
        alignas(std::max_align_t) unsigned char handler[kHandlerRoom] = {};
    };
    std::vector<Entry> m_Entries;
};

} // namespace brimful
