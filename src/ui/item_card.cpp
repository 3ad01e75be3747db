/*
 * Shows one item's card, either modal with buttons or at the side without input, and plays its
 * voice line if there is one. At most one card is current: open closes the previous card and adds
 * the new one under the HUD's parent. _ready builds the content once from the item tables and
 * defers the voice. From then on _process follows the HUD's viewport size and refits the panel,
 * and it closes a modal card whose panels have closed. Freeing is deferred, so a card being closed
 * is marked and current no longer returns it.
 */
#include "ui/item_card.h"

#include <cmath>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "items/items.h"
#include "ui/hud.h"
#include "ui/item_guide.h"

namespace {

const engine::PanelStyle CARD_STYLE{{0.06f, 0.07f, 0.1f, 0.96f}, {0.5f, 0.56f, 0.7f, 1.0f}, 2.0f};
constexpr float GAP = 10;
constexpr double VOICE_DB = 3.0;

engine::Label* text_label(engine::Control* parent, float size, float min_w, const std::string& text) {
    auto* l = parent->make_child<engine::Label>("Text");
    l->font_size = size;
    l->autowrap = true;
    l->min_size = {min_w, 0};
    l->set_text(text);
    return l;
}

// The side card takes no pointer input anywhere.
void ignore_pointer(engine::Node* n) {
    // Walks the children that exist at the time of the call, so it must run after the card is
    // fully built.
    if (auto* c = engine::as_control(n)) c->mouse_filter = engine::MouseFilter::IGNORE;
    for (int i = 0; i < n->child_count(); ++i) ignore_pointer(n->child(i));
}

}  // namespace

engine::NodeRef ItemCard::_cur;

ItemCard::ItemCard(HUD* h, ItemId it, bool side_card) : engine::UiCanvas("ItemCard", LAYER), hud(h), item(it), side(side_card) {}

// Covers a card destroyed without close_card, for example together with its parent; the sound must
// not outlive it.
ItemCard::~ItemCard() {
    if (_player) _player->stop();
}

// ---------------------------------------------------------------- the process-wide card

void ItemCard::open(HUD* hud, ItemId item, bool side) {
    if (!hud || item < 0) return;
    engine::Node* parent = hud->parent();
    if (!parent) return;
    close_card();
    auto* card = parent->make_child<ItemCard>(hud, item, side);
    card->viewport_size = hud->viewport_size;
    _cur = card;
}

void ItemCard::close_card() {
    ItemCard* card = current();
    _cur = engine::NodeRef();
    if (!card) return;
    // The node lives on until the deferred free. This flag keeps a voice call still waiting in the
    // queue from starting, and makes the card ignore input.
    card->_closing = true;
    if (card->_player) card->_player->stop();
    // Deferred because close_card is also called from the card's own Ok button and from its
    // _process, which must not lose their object while running.
    card->queue_free();
}

ItemCard* ItemCard::current() {
    auto* card = dynamic_cast<ItemCard*>(_cur.get());
    return card && !card->_closing ? card : nullptr;
}

ItemId ItemCard::shown_item() {
    const ItemCard* card = current();
    return card ? card->item : -1;
}

// ---------------------------------------------------------------- the rules it shows

const Recipe* ItemCard::recipe_of(ItemId item) {
    // Null means no recipe makes the item; _build then says that it is found in the world.
    for (const Recipe& r : Items::recipes())
        if (r.out == item) return &r;  // a later row for the same item never shows
    return nullptr;
}

// A station code that matches none of these, whatever it is, gets the last wording.
std::string ItemCard::where_of(const Recipe& r) {
    const std::string_view code = Items::station_code(r.station);
    if (code == "table") return "на верстаке";
    if (code == "furnace") return "в печи";
    if (code == "stove") return "в духовке плиты";
    if (code == "cutter") return "на резательном станке";
    return "в окне верстака";
}

// An empty result means the card has no food line; active charcoal gets none even if it counts as
// food. A raw chance of 0.25 adds "25%", and a chance of zero leaves that part out.
std::string ItemCard::food_line(ItemId item) {
    if (!Items::is_food(item) || item == Items::ACTIVE_CHARCOAL) return {};
    const double value = Items::food_value(item);
    std::string line = engine::strf("Сытость: %.1f из 20 (≈%d ккал)", value,
                                    int(std::lround(value * Items::KCAL_PER_POINT)));
    if (const double chance = Items::raw_chance(item); chance > 0.0)
        line += engine::strf(" · сырым отравиться: %d%%", int(std::lround(chance * 100.0)));
    return line;
}

std::string ItemCard::voice_path(ItemId item) { return std::string(VOICE_DIR) + ItemGuide::key_of(item) + ".ogg"; }

// ---------------------------------------------------------------- building

void ItemCard::_ready() {
    _build();
    // The voice starts right after the card is built, on both kinds of card.
    if (_voice && tree()) tree()->call_deferred(this, [this] { _play_voice(); });
}

