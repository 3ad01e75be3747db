#pragma once
// One planet's edit journal, cell -> block id, held as (key, block) pairs in
// one open-addressed array. A server's journal grows to a million cells, and
// the world file and every join stream walk all of it: a node-per-entry hash
// map costs a cache miss per edit on such a walk (about 100 ms for a million),
// where this array is read front to back.
//
// Erasing leaves a tombstone, so an erase never moves another entry: a sweep
// may erase while it walks (`it = table.erase(it)`). Inserting may rehash and
// then invalidates iterators and references, as with the standard maps.
//
// Beside the array the table lists its keys by chunk of the planet, each
// chunk's keys in the order they first entered. The lists only grow, so a
// reader (a join stream) keeps its place in them as (chunk, offset) across
// writes and rehashes, and every joining player reads the one journal
// instead of a copy of its keys. An erased key stays listed until written
// again; readers skip listed keys the table no longer holds.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/edit_key.h"

class EditTable {
public:
    using key_type = EditKey;
    using mapped_type = uint8_t;
    using value_type = std::pair<EditKey, uint8_t>;
    using size_type = size_t;

    template <bool CONST>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EditTable::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<CONST, const value_type&, value_type&>;
        using pointer = std::conditional_t<CONST, const value_type*, value_type*>;

        Iter() = default;
        Iter(pointer at, pointer end) : _at(at), _end(end) { _skip(); }
        operator Iter<true>() const  // NOLINT: as the standard iterators
            requires(!CONST)
        {
            return Iter<true>(_at, _end);
        }

        reference operator*() const { return *_at; }
        pointer operator->() const { return _at; }
        Iter& operator++() {
            ++_at;
            _skip();
            return *this;
        }
        Iter operator++(int) {
            Iter before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iter& o) const { return _at == o._at; }

    private:
        friend class EditTable;
        void _skip() {
            while (_at != _end && !live(*_at)) ++_at;
        }
        pointer _at = nullptr, _end = nullptr;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    // A chunk's key: face, then the chunk's column and row of the face.
    using ChunkKey = uint32_t;
    using Chunks = std::map<ChunkKey, std::vector<EditKey>>;
    static ChunkKey chunk_key(int face, int ci, int cj) {
        return ChunkKey(face & 7) << 24 | ChunkKey(ci & 0xFFF) << 12 | ChunkKey(cj & 0xFFF);
    }
    static ChunkKey chunk_of(const EditKey& k) {
        const GridCell c = k.cell();
        return chunk_key(c.face, c.i / Geom::CHUNK, c.j / Geom::CHUNK);
    }

    EditTable() = default;

    const Chunks& chunks() const { return _chunks; }

    // The cells alone, in one copy of the array: what a save writes, taken on
    // the tick. The copy lists no chunks, so no join stream reads from it.
    EditTable cells_only() const {
        EditTable t;
        t._slots = _slots;
        t._live = _live;
        t._dead = _dead;
        t._shift = _shift;
        return t;
    }

    iterator begin() { return {_slots.data(), _slots.data() + _slots.size()}; }
    iterator end() { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }
    const_iterator begin() const { return {_slots.data(), _slots.data() + _slots.size()}; }
    const_iterator end() const { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }

    size_t size() const { return _live; }
    bool empty() const { return _live == 0; }
    // Gives the memory back: an emptied journal is walked in no time.
    void clear() {
        std::vector<value_type>().swap(_slots);
        _live = _dead = 0;
        _chunks.clear();
        _unheld.clear();
    }
    void reserve(size_t n) {
        if (_fits(n)) return;
        _rehash(n);
    }

    iterator find(const EditKey& k) {
        const size_t at = _find(k);
        return at == NONE ? end() : iterator(_slots.data() + at, _slots.data() + _slots.size());
    }
    const_iterator find(const EditKey& k) const {
        const size_t at = _find(k);
        return at == NONE ? end() : const_iterator(_slots.data() + at, _slots.data() + _slots.size());
    }
    // Starts loading a key's home slot: a walk that looks up many listed
    // keys asks a few ahead, so their cache misses overlap.
    void prefetch(const EditKey& k) const {
        if (!_slots.empty()) __builtin_prefetch(&_slots[_home(k)]);
    }
    size_t count(const EditKey& k) const { return _find(k) == NONE ? 0 : 1; }
    bool contains(const EditKey& k) const { return _find(k) != NONE; }

