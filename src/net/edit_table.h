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
// Beside the array the table lists its keys in the order they first
// entered, one flat list, and threads each chunk's keys of the planet into
// a chain through it. The list only grows, so a reader (a join stream) keeps
// its place in it as one position across writes and rehashes, and every
// joining player reads the one journal instead of a copy of its keys. A far
// walk reads the list front to back: on a planet built up all over, with a
// few edits to a chunk, a walk chunk by chunk would miss the cache on every
// chunk. An erased key stays listed until written again; readers skip
// listed keys the table no longer holds.
//
// The array is held in pages of 1024 slots, each page shared between copies
// of the table until one of them writes to it: the autosave's copy of a
// million cells is two thousand page pointers, and the tick then copies
// only the pages it writes while the writer still reads them. A copy may be
// read on another thread while the table it came from goes on changing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/chunk_chains.h"
#include "net/edit_key.h"

class EditTable {
public:
    using key_type = EditKey;
    using mapped_type = uint8_t;
    using value_type = std::pair<EditKey, uint8_t>;
    using size_type = size_t;

    // Walks the live slots page by page. Writes go through the table
    // (operator[], erase), never through an iterator, so that a shared page
    // is copied first.
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EditTable::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = const value_type&;
        using pointer = const value_type*;

        Iter() = default;
        Iter(const EditTable* t, size_t slot) : _t(t), _slot(slot) { _skip(); }

        reference operator*() const { return *_at; }
        pointer operator->() const { return _at; }
        Iter& operator++() {
            ++_slot;
            ++_at;
            _skip();
            return *this;
        }
        Iter operator++(int) {
            Iter before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iter& o) const { return _slot == o._slot; }