void ItemCard::_build() {
    _panel = make_child<engine::Panel>("Card");
    _panel->style = CARD_STYLE;
    auto* col = _panel->make_child<engine::BoxContainer>("Column", true);
    col->separation = GAP;
    col->set_full_rect();
    col->set_offsets(16, 14, -16, -14);

    // 1. Head: the picture and the name.
    auto* head = col->make_child<engine::BoxContainer>("Head", false);
    head->separation = 12;
    engine::Panel* pic = hud->make_cell(head, 88);
    pic->set_name("Picture");
    pic->v_flags = engine::SIZE_SHRINK_CENTER;  // square beside a name of two lines
    hud->fill_cell(pic, item, 1);
    text_label(head, 28, side ? 300 : 380, std::string(Items::name_of(item)))->set_name("Name");

    // 2. Guide text.
    if (const std::string_view guide = ItemGuide::text(item); !guide.empty())
        text_label(col, 20, side ? 400 : 500, std::string(guide))->set_name("Guide");

    // 3. Food line.
    if (const std::string food = food_line(item); !food.empty()) text_label(col, 17, 0, food)->set_name("Food");

    // 4. Recipe.
    if (const Recipe* r = recipe_of(item)) {
        auto* row = col->make_child<engine::BoxContainer>("Recipe", false);
        row->separation = 6;
        for (const ItemCount& in : r->inputs()) hud->fill_cell(hud->make_cell(row, 48), in.item, in.count);
        // Fuel is drawn as one more ingredient: two inputs with fuel 3 give three cells before the
        // arrow, the last being charcoal with a count of 3.
        if (r->fuel > 0) hud->fill_cell(hud->make_cell(row, 48), Items::CHARCOAL, r->fuel);
        auto* arrow = row->make_child<engine::Label>("Arrow");
        arrow->font_size = 30;
        arrow->set_text("→");
        hud->fill_cell(hud->make_cell(row, 48), item, r->count);
        text_label(col, 17, 0, "Где: " + where_of(*r))->set_name("Where");
    } else {
        text_label(col, 16, 0, "Это не делают, а находят или добывают в мире.")->set_name("Found");
    }

    // 5-6. The voice line, and the buttons of the modal card.
    _voice = engine::AudioDecoder::load_file(engine::resource_path(voice_path(item)));
    // The side card takes no pointer input, so buttons would be useless on it; its voice is still
    // loaded above and played from _ready.
    if (!side) {
        auto* buttons = col->make_child<engine::BoxContainer>("Buttons", false);
        buttons->separation = 8;
        // Takes up the free width and so pushes the buttons to the right end of the row.
        auto* spacer = buttons->make_child<engine::Control>("Spacer");
        spacer->mouse_filter = engine::MouseFilter::IGNORE;
        spacer->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
        if (_voice) {
            _voice_btn = buttons->make_child<engine::Button>("Voice", "🔊");
            _voice_btn->min_size = {56, 48};
            _voice_btn->font_size = 24;
            _voice_btn->pressed.connect(alive_token(), [this] { _play_voice(); });
        }
        auto* ok = buttons->make_child<engine::Button>("Ok", "Понятно");
        ok->min_size = {160, 48};
        ok->font_size = 20;
        ok->pressed.connect(alive_token(), [] { close_card(); });
    }
    if (side) ignore_pointer(_panel);

    _column = col;
    _fit();
}

// The column's need decides the card's size; it grows downward (the side card
// leftward too) from its fixed top. Wrapped text knows its height only once it
// has its width, so the fit is repeated after each layout until it holds.
void ItemCard::_fit() {
    if (!_panel || !_column) return;
    const glm::vec2 need = _column->combined_min_size();
    // 32 and 28 are the column's margins added up, 16 + 16 and 14 + 14. A column needing 300 px of
    // height gives a panel of 328; one needing 80 would give 108 and is raised to 120.
    const float w = std::max(side ? SIDE_W : MODAL_W, need.x + 32), h = std::max(need.y + 28, 120.0f);
    // Half a pixel of tolerance ends the repeated fitting once the size has settled.
    if (std::abs(_panel->size().x - w) < 0.5f && std::abs(_panel->size().y - h) < 0.5f) return;
    // The right edge stays 16 px from the screen's edge and the top 150 px above the middle, so
    // extra width goes left and extra height goes down.
    if (side) _panel->set_around({1.0f, 0.5f}, {-16 - w, -150}, {-16, -150 + h});
    else _panel->set_around({0.5f, 0.5f}, {-w / 2, -170}, {w / 2, -170 + h});
}

// The player is created on first use and kept, and its stream is set only then, since _voice does
// not change after the build. Later presses play from the start again. Without a voice or an audio
// device nothing happens.
void ItemCard::_play_voice() {
    if (!_voice || _closing) return;
    if (!_player && hud && hud->audio) {
        _player = hud->audio->create_player();
        _player->set_volume_db(VOICE_DB);
        _player->set_stream(_voice);
    }
    if (_player) _player->play(0.0);
}

bool ItemCard::voice_playing() const { return _player && _player->playing(); }

// Returning false reports the event as not handled by this card; only a modal card that is not
// closing passes it to the controls.
bool ItemCard::card_event(const engine::InputEvent& e) {
    if (side || _closing) return false;
    return gui_event(e);
}

void ItemCard::_process(double delta) {
    if (hud) viewport_size = hud->viewport_size;
    // A modal card lives only while a panel it was opened from is open.
    if (!side && !_closing && hud && !hud->personal_open && !hud->crafting_open) {
        // Either open panel is enough to keep a modal card. A side card is not tied to them and
        // stays until it is closed or replaced.
        close_card();
        return;
    }
    engine::UiCanvas::_process(delta);
    _fit();
}