    uint8_t& at(const EditKey& k) {
        const size_t i = _find(k);
        if (i == NONE) throw std::out_of_range("EditTable::at");
        return _slots[i].second;
    }
    const uint8_t& at(const EditKey& k) const { return const_cast<EditTable*>(this)->at(k); }

    uint8_t& operator[](const EditKey& k) {
        if (!_fits(_live + 1)) _rehash(_live + 1);
        const size_t mask = _slots.size() - 1;
        size_t grave = NONE;
        for (size_t i = _home(k);; i = (i + 1) & mask) {
            value_type& s = _slots[i];
            if (s.first.bits == k.bits) return s.second;
            if (s.first.bits == TOMB) {
                if (grave == NONE) grave = i;
            } else if (s.first.bits == EMPTY) {
                if (grave != NONE) {
                    i = grave;
                    --_dead;
                }
                _slots[i] = {k, 0};
                ++_live;
                if (_unheld.empty() || _unheld.erase(k.bits) == 0) _chunks[chunk_of(k)].push_back(k);
                return _slots[i].second;
            }
        }
    }

    size_t erase(const EditKey& k) {
        const size_t i = _find(k);
        if (i == NONE) return 0;
        _bury(i);
        return 1;
    }
    // The entry after the erased one.
    iterator erase(const_iterator it) {
        value_type* base = _slots.data();
        const size_t i = size_t(it._at - base);
        _bury(i);
        return {base + i + 1, base + _slots.size()};
    }
    iterator erase(iterator it) { return erase(const_iterator(it)); }

    bool operator==(const EditTable& o) const {
        if (_live != o._live) return false;
        for (const value_type& e : *this) {
            const size_t i = o._find(e.first);
            if (i == NONE || o._slots[i].second != e.second) return false;
        }
        return true;
    }

private:
    // Packed cells use 36 bits, so these two never collide with a real key.
    static constexpr uint64_t EMPTY = ~uint64_t(0);
    static constexpr uint64_t TOMB = ~uint64_t(0) - 1;
    static constexpr size_t NONE = ~size_t(0);

    static bool live(const value_type& s) { return s.first.bits < TOMB; }

    size_t _home(const EditKey& k) const {
        // A full mix of the packed cell, salted with the table's size: tables
        // of different sizes then place keys in unrelated orders. Without the
        // salt, filling a small table from a big one's walk (loading a saved
        // journal, copying one) hands it keys sorted by home slot, which pile
        // into one run and make every insert probe the whole run.
        uint64_t x = k.bits + uint64_t(_shift) * 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return size_t(x >> _shift);
    }
    // Live entries plus tombstones stay under 7/8 of the slots, so a probe
    // always meets an empty slot.
    bool _fits(size_t live) const { return (live + _dead) * 8 < _slots.size() * 7; }

    size_t _find(const EditKey& k) const {
        if (_live == 0) return NONE;
        const size_t mask = _slots.size() - 1;
        for (size_t i = _home(k);; i = (i + 1) & mask) {
            const uint64_t b = _slots[i].first.bits;
            if (b == k.bits) return i;
            if (b == EMPTY) return NONE;
        }
    }

    void _bury(size_t i) {
        _unheld.insert(_slots[i].first.bits);
        _slots[i].first.bits = TOMB;
        --_live;
        ++_dead;
    }

    void _rehash(size_t want) {
        size_t cap = 16;
        int shift = 60;
        while (want * 8 >= cap * 7 || (want > 0 && cap < want * 2)) {
            cap *= 2;
            --shift;
        }
        std::vector<value_type> old(cap, value_type{});
        old.swap(_slots);
        for (value_type& s : _slots) s.first.bits = EMPTY;
        _shift = shift;
        _live = _dead = 0;
        const size_t mask = cap - 1;
        for (const value_type& e : old) {
            if (!live(e)) continue;
            size_t i = _home(e.first);
            while (_slots[i].first.bits != EMPTY) i = (i + 1) & mask;
            _slots[i] = e;
            ++_live;
        }
    }

    std::vector<value_type> _slots;  // size 0 or a power of two
    size_t _live = 0, _dead = 0;
    int _shift = 64;
    Chunks _chunks;
    std::unordered_set<uint64_t> _unheld;  // listed keys the table no longer holds
};

// One planet's journal: cell -> block id.
using PlanetEdits = EditTable;
