/*
 * Dresses the training ground one zone at a time: build_zone records named points and creates the
 * objects that zone calls for, and clear_zone takes them away again. Spawned objects live in the
 * World, while _nodes holds references to them for the clean-up. Each frame update_markers moves
 * the stars and the arrow from the course's clock, and update_hall looks after the stand icons,
 * the item cards and the finish. The ship, the arrow, the hall icons and the fireworks are not in
 * _nodes, so they outlast a zone change, though the arrow is hidden by it.
 */
#include "tutorial/tutorial_dressing.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite_3d.h"
#include "world/item_ids.h"
#include "items/items_part.h"
#include "items/natural_pickups.h"
#include "items/pickup_pictures.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/bio_pod.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "tutorial/iskra.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_hero.h"
#include "tutorial/tutorial_overlay.h"
#include "tutorial/tutorial_zone_objects.h"
#include "ui/item_card.h"
#include "world/world.h"

// The position in this list is the stand number passed to hall_point, so reordering it moves the
// icons and their cards together.
const std::array<int, 14> TutorialDressing::HALL_ITEMS{
    ItemIds::SHARP_STONE, ItemIds::AXE_IRON, ItemIds::SHOVEL_IRON, ItemIds::HOE,   Vox::TABLE,
    Vox::FURNACE,         ItemIds::CHEST,    ItemIds::DOOR,        ItemIds::BED,   ItemIds::LADDER,
    ItemIds::APPLE,       ItemIds::POTATO,   ItemIds::COPPER_WIRE, ItemIds::SOLAR_PANEL,
};

namespace {

std::shared_ptr<engine::StandardMaterial> glow_material(const glm::vec3& colour, float energy, bool unshaded = false) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(colour, 1.0f);
    m->emission = colour;
    m->emission_energy = energy;
    m->state.unshaded = unshaded;
    return m;
}

// The new mesh is a child of the parent, so it goes when the parent is freed, and the offset is
// measured along the parent's own axes.
engine::MeshInstance3D* add_mesh(engine::Node& parent, const char* name, engine::SurfaceArrays arrays,
                                 std::shared_ptr<engine::Material> mat, const glm::vec3& at) {
    auto* m = parent.make_child<engine::MeshInstance3D>(name);
    m->mesh = engine::PrimitiveMeshes::make(std::move(arrays), std::move(mat));
    m->position = at;
    m->cast_shadow = false;
    return m;
}

// A five-pointed prism: ten rim points, front and back faces and the side.
engine::SurfaceArrays star_prism(float outer, float inner, float thick) {
    engine::SurfaceArrays a;
    const float h = thick * 0.5f;
    // Even k are outer tips and odd k inner notches, 36 degrees apart from the top: k = 0 lies at
    // 90 degrees on the outer radius, k = 1 at 126 on the inner. The modulo lets k = 10 close the
    // ring at k = 0.
    auto rim = [&](int k) {
        const float ang = glm::radians(90.0f + 36.0f * float(k % 10));
        const float r = k % 2 == 0 ? outer : inner;
        return glm::vec2(std::cos(ang) * r, std::sin(ang) * r);
    };
    auto tri = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r) {
        // One normal for the whole triangle, with its direction set by the corner order. Corners
        // are not shared between triangles, which keeps the edges of the prism sharp.
        const glm::vec3 n = glm::normalize(glm::cross(q - p, r - p));
        for (const glm::vec3& v : {p, q, r}) {
            a.vertices.push_back(v);
            a.normals.push_back(n);
            a.uvs.emplace_back(0.0f);
        }
    };
    // Each turn builds one tenth of the star: a front and a back triangle from the centre, then
    // two for the side wall between neighbouring rim points.
    for (int k = 0; k < 10; ++k) {
        const glm::vec2 p = rim(k), q = rim(k + 1);
        const glm::vec3 af(p, h), bf(q, h), ab(p, -h), bb(q, -h);
        tri({0, 0, h}, bf, af);
        tri({0, 0, -h}, ab, bb);
        tri(af, bf, bb);
        tri(af, bb, ab);
    }
    return a;
}

