#pragma once
// The hero's side of the pods: the pod within reach, the first pod anywhere
// on the planet, and loading the bag's food into a pod.
#include <string>

#include <glm/vec3.hpp>

class HeroInventory;
class Pod;

namespace engine {
class Node;
}

class PodAccess {
public:
    static constexpr double REACH = 6.0;

    // The first pod among the world's children closer than 6 m, or null.
    static Pod* pod_in_reach(const engine::Node* world, const glm::dvec3& hero);
    static Pod* find_pod_anywhere(const engine::Node* world);
    // Moves every food stack of the bag, whole, into the pod in reach; the
    // answer is the notice to show.
    static std::string load_pod_bio(HeroInventory& inv, Pod* pod);
};
