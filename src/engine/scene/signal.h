#pragma once
// Signals: a list of callbacks that an object emits to. Emitting walks a copy
// of the list, so a slot may connect, disconnect or queue_free during emit.
// A slot connected with an owner token is skipped (and dropped) once the
// owner is gone, so a freed node is never called.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ConnectionId = uint64_t;
using AliveToken = std::weak_ptr<const bool>;

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    ConnectionId connect(Slot slot) { return connect(AliveToken(), std::move(slot), false); }
    ConnectionId connect(AliveToken owner, Slot slot) { return connect(std::move(owner), std::move(slot), true); }
    // Disconnected automatically after its first call.
    ConnectionId connect_once(Slot slot) {
        auto entry = add(AliveToken(), std::move(slot), false);
        entry->once = true;
        return entry->id;
    }

    void disconnect(ConnectionId id) {
        for (auto& e : _slots)
            if (e->id == id) e->live = false;
        std::erase_if(_slots, [id](const auto& e) { return e->id == id; });
    }
    void disconnect_all() {
        for (auto& e : _slots) e->live = false;
        _slots.clear();
    }
    bool is_connected(ConnectionId id) const {
        for (const auto& e : _slots)
            if (e->id == id && e->live) return true;
        return false;
    }
    int connection_count() const { return int(_slots.size()); }

    void emit(Args... args) {
        const std::vector<std::shared_ptr<Entry>> snapshot = _slots;
        bool prune = false;
        for (const auto& e : snapshot) {
            if (!e->live) continue;
            if (e->owned && e->owner.expired()) {
                e->live = false;
                prune = true;
                continue;
            }
            if (e->once) {
                e->live = false;
                prune = true;
            }
            e->slot(args...);
        }
        if (prune) std::erase_if(_slots, [](const auto& e) { return !e->live; });
    }

private:
    struct Entry {
        ConnectionId id;
        AliveToken owner;
        bool owned;
        bool live = true;
        bool once = false;
        Slot slot;
    };
    std::shared_ptr<Entry> add(AliveToken owner, Slot slot, bool owned) {
        auto e = std::make_shared<Entry>(Entry{++_next_id, std::move(owner), owned, true, false, std::move(slot)});
        _slots.push_back(e);
        return e;
    }
    ConnectionId connect(AliveToken owner, Slot slot, bool owned) { return add(std::move(owner), std::move(slot), owned)->id; }

    std::vector<std::shared_ptr<Entry>> _slots;
    ConnectionId _next_id = 0;
};

}  // namespace engine