// Upright at a point: y along the up, forward world +z flattened onto the
// ground (world +x where the up is near the z axis).
glm::dmat3 upright_basis(const glm::dvec3& at) {
    const glm::dvec3 up = glm::normalize(at);
    // Flattening an axis almost parallel to the up would leave next to nothing to normalize, so
    // another axis takes over from 0.9.
    glm::dvec3 f = std::abs(up.z) >= 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 0, 1);
    f = glm::normalize(f - up * glm::dot(f, up));
    return glm::dmat3(glm::cross(up, f), up, -f);
}

}  // namespace

// ---------------------------------------------------------------- building a zone

glm::dvec3 TutorialDressing::zp(double f, double s, double lift) const {
    return _c.base().zone_point(_c.zone, f, s, lift);
}

// Probes the block 2 m below the point, towards the planet's centre; air there, or no world at
// all, means not ready.
bool TutorialDressing::_ground_ready(const glm::dvec3& p) const {
    const World* w = _c.world;
    if (!w) return false;
    return w->get_block_at(p - glm::normalize(p) * 2.0) != Vox::AIR;
}

// Returns false before anything is changed, so a retry starts clean. Only the points are emptied
// here, not _nodes, so clear_zone has to run before a zone is built again or its objects would be
// doubled.
bool TutorialDressing::build_zone() {
    TutorialHero* h = _c.hero();
    if (!h || !_ground_ready(h->position())) return false;
    points.clear();
    points["start"] = _c.zone_start(_c.zone);
    const TutorialBase& b = _c.base();
    const int z = _c.zone;
    const TutorialZoneObjects objs(*_c.world, b, z);
    // Whole columns for props that sit in a block cell; zp takes fractions and gives a position in
    // space.
    auto col = [z](int f, int s) { return TutorialBase::zone_col(z, f, s); };
    switch (z) {
    case 0:
        points["flag1"] = zp(-4, 0);
        points["flag2"] = zp(2, 5);
        points["flag3"] = zp(6, -6);
        _add_flag(points["flag1"], {0.95f, 0.2f, 0.2f});
        _add_flag(points["flag2"], {1.0f, 0.85f, 0.15f});
        _add_flag(points["flag3"], {0.25f, 0.5f, 1.0f});
        break;
    case 1:
        points["step1"] = zp(-5, 3.5, 1);
        points["step2"] = zp(-3, 3.5, 2);
        points["step3"] = zp(2, 3.5, 2);
        points["top"] = zp(2.5, -3.5, 4);
        // Four ladders stacked in layers 1 to 4 of one column, each leaning on the block beside it
        // in the same layer.
        for (int a = 1; a <= 4; ++a) _spawn_prop(ItemIds::LADDER, col(2, -2), a, col(2, -3));
        _add_star(points["top"]);
        break;
    case 2:
        points["dirt"] = zp(-3, 4, 1);
        points["ledge"] = zp(1, -4.5, 2);
        _add_flag(points["ledge"], {0.3f, 0.85f, 0.3f});
        break;
    case 3:
        points["tree"] = zp(4, -3);
        // A table already standing in the cell gives its point straight away; otherwise the name
        // stays unset here and the PLACED test can fill it. The furnace and the lamp are looked up
        // the same way.
        if (const PlacedProp* t = objs.prop(Vox::TABLE)) points["table"] = t->position;
        break;
    case 4:
        points["apples"] = zp(2, -3);
        points["bed"] = zp(-2.5, 3.5, 1);
        _add_apple(zp(2, -3));
        _add_apple(zp(3, -2.5));
        _add_apple(zp(1.5, -4.5));
        break;
    case 5:
        points["ore"] = zp(3, 1.8);
        if (const PlacedProp* f = objs.prop(Vox::FURNACE)) points["furnace"] = f->position;
        break;
    case 6:
        points["station"] = zp(1, 2);
        points["post"] = zp(1, -2);
        if (const PlacedProp* l = objs.prop(ItemIds::ELECTRIC_LAMP)) points["lamp"] = l->position;
        _spawn_prop(ItemIds::CONTROLLER, col(1, 3), 1, col(1, 4));
        _spawn_prop(ItemIds::WIND_TURBINE, col(0, 3), 1, col(0, 4));
        _spawn_prop(ItemIds::WIND_TURBINE, col(2, 3), 1, col(2, 4));
        break;
    case 7: {
        points["house"] = zp(3, 5);
        points["door"] = zp(3, 3);
        points["bed"] = zp(3, 6);
        // The door starts open, so the lesson can ask for it to be closed.
        if (PlacedProp* door = _spawn_prop(ItemIds::DOOR, col(3, 3), 1, col(3, 4))) door->set_door(true, false);
        _spawn_prop(ItemIds::BED, col(3, 6), 1, col(3, 7));
        break;
    }
    case 8:
        points["pod"] = zp(3.5, 1.8);
        _spawn_pod(3, 3);
        break;
    case 9: {
        // An existing ship is reused, so building the zone again does not add a second one. After
        // make_ship the cell is searched afresh, and the "ship" point is set only if a ship is
        // really found.
        const auto* ship = objs.ship();
        if (!ship) {
            h->make_ship(zp(2, 3.5));
            ship = TutorialZoneObjects(*_c.world, b, z).ship();
        }
        if (ship) points["ship"] = ship->pos();
        break;
    }
    default: break;
    }
    return true;
}

