#pragma once
// The objects standing in the current zone's cell, found among the World's
// children by their kind the first time a test asks, and kept for that frame.
#include <vector>

class PlacedLamp;
class PlacedProp;
class Pod;
class PotatoPlant;
class Ship;
class TutorialBase;
class World;

class TutorialZoneObjects {
public:
    TutorialZoneObjects(const World& world, const TutorialBase& base, int zone)
        : _world(world), _base(base), _zone(zone) {}

    // The first placed prop of an item kind in the cell, or null.
    PlacedProp* prop(int item) const;
    // Every potato plant in the cell that is not about to be freed.
    const std::vector<PotatoPlant*>& potatoes() const;
    PlacedLamp* lamp() const;
    Ship* ship() const;
    Pod* pod() const;

private:
    void _scan() const;

    const World& _world;
    const TutorialBase& _base;
    int _zone;
    mutable bool _scanned = false;
    mutable std::vector<PlacedProp*> _props;
    mutable std::vector<PotatoPlant*> _potatoes;
    mutable PlacedLamp* _lamp = nullptr;
    mutable Ship* _ship = nullptr;
    mutable Pod* _pod = nullptr;
};
