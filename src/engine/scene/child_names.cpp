#include "engine/scene/child_names.h"

namespace engine {

namespace {

// Longer suffixes are never handed out (an int holds nine digits).
constexpr size_t MAX_SUFFIX_DIGITS = 9;

}  // namespace

std::string ChildNames::take(const std::string& wanted, Node* child) {
    std::string name = wanted;
    if (taken(wanted)) {
        auto it = _suffixes.find(wanted);
        if (it == _suffixes.end()) it = _suffixes.emplace(wanted, Suffixes{}).first;
        Suffixes& s = it->second;
        for (;;) {
            int k;
            if (!s.freed.empty()) {
                k = *s.freed.begin();
                s.freed.erase(s.freed.begin());
            } else {
                k = s.next++;
            }
            name = wanted + std::to_string(k);
            if (!taken(name)) break;
        }
    }
    _owner.emplace(name, child);
    return name;
}

void ChildNames::drop(const std::string& name) {
    auto owner = _owner.find(name);
    if (owner == _owner.end()) return;
    _owner.erase(owner);
    if (_owner.empty()) {
        // No child left: nothing to keep numbering after.
        _suffixes.clear();
        return;
    }
    // The name may be a suffixed form of any wanted name it ends with digits
    // after: "Drop12" of "Drop1" (2) and of "Drop" (12).
    const std::string_view view(name);
    size_t start = view.size();
    while (start > 1 && view.size() - (start - 1) <= MAX_SUFFIX_DIGITS && view[start - 1] >= '0' &&
           view[start - 1] <= '9') {
        --start;
        if (view[start] == '0') continue;  // "Drop02" was never handed out
        int k = 0;
        for (size_t p = start; p < view.size(); ++p) k = k * 10 + (view[p] - '0');
        if (k < 2) continue;
        auto it = _suffixes.find(view.substr(0, start));
        if (it != _suffixes.end() && k < it->second.next) it->second.freed.insert(k);
    }
}

Node* ChildNames::find(std::string_view name) const {
    auto it = _owner.find(name);
    return it == _owner.end() ? nullptr : it->second;
}

}  // namespace engine