// References whose node is gone, or already queued for deletion, are skipped, so an object that
// vanished during the lesson does no harm. The zero vector at the end hides the arrow, which would
// otherwise keep pointing into the old zone.
void TutorialDressing::clear_zone() {
    for (engine::NodeRef& r : _nodes)
        if (engine::Node* n = r.get(); n && !n->is_queued_for_deletion()) n->queue_free();
    _nodes.clear();
    _stars.clear();
    points.clear();
    show_arrow(glm::dvec3(0.0));
}

// Counts references that still resolve. A collected star is only made invisible, so it stays in
// the count.
int TutorialDressing::zone_node_count() const {
    int n = 0;
    for (const engine::NodeRef& r : _nodes) n += r.get() != nullptr;
    return n;
}

// Both columns are local to the training ground and are shifted by C to become face columns; a is
// the layer above the base, shared by the prop and its support. The World owns the result, and the
// caller only borrows the pointer.
PlacedProp* TutorialDressing::_spawn_prop(int item, glm::ivec2 col, int a, glm::ivec2 wall) {
    World* w = _c.world;
    const int layer = _c.base().layer() + a;
    const BlockCell cell{TutorialBase::FACE, TutorialBase::C + col.x, TutorialBase::C + col.y, layer};
    const BlockCell support{TutorialBase::FACE, TutorialBase::C + wall.x, TutorialBase::C + wall.y, layer};
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    const glm::dvec3 up = glm::normalize(centre);
    const bool low = item == ItemIds::DOOR || item == ItemIds::BED || item == Vox::TABLE || item == Vox::FURNACE;
    auto* prop = w->make_child<PlacedProp>();
    prop->position = centre - up * (low ? 0.5 : 0.45);
    prop->setup(item);
    prop->set_cell(cell);
    prop->support = support;
    // Must come before the basis is read below: the turn chooses among the axes this call leaves
    // behind.
    prop->align_to_surface();
    // Turned toward the support: of east, west, south, north the axis
    // nearest the way to it wins; the prop's -z then faces the support.
    glm::dvec3 want = Geom::block_center(support.face, support.i, support.j, support.y) - centre;
    const glm::dvec3 pu = prop->basis[1];
    // Only the direction along the ground matters, so the part along the prop's up is dropped.
    want -= pu * glm::dot(want, pu);
    const glm::dvec3 axes[4] = {prop->basis[0], -prop->basis[0], prop->basis[2], -prop->basis[2]};
    glm::dvec3 win = axes[0];
    double best = glm::dot(axes[0], want);
    // The largest dot product wins: with 0.1, -0.1, 0.9 and -0.9 the third axis is taken. The
    // strict comparison keeps the earlier axis on a tie.
    for (int k = 1; k < 4; ++k)
        if (const double d = glm::dot(axes[k], want); d > best) {
            best = d;
            win = axes[k];
        }
    prop->set_transform(prop->position, glm::dmat3(glm::cross(win, pu), pu, -win));
    // These two move half a metre towards the support, from the middle of their cell to its side.
    if (item == ItemIds::LADDER || item == ItemIds::DOOR) prop->set_transform(prop->position + win * 0.5, prop->basis);
    _nodes.emplace_back(prop);
    return prop;
}

