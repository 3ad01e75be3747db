/*
 * Runs the screen shown when the game ends. start() builds the controls and a camera of its own,
 * hides the other canvas layers, begins the tune on a worker and hooks up the input. From then on
 * _process() reads the timeline at _t for the grey, veil and texts, moves the camera, fades the
 * old music and opens the report panel when the timeline says so. The panel's button leads to
 * to_menu(), which shows the hidden layers again and frees the screen. The _started and _leaving
 * flags let each end of this happen once.
 */
#include "frontend/game_over.h"

#include <algorithm>
#include <cmath>

#include "audio/music.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/input/input.h"
#include "engine/pool/worker_pool.h"
#include "engine/render/camera_3d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/environment.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "frontend/game_over_text.h"
#include "frontend/menu.h"
#include "sky/sky_clock.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

// Darkens toward the edges as the grey comes in: the colour below times
// 1 - amt * 0.75 * smoothstep(0.25, 0.85, d) is black at that alpha over it.
constexpr const char* EDGES = R"(
uniform float amt = 0.0;
void fragment() {
    float d = length(UV - vec2(0.5));
    COLOR = vec4(0.0, 0.0, 0.0, amt * 0.75 * smoothstep(0.25, 0.85, d));
}
)";

constexpr double MUSIC_FADE = 2.5;
constexpr double MUSIC_SILENT_DB = -60.0;
constexpr double TEXT_FADE = 0.6;
// Counted from the panel's opening: it stays clear for 0.6 s while the texts fade, then is full at
// 1.6 s.
constexpr double PANEL_PAUSE = 0.6, PANEL_FADE = 1.0;

engine::Label* outlined(engine::Control* parent, std::string name, float size, glm::vec4 colour, float outline) {
    auto* l = parent->make_child<engine::Label>(std::move(name));
    l->font_size = size;
    l->color = colour;
    l->outline_px = outline;
    l->outline_color = {0, 0, 0, 1};
    l->h_align = engine::HAlign::CENTER;
    l->mouse_filter = engine::MouseFilter::IGNORE;
    return l;
}

// "[b]Итоги[/b] ..." drawn as a highlighted line; the markers go.
std::string strip_bold(std::string s, bool& bold) {
    bold = s.find("[b]") != std::string::npos;
    for (std::string_view tag : {"[b]", "[/b]"})
        for (size_t at = s.find(tag); at != std::string::npos; at = s.find(tag)) s.erase(at, tag.size());
    return s;
}

}  // namespace

GameOver::GameOver() : engine::UiCanvas("GameOver", LAYER) {}

GameOver::~GameOver() {
    // The tune's task owns its buffer; the pool's end waits for it.
    _tune_player.reset();
}

void GameOver::_enter_tree() { add_to_group(Menu::VIEWPORT_GROUP); }

void GameOver::_exit_tree() {
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    _connected_input = nullptr;
    _input_connection = 0;
}

// The steps below read links, so it has to be filled in before this call. A second call changes
// nothing, not even the reason.
void GameOver::start(const std::string& why, const std::string& cause, const engine::Json& hero_stats) {
    if (_started) return;
    _started = true;
    reason = why;
    last_cause = cause;
    stats = hero_stats.is_object() ? hero_stats : engine::Json::object();
    _build();
    _build_camera();
    _hide_layers();
    // The music fades out over 2.5 s, then stops.
    if (links.world) {
        if (auto* m = dynamic_cast<Music*>(links.world->find_child("Music"))) {
            _music_node = m;
            for (engine::AudioPlayer* p : {m->player(), m->rain_player()})
                if (p && p->playing()) _fading.push_back({p, p->volume_db()});
        }
    }
    _pool = std::make_unique<engine::WorkerPool>(1);
    _tune.start(*_pool);
    if (links.input) {
        _connected_input = links.input;
        _input_connection = links.input->event.connect(alive_token(), [this](const engine::InputEvent& e) {
            if (e.type != engine::InputEvent::Type::SYSTEM) gui_event(e);
        });
    }
    // Sets the opening values at once, so no frame shows the controls as they were built. It needs
    // the veil and texts from _build().
    _apply(GameOverTimeline::at(0.0));
}

