#pragma once
// The chains of an edit journal's chunks: chunk key -> the first and last
// place of its keys in the journal's list. One open-addressed array, as the
// journal's own cells are: a journal spread over a planet lists a few
// hundred thousand chunks, and loading one asks about a chunk for every
// cell. A node per chunk (a standard hash map) cost an allocation and a
// cache miss or two per new chunk, and regrew its buckets as it filled.
#include <cstddef>
#include <cstdint>
#include <vector>

class ChunkChains {
public:
    using Key = uint32_t;
    struct Chain {
        uint32_t first, last;
    };

    size_t size() const { return _size; }
    void clear() {
        _slots = {};
        _size = 0;
    }
    // Room for n chunks without regrowing.
    void reserve(size_t n) {
        if (!_fits(n)) _regrow(n);
    }

    const Chain* find(Key k) const {
        if (_size == 0) return nullptr;
        const size_t mask = _slots.size() - 1;
        for (size_t i = _home(k);; i = (i + 1) & mask) {
            if (_slots[i].key == k) return &_slots[i].chain;
            if (_slots[i].key == EMPTY) return nullptr;
        }
    }
    // The chain of k, put in as `fresh` when k had none; true when it was put.
    std::pair<Chain*, bool> try_emplace(Key k, Chain fresh) {
        if (!_fits(_size + 1)) _regrow(_size + 1);
        const size_t mask = _slots.size() - 1;
        for (size_t i = _home(k);; i = (i + 1) & mask) {
            Slot& s = _slots[i];
            if (s.key == k) return {&s.chain, false};
            if (s.key == EMPTY) {
                s = {k, fresh};
                ++_size;
                return {&s.chain, true};
            }
        }
    }
    template <typename Fn>
    void for_each(Fn&& fn) const {
        for (const Slot& s : _slots)
            if (s.key != EMPTY) fn(s.key, s.chain);
    }

private:
    // Chunk keys use 27 bits, so this one never collides with a real key.
    static constexpr Key EMPTY = ~Key(0);
    struct Slot {
        Key key = EMPTY;
        Chain chain{0, 0};
    };

    size_t _home(Key k) const {
        uint64_t x = (uint64_t(k) + 1) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
        return size_t(x) & (_slots.size() - 1);
    }
    // Under 3/4 full, so a probe always meets an empty slot.
    bool _fits(size_t n) const { return n * 4 < _slots.size() * 3; }
    void _regrow(size_t n) {
        size_t cap = 16;
        while (n * 4 >= cap * 3) cap *= 2;
        std::vector<Slot> old(cap);
        old.swap(_slots);
        _size = 0;
        for (const Slot& s : old)
            if (s.key != EMPTY) try_emplace(s.key, s.chain);
    }

    std::vector<Slot> _slots;  // 0 or a power of two
    size_t _size = 0;
};
