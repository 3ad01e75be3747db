#pragma once
// House life: houses found around chests, mice and the house cat. Nothing
// lives in houses yet; the node exists so the World's start-up and planet
// changes treat it as the permanent child it will be, and it keeps its saved
// record ({"planets", "tips"}) so a load and a save carry it unchanged.
#include "engine/files/json_file.h"
#include "engine/scene/node.h"

class World;

class HouseLife final : public engine::Node {
public:
    HouseLife() : engine::Node("HouseLife") {}
    World* world = nullptr;
    bool online = false;

    // A copy of the record; empty online, where the server keeps houses.
    engine::Json to_dict() const {
        if (online) return engine::Json::object();
        return engine::Json{{"planets", _planets}, {"tips", _tips}};
    }
    // Takes "planets" and "tips" when they are objects, else empty ones.
    void from_dict(const engine::Json& d) {
        auto part = [&](const char* key) {
            if (!d.is_object()) return engine::Json::object();
            auto it = d.find(key);
            return it != d.end() && it->is_object() ? *it : engine::Json::object();
        };
        _planets = part("planets");
        _tips = part("tips");
    }

private:
    engine::Json _planets = engine::Json::object();
    engine::Json _tips = engine::Json::object();
};