// The pod covers two neighbouring columns and sits midway between them: f = 3 uses columns 3 and
// 4, so its centre is at 3.5 forward.
void TutorialDressing::_spawn_pod(int f, int s) {
    World* w = _c.world;
    const int layer = _c.base().layer() + 1;
    const glm::ivec2 ca = TutorialBase::zone_col(_c.zone, f, s), cb = TutorialBase::zone_col(_c.zone, f + 1, s);
    const glm::dvec3 a = Geom::block_center(TutorialBase::FACE, TutorialBase::C + ca.x, TutorialBase::C + ca.y, layer);
    const glm::dvec3 b = Geom::block_center(TutorialBase::FACE, TutorialBase::C + cb.x, TutorialBase::C + cb.y, layer);
    glm::dvec3 at = (a + b) * 0.5;
    const glm::dvec3 up = glm::normalize(at);
    at -= up * 0.45;
    // Set up before it joins the World: a pod that enters fresh and empty
    // would get the free rations of a new game's pod.
    auto made = std::make_unique<Pod>();
    made->set_name("Pod");
    made->world = w;
    made->fresh = false;
    made->position = glm::vec3(at);
    // The World takes ownership here, and the returned node is the Pod just handed over, which
    // makes the static cast valid.
    auto* pod = static_cast<Pod*>(w->add_child(std::move(made)));
    glm::dvec3 along = b - a;
    // Levels the pod's long direction against the up at its own centre before it is used for the
    // alignment.
    along -= up * glm::dot(along, up);
    pod->align_to_grid(glm::normalize(along), up);
    pod->open_lid();
    _nodes.emplace_back(pod);
}

// The node is not recorded here; the caller has to add it to _nodes, or clear_zone will miss it.
engine::Node3D* TutorialDressing::_upright(const char* name, const glm::dvec3& at) {
    auto* n = _c.world->make_child<engine::Node3D>(name);
    n->basis = glm::mat3(upright_basis(at));
    n->position = glm::vec3(at);
    return n;
}

// The node is the foot of the pole: a 2.6 m box centred at 1.3 starts at 0, and the ball caps it
// at 2.65. The cloth, 0.9 wide and centred at 0.48, begins at 0.03, just inside the pole's half
// width of 0.045.
void TutorialDressing::_add_flag(const glm::dvec3& at, const glm::vec3& colour) {
    engine::Node3D* n = _upright("Flag", at - glm::normalize(at) * 0.5);
    auto pole = std::make_shared<engine::StandardMaterial>();
    pole->albedo_color = glm::vec4(0.95f);
    add_mesh(*n, "Pole", engine::PrimitiveMeshes::box({0.09f, 2.6f, 0.09f}), pole, {0.0f, 1.3f, 0.0f});
    add_mesh(*n, "Cloth", engine::PrimitiveMeshes::box({0.9f, 0.55f, 0.05f}), glow_material(colour, 0.5f),
             {0.48f, 2.25f, 0.0f});
    add_mesh(*n, "Ball", engine::PrimitiveMeshes::sphere(0.09f, 0.18f, 12, 6), glow_material(colour, 2.0f),
             {0.0f, 2.65f, 0.0f});
    _nodes.emplace_back(n);
}

void TutorialDressing::_add_star(const glm::dvec3& at) {
    engine::Node3D* n = _upright("Star", at + glm::normalize(at) * 1.9);
    auto mat = glow_material({1.0f, 0.82f, 0.15f}, 1.6f);
    mat->emission = {1.0f, 0.75f, 0.1f};
    // Both sides of the triangles are drawn, so the star does not vanish from view as it turns.
    mat->state.cull = engine::CullMode::Disabled;
    add_mesh(*n, "Prism", star_prism(0.45f, 0.19f, 0.1f), mat, glm::vec3(0.0f));
    _nodes.emplace_back(n);
    // Stores the point on the ground, not the raised position of the node, because the collecting
    // test measures the hero's height from there.
    _stars.push_back({engine::NodeRef(n), at});
}

void TutorialDressing::_add_apple(const glm::dvec3& at) {
    auto* apple = _c.world->make_child<Apple>();
    apple->set_place(at + glm::normalize(at) * 0.22);
    apple->align_to_surface();
    _nodes.emplace_back(apple);
}

// ---------------------------------------------------------------- markers