    private:
        friend class EditTable;
        void _skip() {
            const size_t cap = _t ? _t->_cap : 0;
            while (_slot < cap) {
                // On a page boundary (or the first step) the page is looked up anew.
                if (_at == nullptr || (_slot & (PAGE - 1)) == 0)
                    _at = _t->_page(_slot >> PAGE_BITS) + (_slot & (PAGE - 1));
                if (live(*_at)) return;
                ++_slot;
                ++_at;
            }
            _at = nullptr;
        }
        const EditTable* _t = nullptr;
        size_t _slot = 0;
        const value_type* _at = nullptr;
    };
    using iterator = Iter;
    using const_iterator = Iter;

    // A chunk's key: face, then the chunk's column and row of the face.
    using ChunkKey = uint32_t;
    using Chunks = std::map<ChunkKey, std::vector<EditKey>>;
    // A place in the list of keys; END past a chain's last key.
    using Listed = uint32_t;
    static constexpr Listed END = ~Listed(0);
    static ChunkKey chunk_key(int face, int ci, int cj) {
        return ChunkKey(face & 7) << 24 | ChunkKey(ci & 0xFFF) << 12 | ChunkKey(cj & 0xFFF);
    }
    static ChunkKey chunk_of(const EditKey& k) {
        const GridCell c = k.cell();
        return chunk_key(c.face, c.i / Geom::CHUNK, c.j / Geom::CHUNK);
    }

    EditTable() = default;

    // Every key ever listed, in the order it first entered.
    const std::vector<EditKey>& listed() const { return _listed; }
    // The first listed key of a chunk, and the one after a key in its chunk.
    Listed chunk_first(ChunkKey chunk) const {
        const ChunkChains::Chain* chain = _chains.find(chunk);
        return chain ? chain->first : END;
    }
    // A place kept from before the table was cleared or replaced reads as
    // the end of its chain.
    Listed chunk_next(Listed at) const { return at < _next.size() ? _next[at] : END; }
    // The chunks' lists as a map, each in the order its keys entered: built
    // on each call, for checks; readers walk the chains.
    Chunks chunks() const {
        Chunks out;
        _chains.for_each([&](ChunkKey chunk, const ChunkChains::Chain& chain) {
            for (Listed at = chain.first; at != END; at = _next[at]) out[chunk].push_back(_listed[at]);
        });
        return out;
    }

    // The cells alone, sharing this table's pages: what a save writes, taken
    // on the tick. The copy lists no chunks, so no join stream reads from it.
    EditTable cells_only() const {
        EditTable t;
        t._pages = _pages;
        t._cap = _cap;
        t._live = _live;
        t._dead = _dead;
        t._shift = _shift;
        return t;
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _cap}; }

    size_t size() const { return _live; }
    bool empty() const { return _live == 0; }
    // Gives the memory back: an emptied journal is walked in no time.
    void clear() {
        _pages.clear();
        _cap = 0;
        _live = _dead = 0;
        _listed = {};
        _next = {};
        _chains = {};
        _unheld.clear();
    }
    // Room for n cells, and for n keys in the list (a loaded journal's keys
    // all enter it).
    void reserve(size_t n) {
        _listed.reserve(n);
        _next.reserve(n);
        if (_fits(n)) return;
        _rehash(n);
    }

    const_iterator find(const EditKey& k) const {
        const size_t at = _find(k);
        return at == NONE ? end() : const_iterator(this, at);
    }
    // Starts loading a key's home slot: a walk that looks up many listed
    // keys asks a few ahead, so their cache misses overlap.
    void prefetch(const EditKey& k) const {
        if (_cap != 0) __builtin_prefetch(&_slot(_home(k)));
    }
    size_t count(const EditKey& k) const { return _find(k) == NONE ? 0 : 1; }
    bool contains(const EditKey& k) const { return _find(k) != NONE; }

    uint8_t& at(const EditKey& k) {
        const size_t i = _find(k);
        if (i == NONE) throw std::out_of_range("EditTable::at");
        return _slot_for_write(i).second;
    }
    const uint8_t& at(const EditKey& k) const {
        const size_t i = _find(k);
        if (i == NONE) throw std::out_of_range("EditTable::at");
        return _slot(i).second;
    }

    uint8_t& operator[](const EditKey& k) {
        if (!_fits(_live + 1)) _rehash(_live + 1);
        const size_t mask = _cap - 1;
        size_t grave = NONE;
        for (size_t i = _home(k);; i = (i + 1) & mask) {
            const value_type& s = _slot(i);
            if (s.first.bits == k.bits) return _slot_for_write(i).second;
            if (s.first.bits == TOMB) {
                if (grave == NONE) grave = i;
            } else if (s.first.bits == EMPTY) {
                if (grave != NONE) {
                    i = grave;
                    --_dead;
                }
                value_type& put = _slot_for_write(i);
                put = {k, 0};
                ++_live;
                if (_unheld.empty() || _unheld.erase(k.bits) == 0) _list(k);
                return put.second;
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
    const_iterator erase(const_iterator it) {
        const size_t i = it._slot;
        _bury(i);
        return {this, i + 1};
    }

    bool operator==(const EditTable& o) const {
        if (_live != o._live) return false;
        for (const value_type& e : *this) {
            const size_t i = o._find(e.first);
            if (i == NONE || o._slot(i).second != e.second) return false;
        }
        return true;
    }

private:
    // Packed cells use 36 bits, so these two never collide with a real key.
    static constexpr uint64_t EMPTY = ~uint64_t(0);
    static constexpr uint64_t TOMB = ~uint64_t(0) - 1;
    static constexpr size_t NONE = ~size_t(0);
    static constexpr int PAGE_BITS = 10;
    static constexpr size_t PAGE = size_t(1) << PAGE_BITS;
    using Page = std::shared_ptr<value_type[]>;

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
    bool _fits(size_t live) const { return (live + _dead) * 8 < _cap * 7; }

    // Slots in a page: a small table is one page of its own size.
    size_t _page_slots() const { return std::min(_cap, PAGE); }
    static Page _empty_page(size_t n) {
        Page p(new value_type[n]);
        for (size_t k = 0; k < n; ++k) p[k].first.bits = EMPTY;
        return p;
    }
    const value_type* _page(size_t p) const { return _pages[p].get(); }
    const value_type& _slot(size_t i) const { return _pages[i >> PAGE_BITS][i & (PAGE - 1)]; }
    // The slot's page becomes this table's alone before it is written.
    value_type& _slot_for_write(size_t i) {
        Page& p = _pages[i >> PAGE_BITS];
        if (p.use_count() > 1) {
            const size_t n = _page_slots();
            Page own(new value_type[n]);
            std::copy(p.get(), p.get() + n, own.get());
            p = std::move(own);
        } else {
            // The count fell to one when the reader let go: what it read
            // comes before what is written now.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return p[i & (PAGE - 1)];
    }

    size_t _find(const EditKey& k) const {
        if (_live == 0) return NONE;
        const size_t mask = _cap - 1;
        for (size_t i = _home(k);; i = (i + 1) & mask) {
            const uint64_t b = _slot(i).first.bits;
            if (b == k.bits) return i;
            if (b == EMPTY) return NONE;
        }
    }

    void _list(const EditKey& k) {
        const Listed at = Listed(_listed.size());
        _listed.push_back(k);
        _next.push_back(END);
        auto [chain, fresh] = _chains.try_emplace(chunk_of(k), ChunkChains::Chain{at, at});
        if (!fresh) {
            _next[chain->last] = at;
            chain->last = at;
        }
    }

    void _bury(size_t i) {
        value_type& s = _slot_for_write(i);
        _unheld.insert(s.first.bits);
        s.first.bits = TOMB;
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
        EditTable old;
        old._pages.swap(_pages);
        old._cap = _cap;
        _cap = cap;
        const size_t per_page = _page_slots();
        _pages.resize(cap / per_page);
        for (Page& p : _pages) p = _empty_page(per_page);
        _shift = shift;
        _live = _dead = 0;
        const size_t mask = cap - 1;
        // The new pages are this table's alone: written in place.
        for (const value_type& e : old) {
            size_t i = _home(e.first);
            while (_slot(i).first.bits != EMPTY) i = (i + 1) & mask;
            _pages[i >> PAGE_BITS][i & (PAGE - 1)] = e;
            ++_live;
        }
    }

    std::vector<Page> _pages;  // _cap slots in all
    size_t _cap = 0;           // 0 or a power of two
    size_t _live = 0, _dead = 0;
    int _shift = 64;
    std::vector<EditKey> _listed;
    std::vector<Listed> _next;  // beside _listed: the next key of the same chunk
    ChunkChains _chains;
    std::unordered_set<uint64_t> _unheld;  // listed keys the table no longer holds
};

// One planet's journal: cell -> block id.
using PlanetEdits = EditTable;