void GameOver::_build() {
    _root = make_child<engine::Control>("Root");
    _root->set_full_rect();
    // Nothing below reacts to the pointer while the screen runs.
    _root->mouse_filter = engine::MouseFilter::STOP;
    _edges = _root->make_child<engine::ColorRect>("Edges", glm::vec4(1.0f));
    _edges->set_full_rect();
    _edges->mouse_filter = engine::MouseFilter::IGNORE;
    _edges_mat = std::make_shared<engine::ShaderMaterial>(std::make_shared<engine::Shader>(engine::ShaderMode::Canvas, EDGES));
    _edges->material = _edges_mat;
    _veil = _root->make_child<engine::ColorRect>("Veil", glm::vec4(0, 0, 0, 0));
    _veil->set_full_rect();
    _veil->mouse_filter = engine::MouseFilter::IGNORE;
    _title = outlined(_root, "Title", 64, {0.86f, 0.12f, 0.10f, 1.0f}, 12);
    _title->set_text("КОНЕЦ ИГРЫ");
    _title->v_align = engine::VAlign::CENTER;
    // Top and bottom share the anchor at 28 % of the height, so the offsets alone give the title a
    // 100-pixel band. On a height of 720 it spans about 152 to 252, and the reason begins where it
    // ends.
    _title->set_anchors(0.0f, 0.28f, 1.0f, 0.28f);
    _title->set_offsets(0, -50, 0, 50);
    _reason = outlined(_root, "Reason", 22, {0.96f, 0.96f, 0.94f, 1.0f}, 8);
    _reason->set_text(reason);
    _reason->autowrap = true;
    _reason->set_anchors(0.1f, 0.28f, 0.9f, 0.28f);
    _reason->set_offsets(0, 50, 0, 130);
}

void GameOver::_build_camera() {
    engine::Node* parent = links.camera_parent;
    if (!parent) return;
    auto* cam = parent->make_child<engine::Camera3D>("GameOverCam");
    glm::dvec3 start = links.focus;
    glm::dvec3 forward{0.0, 0.0, -1.0};
    if (links.camera) {
        const glm::mat4 g = links.camera->global_matrix();
        cam->fov_y_degrees = links.camera->fov_y_degrees;
        cam->far_m = links.camera->far_m;
        cam->near_m = links.camera->near_m;
        start = glm::dvec3(g[3]);
        // Column 2 of the matrix points backwards, hence the minus; normalising drops any scale.
        forward = -glm::dvec3(glm::normalize(glm::vec3(g[2])));
        // The hero's aim as well; the screen's camera sits under the scene, whose frame is the world's.
        cam->basis = glm::mat3(glm::normalize(glm::vec3(g[0])), glm::normalize(glm::vec3(g[1])),
                               glm::normalize(glm::vec3(g[2])));
    } else {
        // Without a camera the view starts 1.6 above the focus, with up taken as the direction
        // from the origin. A focus at the origin has no such direction and gets +Y.
        const double len = glm::length(links.focus);
        const glm::dvec3 up = len > 1e-9 ? links.focus / len : glm::dvec3(0, 1, 0);
        start = links.focus + up * 1.6;
    }
    _path = GameOverCamera::build(start, forward, links.focus);
    cam->set_global_position(glm::vec3(start));
    cam->make_current();
    _camera = cam;
}