void TutorialDressing::show_arrow(const glm::dvec3& at) {
    // Kept even when it is zero; update_markers reads it only while the arrow is visible, so the
    // zero vector is never normalized there.
    _arrow_at = at;
    if (at == glm::dvec3(0.0)) {
        if (_arrow) _arrow->visible = false;
        return;
    }
    // Made on first use and then kept for the whole course. Its position is not set here but by
    // the next update_markers.
    if (!_arrow) {
        _arrow = _c.world->make_child<engine::Node3D>("TutorialArrow");
        // Wide at the top, narrowing to a point 0.55 m below.
        add_mesh(*_arrow, "Cone", engine::PrimitiveMeshes::cylinder(0.3f, 0.0f, 0.55f, 16, 1),
                 glow_material({1.0f, 0.55f, 0.1f}, 1.5f), {0.0f, 0.275f, 0.0f});
    }
    _arrow->visible = true;
}

// Without a hero the result is the zero vector, the same value that means no point elsewhere.
glm::dvec3 TutorialDressing::side_point() const {
    const TutorialHero* h = _c.hero();
    if (!h) return glm::dvec3(0.0);
    const glm::dvec3 p = h->position();
    const glm::dvec3 up = glm::normalize(p);
    glm::dvec3 f = h->camera_forward();
    f -= up * glm::dot(f, up);
    // Looking straight up or down leaves no direction along the ground, so one at right angles to
    // the up is used instead.
    f = glm::length(f) > 1e-6 ? glm::normalize(f) : glm::normalize(glm::cross(up, glm::dvec3(1, 0, 0)));
    const glm::dvec3 right = glm::cross(f, up);
    return p + 4.0 * right - 1.0 * f - 0.5 * up;
}

void TutorialDressing::update_markers() {
    const TutorialHero* h = _c.hero();
    for (Star& s : _stars) {
        auto* n = dynamic_cast<engine::Node3D*>(s.node.get());
        // A collected star stays hidden until its zone is built again.
        if (!n || !n->visible) continue;
        const glm::vec3 up = glm::normalize(glm::vec3(s.at));
        // The angle comes from the clock rather than being added up frame by frame, so it does not
        // drift; 1.8 radians a second is a full turn in about 3.5 s.
        n->basis = glm::mat3(glm::mat3_cast(glm::angleAxis(1.8f * float(_c.clock()), up))) *
                   glm::mat3(upright_basis(s.at));
        if (!h) continue;
        glm::dvec3 d = h->position() - s.at;
        const glm::dvec3 u = glm::normalize(s.at);
        const double above = glm::dot(d, u);
        d -= u * above;
        // The hero must be above the point as well as within 1.2 m along the ground, so walking
        // past underneath does not collect the star.
        if (glm::length(d) < 1.2 && above > 0.55) n->visible = false;
    }
    if (_arrow && _arrow->visible) {
        const glm::dvec3 up = glm::normalize(_arrow_at);
        // The tip swings between 0.75 and 1.25 m above the point, once in about 2.1 s.
        _arrow->position = glm::vec3(_arrow_at + up * (1.0 + 0.25 * std::sin(3.0 * _c.clock())));
        _arrow->basis = glm::mat3(upright_basis(_arrow_at));
    }
}

// ---------------------------------------------------------------- hall and finish

