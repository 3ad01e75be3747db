#pragma once
// An ordered map kept as a row of small sorted blocks, each block shared
// between copies until one of them writes to it. Copying the map copies the
// block pointers only, so the autosave's snapshot of twenty thousand props
// costs a few hundred pointer copies, and the tick afterwards copies just the
// blocks it changes while the writer still reads them.
//
// Thread use: a copy may be handed to another thread that only reads it and
// then lets it go; the owning thread goes on writing its own map. A block is
// copied before a write whenever another map still holds it.
//
// Unlike std::map, an insert or erase invalidates iterators and references
// into the map (a block may grow, split or go). Reads and writes otherwise
// look like std::map's: ordered walks, find, operator[], erase while walking
// (`it = map.erase(it)`). A mutable iterator makes each block it reaches the
// map's own, so walk a map that is only read through a const reference.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// ROWS: a block splits in two halves when it reaches this many rows, and one
// below a quarter of it is merged with a neighbour. Tables of large values
// (account records) take small blocks, so a write copies few of them.
template <class K, class V, size_t ROWS = 128>
class CowMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using size_type = size_t;

    static constexpr size_t BLOCK = ROWS;
    static_assert(ROWS >= 8, "blocks of a few rows at least");

private:
    using Block = std::vector<value_type>;
    using BlockPtr = std::shared_ptr<Block>;