// Walks the tree with its own stack and does not go below a canvas layer, so layers nested in
// another keep their state.
void GameOver::_hide_layers() {
    engine::SceneTree* t = tree();
    if (!t) return;
    std::vector<engine::Node*> stack{t->root()};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (n == this) continue;
        if (auto* layer = dynamic_cast<engine::CanvasLayer*>(n)) {
            // Only layers that were showing are noted, so to_menu() does not bring up one that was
            // hidden before.
            if (layer->visible) {
                layer->visible = false;
                _hidden.emplace_back(layer);
            }
            continue;
        }
        for (int i = 0; i < n->child_count(); ++i) stack.push_back(n->child(i));
    }
}

// One amount drives both effects: at 0.4 the edge shade stays at or below 0.4 * 0.75 = 0.3 alpha
// and the saturation drops to 0.6. Without a world or its environment only the edges change.
void GameOver::_set_grey(double amt) {
    if (_edges_mat) _edges_mat->set_param("amt", float(amt));
    if (!links.world) return;
    auto* env = dynamic_cast<engine::WorldEnvironment*>(links.world->find_child("Environment"));
    if (!env || !env->environment) return;
    env->environment->adjustments_enabled = true;
    env->environment->saturation = float(1.0 - amt);
}

void GameOver::_apply(const GameOverFrame& f) {
    _set_grey(f.grey);
    _veil->set_color({0, 0, 0, float(f.veil)});
    // Once the panel exists, the alpha of both texts belongs to the fade in _process(), which only
    // lowers it.
    if (!_panel) {
        _title->modulate.a = float(f.title);
        _reason->modulate.a = float(f.reason);
    }
}

bool GameOver::tune_playing() const { return _tune_player && _tune_player->playing(); }

void GameOver::_process(double delta_seconds) {
    engine::UiCanvas::_process(delta_seconds);
    if (!_started || _leaving) return;
    _t += delta_seconds;
    const GameOverFrame f = GameOverTimeline::at(_t);
    _apply(f);
    if (_camera) {
        const glm::dvec3 p = _path.position_at(_t);
        _camera->set_global_position(glm::vec3(p));
        // Looking straight down the up vector has no defined roll: the aim
        // stays as it was until the camera has moved off that line.
        const glm::dvec3 to_focus = _path.focus - p;
        const double dist = glm::length(to_focus);
        // The distance is tested first, so nothing is divided by a length near zero. 0.995 is the
        // cosine of about 5.7 degrees, measured from the up line in either direction.
        if (dist > 0.3 && std::abs(glm::dot(to_focus / dist, _path.up)) < 0.995)
            _camera->look_at(glm::vec3(_path.focus), glm::vec3(_path.up));
    }
    // Music fade, then stop.
    if (!_fading.empty() && _music_node.get()) {
        // The player pointers came from the Music node, so they are used only while its reference
        // still gives a node.
        _fade_t += delta_seconds;
        const double k = std::clamp(_fade_t / MUSIC_FADE, 0.0, 1.0);
        for (const Fading& m : _fading) {
            // Linear in decibels: from -10 dB, halfway through at 1.25 s, this gives -10 + (-50) *
            // 0.5 = -35 dB.
            m.player->set_volume_db(m.from_db + (MUSIC_SILENT_DB - m.from_db) * k);
            if (k >= 1.0) m.player->stop();
        }
        if (k >= 1.0) _fading.clear();
    }
    // Asked each frame until the worker is done, so the tune starts whenever it is ready. With no
    // audio device the stream is taken and dropped.
    if (std::optional<engine::PcmStreamPtr> song = _tune.take_if_done()) {
        if (links.audio && *song) {
            _tune_player = links.audio->create_player();
            _tune_player->set_stream(*song);
            _tune_player->set_volume_db(TUNE_DB);
            _tune_player->play();
        }
    }
    if (f.panel && !_panel) _show_panel();
    if (_panel) {
        _panel_t += delta_seconds;
        const double text = std::clamp(1.0 - _panel_t / TEXT_FADE, 0.0, 1.0);
        // The minimum keeps a text from getting brighter: a title at 0.4 when the panel opens
        // stays there until the fade falls below 0.4.
        _title->modulate.a = std::min(_title->modulate.a, float(text));
        _reason->modulate.a = std::min(_reason->modulate.a, float(text));
        _panel->modulate.a = float(std::clamp((_panel_t - PANEL_PAUSE) / PANEL_FADE, 0.0, 1.0));
    }
}