void TutorialDressing::update_hall() {
    if (!_c.on_ground()) return;
    World& w = *_c.world;
    const TutorialBase& b = _c.base();
    if (!_hall_built) {
        // Set before the loop, so the icons are tried once; a stand whose picture is missing then
        // stays without one.
        _hall_built = true;
        ItemsPart* items = w.part<ItemsPart>();
        for (int k = 0; k < int(HALL_ITEMS.size()); ++k) {
            std::shared_ptr<engine::Texture> tex = items ? items->pictures().item_sprite(HALL_ITEMS[size_t(k)]) : nullptr;
            if (!tex || tex->height() <= 0) continue;
            auto* s = w.make_child<engine::Sprite3D>("HallIcon");
            s->texture = tex;
            // Scales pictures of different sizes to the same height of 0.7 m: 32 pixels give about
            // 0.022 m each. The height test above rules out a division by zero.
            s->pixel_size = 0.7f / float(tex->height());
            s->billboard = engine::BillboardMode::FixedY;
            s->filter = engine::TextureFilter::Nearest;
            s->position = glm::vec3(b.hall_point(k, 0.75));
        }
    }
    const TutorialHero* h = _c.hero();
    if (!h) return;
    const glm::dvec3 p = h->position();
    const int at = b.seq_at(p);
    if (at == TutorialBase::HALL && !_hall_said) {
        _hall_said = true;
        show_arrow(glm::dvec3(0.0));
        if (_c.iskra) _c.iskra->follow();
        _c.say("hall_intro");
    }
    // Checked every frame, so a hero who is already standing in the last cell gets the finish as
    // soon as graduation is recorded.
    if (at == TutorialBase::FINISH && _c.progress.graduated && !_finish_shown) {
        _finish_shown = true;
        _show_finish();
    }
    int near = -1;
    // The search stops at the first stand in reach, so where two overlap the lower number wins.
    // Outside the hall the result stays -1, which closes the card.
    if (at == TutorialBase::HALL)
        for (int k = 0; k < int(HALL_ITEMS.size()) && near < 0; ++k) {
            const glm::dvec3 s = b.hall_point(k, 0.0);
            const glm::dvec3 u = glm::normalize(s);
            glm::dvec3 d = p - s;
            d -= u * glm::dot(d, u);
            if (glm::length(d) < HALL_NEAR) near = HALL_ITEMS[size_t(k)];
        }
    // Acts only on a change, so a card opens once on arrival and is not reopened each frame while
    // the hero stands there.
    if (near == _hall_item) return;
    _hall_item = near;
    if (near >= 0) {
        // The card speaks the item's own line; the drone falls quiet.
        _c.stop_voice();
        ItemCard::open(_c.hud(), near, true);
    } else if (ItemCard::shown_item() >= 0) {
        // Reached only when no stand is near; going straight from one stand to the next opens the
        // new card without this step.
        ItemCard::close_card();
    }
}

void TutorialDressing::_show_finish() {
    _c.say("finish");
    if (_c.iskra) {
        _c.iskra->happy();
        _c.iskra->emote("stars", 6.0);
    }
    World& w = *_c.world;
    const glm::dvec3 m = _c.base().seq_point(TutorialBase::FINISH, 0.0, 0.0, 0.0);
    const glm::dvec3 up = glm::normalize(m);
    // Two directions at right angles along the ground, which span the circle of fireworks. This
    // needs an up that is not parallel to the y axis.
    const glm::dvec3 e = glm::normalize(glm::cross(up, glm::dvec3(0, 1, 0)));
    const glm::dvec3 n = glm::cross(up, e);
    static constexpr glm::vec3 COLOURS[5] = {
        {1.0f, 0.5f, 0.1f}, {0.3f, 0.8f, 1.0f}, {1.0f, 0.9f, 0.2f}, {0.5f, 1.0f, 0.4f}, {1.0f, 0.4f, 0.8f}};
    // Five bursts 72 degrees apart on a circle of 4 m radius; even k hang 5 m above the floor and
    // odd k 6 m.
    for (int k = 0; k < 5; ++k) {
        const double ang = glm::radians(72.0 * k);
        const glm::dvec3 at = m + up * (5.0 + (k % 2)) + (e * std::cos(ang) + n * std::sin(ang)) * 4.0;
        auto* fw = w.make_child<engine::CpuParticles3D>("Firework", 1000 + k);
        fw->position = glm::vec3(at);
        fw->amount = 60;
        fw->lifetime = 1.6;
        fw->explosiveness = 0.9f;
        fw->spread_degrees = 180.0f;
        fw->direction = glm::vec3(up);
        fw->initial_velocity_min = 3.0f;
        fw->initial_velocity_max = 6.0f;
        // Down is towards the planet's centre here, so the pull is built from the local up instead
        // of a fixed world axis.
        fw->gravity = glm::vec3(-up * 4.0);
        fw->scale_min = 0.08f;
        fw->scale_max = 0.16f;
        fw->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.5f, 1.0f, 6, 3),
                                                      glow_material(COLOURS[k], 2.5f, true));
        fw->visibility_aabb = {{-12, -12, -12}, {12, 12, 12}, true};
        ++_fireworks;
    }
    _c.ui().show_card();
    if (TutorialHero* h = _c.hero()) h->free_pointer();
}
