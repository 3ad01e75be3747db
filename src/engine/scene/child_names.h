#pragma once
// ChildNames: the names of one node's children, kept unique. A wanted name
// that is free is taken as it is; a clash gets the first free numeric suffix
// from 2 up ("Drop", "Drop2", "Drop3", ...), a freed one first. Each name
// remembers its child, so a lookup by name is one hash probe, and each wanted
// name remembers how far its suffixes have been handed out, so that adding
// the n-th child of one name costs no scan of the others.
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Node;

class ChildNames {
public:
    // The unique name for a child that wants `wanted`, recorded as that child's.
    std::string take(const std::string& wanted, Node* child);
    // The name is free again (its child left or was renamed).
    void drop(const std::string& name);
    // The child holding the name, or nullptr.
    Node* find(std::string_view name) const;
    bool taken(std::string_view name) const { return find(name) != nullptr; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every suffix in [2, next) is taken or listed in `freed`; a freed one
    // may have been taken since by a child that wanted that name outright.
    struct Suffixes {
        int next = 2;
        std::set<int> freed;
    };

    std::unordered_map<std::string, Node*, Hash, std::equal_to<>> _owner;
    std::unordered_map<std::string, Suffixes, Hash, std::equal_to<>> _suffixes;
};

}  // namespace engine
