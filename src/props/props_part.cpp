#include "props/props_part.h"

#include "engine/files/user_paths.h"
#include "engine/scene/scene_tree.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "world/world.h"

void PropsPart::start(World& world) {
    _services.resource_dir = engine::resource_dir();
    // The server and bots draw nothing: their models need no pixels.
    _services.load_images = !world.platform().dedicated_server;
    _services.now_ms = [this] { return _clock * 1000.0; };
    _lamps.mobile = world.platform().mobile;
    world.add_frame_step(FrameStep::LAMP_BUDGET, [this, &world](double delta) {
        _clock += delta;
        if (world.tree()) _lamps.run_budget(*world.tree(), delta);
    });
}

void PropsPart::leave_planet(World& /*world*/) {
    _services.net_props.clear();
    _services.net_lamps.clear();
    _services.pending_props.clear();
    _services.dismantled.clear();
}

PlacedProp* PropsPart::spawn_net_prop(World& world, int at_planet, int64_t id, const NetPropRow& row) {
    if (at_planet != planet) return nullptr;
    if (auto d = _services.dismantled.find(id); d != _services.dismantled.end()) {
        // The server refused the dismantle and sends the prop back: the
        // item the strike gave goes before the prop is built again.
        if (_bag) _bag->take_back(d->second, 1);
        _services.dismantled.erase(d);
    }
    if (auto it = _services.net_props.find(id); it != _services.net_props.end() && it->second) return nullptr;
    const std::optional<PropRowFields> f = PropRows::read(row);
    if (!f) {
        world.warn_net_row("prop row");
        return nullptr;
    }
    auto* p = world.make_child<PlacedProp>();
    p->services = &_services;
    // A burst of arriving props refreshes its wire networks once, when it ends.
    p->wire_batch = true;
    p->planet = planet;
    // Props that carry no mount send zeros (or noise near zero).
    if (glm::dot(f->wire_mount, f->wire_mount) > 0.01) p->wire_mount = f->wire_mount;
    p->position = f->position;
    p->setup(f->item);
    if (f->cell) p->set_cell(*f->cell);
    if (f->support) p->support = *f->support;
    p->set_transform(f->position, f->basis);
    p->built_by = f->built_by;
    p->net_id = id;
    p->set_online(true);
    _services.net_props[id] = p;
    return p;
}

void PropsPart::take_prop(int64_t id) {
    _services.dismantled.erase(id);
    auto pending = _services.pending_props.find(id);
    if (pending != _services.pending_props.end()) {
        // Refused after placing: the item the placing used comes back.
        if (_bag) _bag->give_back(pending->second, 1);
        _services.pending_props.erase(pending);
    }
    auto it = _services.net_props.find(id);
    if (it == _services.net_props.end()) return;
    if (auto* p = dynamic_cast<PlacedProp*>(it->second.get())) p->net_remove();
    _services.net_props.erase(it);
}

void PropsPart::apply_net_prop_state(World& world, int at_planet, int64_t id, std::string_view key, int64_t value) {
    if (key.rfind("sj", 0) == 0) {
        _services.remember_job(at_planet, id, std::string(key), value);
        return;
    }
    if (at_planet != planet) return;
    PlacedProp* prop = nullptr;
    if (auto it = _services.net_props.find(id); it != _services.net_props.end())
        prop = dynamic_cast<PlacedProp*>(it->second.get());
    if (!prop)
        for (engine::Node* n : world.children())
            if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->net_id == id && !p->is_queued_for_deletion()) {
                prop = p;
                break;
            }
    // A value for a prop that is not here is dropped.
    if (prop) prop->apply_net_state(key, value);
}
