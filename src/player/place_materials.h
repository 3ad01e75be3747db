#pragma once
// The material of a placed block or prop: which place sound plays and which
// colour its dust takes.
#include <string_view>

#include <glm/vec3.hpp>

class PlaceMaterials {
public:
    // "wood", "glass", "metal", "dirt", "cloth" or "stone"; logs of any axis
    // as their upright log.
    static std::string_view block_material(int block);
    // "wood", "metal", "cloth", "electric" or "stone".
    static std::string_view prop_material(int item);
    // The dust colour of a placed prop's material.
    static glm::dvec3 prop_dust_colour(std::string_view material);
};
