/*
 * Sorts the World's children into the props, potato plants, lamp, ship and pod that stand in one
 * zone. Each getter calls _scan first, which walks the children once and fills the mutable
 * members, so later calls read the stored pointers. Those pointers are borrowed and never
 * refreshed, so an instance must be dropped before the objects can be freed.
 */
#include "tutorial/tutorial_zone_objects.h"

#include "items/potato_plant.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "tutorial/tutorial_base.h"
#include "world/world.h"

void TutorialZoneObjects::_scan() const {
    if (_scanned) return;
    _scanned = true;
    // _zone counts from 0 and is matched against seq_at as a number from 1, so zone 4 looks for 5.
    const int k = _zone + 1;
    for (engine::Node* n : _world.children()) {
        if (n->is_queued_for_deletion()) continue;
        if (auto* p = dynamic_cast<PlacedProp*>(n)) {
            if (_base.seq_at(p->position) == k) _props.push_back(p);
        } else if (auto* pot = dynamic_cast<PotatoPlant*>(n)) {
            if (_base.seq_at(pot->object_position()) == k) _potatoes.push_back(pot);
        } else if (auto* lamp = dynamic_cast<PlacedLamp*>(n)) {
            // The first lamp found stays; later ones are passed over, as with the ship and the
            // pod.
            if (!_lamp && _base.seq_at(lamp->position) == k) _lamp = lamp;
        } else if (auto* ship = dynamic_cast<Ship*>(n)) {
            if (!_ship && _base.seq_at(ship->pos()) == k) _ship = ship;
        } else if (auto* pod = dynamic_cast<Pod*>(n)) {
            if (!_pod && _base.seq_at(glm::dvec3(pod->position)) == k) _pod = pod;
        }
    }
}

PlacedProp* TutorialZoneObjects::prop(int item) const {
    _scan();
    for (PlacedProp* p : _props)
        if (p->item == item) return p;
    return nullptr;
}

const std::vector<PotatoPlant*>& TutorialZoneObjects::potatoes() const {
    _scan();
    return _potatoes;
}

PlacedLamp* TutorialZoneObjects::lamp() const {
    _scan();
    return _lamp;
}

Ship* TutorialZoneObjects::ship() const {
    _scan();
    return _ship;
}

Pod* TutorialZoneObjects::pod() const {
    _scan();
    return _pod;
}
