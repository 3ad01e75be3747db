#pragma once
// Save slots: which slot and hero are current, and the entry points that write
// and read a world. Saving itself comes with the save files; until then this
// reads nothing and writes nothing, and says so: save_game() reports failure,
// so no caller can tell the player that a world was saved.
#include <string>

#include "engine/files/json_file.h"
#include "engine/scene/node.h"

class Save {
public:
    virtual ~Save() = default;

    int current_slot = -1;
    std::string current_name;
    int current_hero = -1;          // -1: none chosen in the menu
    std::string current_hero_name;  // "" when none

    // The current slot's record, or an empty object.
    virtual engine::Json read_save() { return engine::Json::object(); }
    // Writes the current slot; true when it was written.
    virtual bool save_game(engine::Node* /*world*/, engine::Node* /*player*/, engine::Node* /*system*/,
                           engine::Node* /*ship*/) {
        return false;
    }
    // Restores a record into a freshly built game scene; true on success.
    virtual bool apply_save(const engine::Json& /*data*/, engine::Node* /*world*/, engine::Node* /*player*/,
                            engine::Node* /*system*/) {
        return false;
    }
    virtual void delete_save() {}
};