public:
    template <bool CONST>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CowMap::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<CONST, const value_type&, value_type&>;
        using pointer = std::conditional_t<CONST, const value_type*, value_type*>;
        using Map = std::conditional_t<CONST, const CowMap, CowMap>;

        Iter() = default;
        Iter(Map* m, size_t b, size_t r) : _m(m), _b(b), _r(r) {}
        operator Iter<true>() const  // NOLINT: as the standard iterators
            requires(!CONST)
        {
            return Iter<true>(_m, _b, _r);
        }

        reference operator*() const { return (*_m->_blocks[_b])[_r]; }
        pointer operator->() const { return &**this; }
        Iter& operator++() {
            if (++_r == _m->_blocks[_b]->size()) {
                ++_b;
                _r = 0;
                if constexpr (!CONST)
                    if (_b < _m->_blocks.size()) _m->_own(_b);
            }
            return *this;
        }
        Iter operator++(int) {
            Iter before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iter& o) const { return _b == o._b && _r == o._r; }

    private:
        friend class CowMap;
        Map* _m = nullptr;
        size_t _b = 0, _r = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    CowMap() = default;

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    void clear() {
        _blocks.clear();
        _size = 0;
    }

    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, _blocks.size(), 0}; }
    iterator begin() {
        if (!_blocks.empty()) _own(0);
        return {this, 0, 0};
    }
    iterator end() { return {this, _blocks.size(), 0}; }

    const_iterator find(const K& k) const {
        const auto [b, r, hit] = _locate(k);
        return hit ? const_iterator(this, b, r) : end();
    }
    iterator find(const K& k) {
        const auto [b, r, hit] = _locate(k);
        if (!hit) return end();
        _own(b);
        return {this, b, r};
    }
    size_t count(const K& k) const { return std::get<2>(_locate(k)) ? 1 : 0; }
    bool contains(const K& k) const { return std::get<2>(_locate(k)); }

    const V& at(const K& k) const {
        const auto [b, r, hit] = _locate(k);
        if (!hit) throw std::out_of_range("CowMap::at");
        return (*_blocks[b])[r].second;
    }
    V& at(const K& k) {
        const auto [b, r, hit] = _locate(k);
        if (!hit) throw std::out_of_range("CowMap::at");
        _own(b);
        return (*_blocks[b])[r].second;
    }

    V& operator[](const K& k) { return _insert(k, [] { return V(); }).first->second; }
    template <class... Args>
    std::pair<iterator, bool> emplace(const K& k, Args&&... args) {
        return _insert(k, [&] { return V(std::forward<Args>(args)...); });
    }
    std::pair<iterator, bool> insert(const value_type& row) { return emplace(row.first, row.second); }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& k, M&& v) {
        auto res = _insert(k, [] { return V(); });
        res.first->second = std::forward<M>(v);
        return res;
    }

    size_t erase(const K& k) {
        const auto [b, r, hit] = _locate(k);
        if (!hit) return 0;
        _erase_at(b, r);
        return 1;
    }
    // The row after the erased one.
    iterator erase(const_iterator it) { return _erase_at(it._b, it._r); }
    iterator erase(iterator it) { return _erase_at(it._b, it._r); }

    friend bool operator==(const CowMap& a, const CowMap& b) {
        return a._size == b._size && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // (block, row, found): where the key is or would go.
    std::tuple<size_t, size_t, bool> _locate(const K& k) const {
        if (_blocks.empty()) return {0, 0, false};
        // The last block whose first key is not above k.
        auto bit = std::upper_bound(_blocks.begin(), _blocks.end(), k,
                                    [](const K& key, const BlockPtr& blk) { return key < blk->front().first; });
        const size_t b = bit == _blocks.begin() ? 0 : size_t(bit - _blocks.begin()) - 1;
        const Block& blk = *_blocks[b];
        auto rit = std::lower_bound(blk.begin(), blk.end(), k,
                                    [](const value_type& row, const K& key) { return row.first < key; });
        const size_t r = size_t(rit - blk.begin());
        return {b, r, rit != blk.end() && !(k < rit->first)};
    }

    // The block becomes this map's alone before it is written.
    void _own(size_t b) {
        BlockPtr& blk = _blocks[b];
        if (blk.use_count() > 1) {
            blk = std::make_shared<Block>(*blk);
        } else {
            // The count fell to one when the reader let go: what it read
            // comes before what is written now.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
    }

    template <class Make>
    std::pair<iterator, bool> _insert(const K& k, Make make) {
        if (_blocks.empty()) {
            // The first row makes the first block: a block is never empty,
            // as the search reads each block's first key.
            auto first = std::make_shared<Block>();
            first->reserve(8);
            first->emplace_back(k, make());
            _blocks.push_back(std::move(first));
            _size = 1;
            return {iterator(this, 0, 0), true};
        }
        auto [b, r, hit] = _locate(k);
        _own(b);
        if (hit) return {iterator(this, b, r), false};
        Block& blk = *_blocks[b];
        blk.insert(blk.begin() + std::ptrdiff_t(r), value_type(k, make()));
        ++_size;
        if (blk.size() >= BLOCK) {
            // The upper half moves to a new block after this one.
            const size_t half = blk.size() / 2;
            auto upper = std::make_shared<Block>();
            upper->reserve(BLOCK);
            std::move(blk.begin() + std::ptrdiff_t(half), blk.end(), std::back_inserter(*upper));
            blk.erase(blk.begin() + std::ptrdiff_t(half), blk.end());
            _blocks.insert(_blocks.begin() + std::ptrdiff_t(b) + 1, std::move(upper));
            if (r >= half) {
                ++b;
                r -= half;
            }
        }
        return {iterator(this, b, r), true};
    }

    iterator _erase_at(size_t b, size_t r) {
        _own(b);
        Block& blk = *_blocks[b];
        blk.erase(blk.begin() + std::ptrdiff_t(r));
        --_size;
        if (blk.empty()) {
            _blocks.erase(_blocks.begin() + std::ptrdiff_t(b));
            if (b < _blocks.size()) _own(b);
            return {this, b, 0};
        }
        // A thin block joins its next neighbour while the two fit in one;
        // the rows after the erased one keep their order.
        if (blk.size() < BLOCK / 4 && b + 1 < _blocks.size() && blk.size() + _blocks[b + 1]->size() < BLOCK) {
            const Block& next = *_blocks[b + 1];
            blk.insert(blk.end(), next.begin(), next.end());
            _blocks.erase(_blocks.begin() + std::ptrdiff_t(b) + 1);
        }
        if (r == blk.size()) {
            ++b;
            r = 0;
            if (b < _blocks.size()) _own(b);
        }
        return {this, b, r};
    }

    std::vector<BlockPtr> _blocks;  // each non-empty, in key order
    size_t _size = 0;
};
