#pragma once
// One stored prop's row as the world file holds it, shared and never changed
// where it stands: a row is replaced whole or erased. Copying the world's
// props (a block of them when the tick writes to a block the autosave's
// snapshot still holds) then copies pointers to the rows, not every row's
// JSON array; the writer reads the same rows while the tick goes on
// replacing them in its own table.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>

#include "engine/files/json_file.h"
#include "net/cow_map.h"

class StoredProp {
public:
    StoredProp() = default;
    // Implicit, as the rows were plain JSON before: `rows[id] = row` reads as it did.
    StoredProp(engine::Json row) : _row(std::make_shared<const engine::Json>(std::move(row))) {}  // NOLINT

    const engine::Json& json() const { return _row ? *_row : none(); }
    operator const engine::Json&() const { return json(); }  // NOLINT: reads as the row it holds

    bool is_array() const { return json().is_array(); }
    size_t size() const { return json().size(); }
    bool empty() const { return json().empty(); }
    const engine::Json& operator[](size_t k) const { return json()[k]; }

    friend bool operator==(const StoredProp& a, const StoredProp& b) {
        return a._row == b._row || a.json() == b.json();
    }
    friend bool operator==(const StoredProp& a, const engine::Json& b) { return a.json() == b; }
    friend std::ostream& operator<<(std::ostream& out, const StoredProp& p) { return out << p.json(); }

private:
    static const engine::Json& none() {
        static const engine::Json NONE;
        return NONE;
    }
    std::shared_ptr<const engine::Json> _row;
};

// One planet's stored props by id, in blocks shared with the autosave's
// snapshot until the tick writes to them.
using StoredProps = CowMap<int64_t, StoredProp>;
