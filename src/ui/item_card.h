#pragma once
// The item card: one item's picture and name, its guide text, food value,
// first recipe and where it is made, and its voice line. The modal card
// opens from the "?" of the personal and crafting panels, sits in the middle
// with "Понятно" and closes itself once neither panel is open; the side card
// (the tutorial's) hangs at the right edge and lets every touch pass.
//
// A card is an overlay layer of its own, made beside the HUD for one item and
// freed when closed; at most one exists in the whole process.
#include <memory>
#include <string>

#include "engine/scene/node_ref.h"
#include "engine/ui/ui_canvas.h"
#include "world/item_ids.h"

class HUD;
struct Recipe;

namespace engine {
class AudioPlayer;
class Button;
class Control;
class Panel;
class PcmStream;
}  // namespace engine

class ItemCard final : public engine::UiCanvas {
public:
    static constexpr int LAYER = 6;
    static constexpr const char* VOICE_DIR = "sounds/tutorial/";
    static constexpr float MODAL_W = 540, SIDE_W = 454;

    ItemCard(HUD* hud, ItemId item, bool side);
    ~ItemCard() override;

    // Shows the card of an item; nothing without a HUD or for an item below 0.
    static void open(HUD* hud, ItemId item, bool side = false);
    // Frees the open card at the end of the frame; nothing when none is open.
    static void close_card();
    // The item of the open card, -1 for none.
    static ItemId shown_item();
    static ItemCard* current();

    HUD* hud = nullptr;
    ItemId item = -1;
    bool side = false;  // the tutorial's card: no buttons, no pointer

    // The place a recipe's station names, as the card says it.
    static std::string where_of(const Recipe& r);
    // The first recipe that makes the item, nullptr for none.
    static const Recipe* recipe_of(ItemId item);
    // The food line, "" for an item that is no food (or activated charcoal).
    static std::string food_line(ItemId item);
    // The voice file, relative to the resource folder.
    static std::string voice_path(ItemId item);

    engine::Panel* panel() const { return _panel; }
    engine::Button* voice_button() const { return _voice_btn; }
    bool voice_playing() const;
    // Routes an event to a modal card; true when the card used it.
    bool card_event(const engine::InputEvent& e);

protected:
    void _ready() override;
    void _process(double delta_seconds) override;

private:
    void _build();
    void _play_voice();
    void _fit();

    engine::Panel* _panel = nullptr;
    engine::Control* _column = nullptr;
    engine::Button* _voice_btn = nullptr;
    std::shared_ptr<engine::PcmStream> _voice;
    std::unique_ptr<engine::AudioPlayer> _player;
    bool _closing = false;

    static engine::NodeRef _cur;
};
