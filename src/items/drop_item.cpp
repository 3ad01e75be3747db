/*
 * Runs a dropped stack from set-up to pickup or expiry. The first frame with an item reports it;
 * after that, frames age it, move the picture and test for a touching body. Offline, a touch hands
 * items over at once, while an online drop with a net id only sends the server a request. The
 * `_picked` flag closes the drop to further touches.
 */
#include "items/drop_item.h"

#include <cmath>

#include "engine/core/log.h"
#include "items/item_catalogue.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "world/object_net.h"

DropItem::DropItem() : Pickup("DropItem") {}

DropItem::DropItem(ItemId item_id, int item_count, const glm::dvec3& where, std::string owner_text)
    : Pickup("DropItem"), owner(std::move(owner_text)) {
    setup(item_id, item_count);
    set_place(where);
    align_to_surface();
}

void DropItem::setup(ItemId item_id, int amount, std::string tex_path) {
    item = item_id;
    count = std::max(amount, 1);
    texture_path = std::move(tex_path);
    _apply_texture();
}

void DropItem::_enter_tree() {
    Pickup::_enter_tree();
    _apply_texture();
}

// Runs from both set-up and tree entry, so the picture appears whichever of item and host comes
// last.
void DropItem::_apply_texture() {
    if (!_host || item < 0) return;
    _show_picture(_host->pictures().drop_picture(item, texture_path), PICTURE_HEIGHT, sprite_height());
}

// The picture shows while this is at least 0.5, that is |sin 6t| of about 0.23 or more: it
// vanishes for roughly 0.08 s in every 0.52 s.
double DropItem::blink_alpha() const {
    if (_life < lifetime() - BLINK_TIME) return 1.0;
    return 0.35 + 0.65 * std::abs(std::sin(_life * 6.0));
}

double DropItem::sprite_height() const { return SPRITE_LIFT + std::sin(_life * 2.4) * BOB; }

void DropItem::frame(double delta) {
    if (!_told && item >= 0) _tell_world();
    _life += delta;
    if (_life > lifetime()) {
        queue_free();
        return;
    }
    if (_picked) return;
    _sprite->position.y = float(sprite_height());
    // The material cuts at half opacity: the blink is the picture coming and going.
    _sprite->visible = blink_alpha() >= 0.5;
    if (PickupTaker* body = _taker_touching(REACH)) touch(*body, _host->now_ms());
}

void DropItem::_tell_world() {
    // Set before the checks, so an offline drop or a net copy is not examined again on later
    // frames.
    _told = true;
    if (net_copy || !_host || !_host->online()) return;
    ObjectNet* net = _host->net;
    net_id = net->new_prop_id();
    _host->net_drops[net_id] = this;
    net->ask_server("ask_drop", {engine::NetValue(_host->planet_index()), engine::NetValue(net_id),
                                 engine::NetValue(item), engine::NetValue(count), engine::NetValue(glm::vec3(place))});
}

void DropItem::touch(PickupTaker& body, double now) {
    if (_picked || item < 0) return;
    const bool online = _host && _host->online() && net_id >= 0;
    if (const std::optional<int> room = body.pickup_room(item)) {
        if (*room <= 0) {
            if (body.has_hud() && now - _full_note >= FULL_NOTE_MS) {
                _full_note = now;
                body.pickup_notice(engine::strf(TEXT_BAG_FULL, std::string(ItemCatalogue::name_of(item)).c_str()));
            }
            return;
        }
        // With room for 3 of 5, an offline drop gives 3 and leaves 2 lying; online the request
        // covers the whole stack.
        if (*room < count && !online) {
            body.give(item, *room);
            count -= *room;
            return;
        }
    }
    // Set before either path, so the request goes out once even if the body keeps touching.
    _picked = true;
    if (online) {
        // The server decides who was first: its answer removes the drop.
        visible = false;
        _host->net->ask_server("ask_drop_take",
                               {engine::NetValue(_host->planet_index()), engine::NetValue(net_id)});
        return;
    }
    body.give(item, count);
    body.pickup_grabbed();
    queue_free();
}

DropItem* DropItem::from_row(engine::Node& parent, const DropRow& row) {
    auto* d = parent.make_child<DropItem>();
    d->setup(row.item, row.count, row.texture_path);
    d->set_place(row.position);
    d->align_to_surface();
    // A negative stored age becomes 0. A stored 890 s leaves an ordinary item 10 s, already
    // blinking.
    d->_life = std::max(row.life, 0.0);
    return d;
}