std::string GameOver::report() const {
    GameOverFacts facts;
    facts.reason = reason;
    facts.last_death_cause = last_cause;
    facts.world_name = links.world_name;
    facts.stats = stats;
    if (links.world) {
        if (const SkyClock* clock = SkyPart::clock_of(*links.world)) {
            facts.has_sky = true;
            facts.day_length = clock->day_length;
        }
    }
    return GameOverText::report(facts);
}

void GameOver::_show_panel() {
    if (links.free_pointer) links.free_pointer();
    const glm::vec2 screen = glm::vec2(viewport_size);
    // Measured once, at opening. A small screen keeps 12 pixels free on each side: 640 × 480 gives
    // 616 × 456.
    const float w = std::min(760.0f, screen.x - 24.0f), h = std::min(600.0f, screen.y - 24.0f);
    _panel = _root->make_child<engine::Panel>("Panel");
    _panel->style = {{0.06f, 0.05f, 0.06f, 0.96f}, {0.45f, 0.10f, 0.10f, 1.0f}, 2.0f};
    _panel->set_around({0.5f, 0.5f}, {-w / 2, -h / 2}, {w / 2, h / 2});
    _panel->modulate.a = 0.0f;
    auto* col = _panel->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->set_offsets(22, 16, -22, -16);
    col->separation = 10;
    auto* head = col->make_child<engine::Label>("Heading", "Конец игры");
    head->font_size = 34;
    head->color = {0.90f, 0.20f, 0.18f, 1.0f};
    head->h_align = engine::HAlign::CENTER;
    head->mouse_filter = engine::MouseFilter::IGNORE;
    auto* scroll = col->make_child<engine::ScrollContainer>("Report");
    // Takes the height that the heading and button leave, so a long report scrolls instead of
    // pushing the button out.
    scroll->v_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    auto* lines = scroll->make_child<engine::BoxContainer>("Lines", true);
    lines->separation = 4;
    lines->mouse_filter = engine::MouseFilter::PASS;
    const std::string text = report();
    size_t from = 0;
    // The <= gives an empty text one line and a text ending in a newline its last empty line. When
    // no newline is found, end is cut to the size, so from becomes size + 1 and the loop ends.
    while (from <= text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        bool bold = false;
        const std::string line = strip_bold(text.substr(from, end - from), bold);
        auto* l = lines->make_child<engine::Label>("Line", line.empty() ? std::string(" ") : line);
        l->font_size = bold ? 19 : 18;
        l->color = bold ? glm::vec4(1.0f, 0.86f, 0.62f, 1.0f) : glm::vec4(0.90f, 0.91f, 0.94f, 1.0f);
        l->autowrap = true;
        l->mouse_filter = engine::MouseFilter::PASS;
        from = end + 1;
    }
    _menu_btn = col->make_child<engine::Button>("ToMenu", "В главное меню");
    _menu_btn->min_size = {0, 58};
    _menu_btn->font_size = 22;
    _menu_btn->pressed.connect(alive_token(), [this] { to_menu(); });
}

void GameOver::to_menu() {
    if (_leaving) return;
    // Set before the rest, so a second press or a call back from links.to_menu returns at once,
    // and _process() no longer moves the timeline.
    _leaving = true;
    if (_tune_player) _tune_player->stop();
    for (const engine::NodeRef& r : _hidden)
        if (auto* layer = dynamic_cast<engine::CanvasLayer*>(r.get())) layer->visible = true;
    _hidden.clear();
    if (links.to_menu) links.to_menu();
    // The call can come from the pressed signal of a button below this node, so the node is queued
    // rather than deleted on the spot.
    queue_free();
}
