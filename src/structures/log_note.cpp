/*
 * Gives a tablet its picture and text and hands that text over when a body touches it. On entering
 * the tree the sprite gets a texture shared by all tablets; each frame then looks for a taker
 * within reach and passes it to touch, which delivers the text and removes the note. The text is
 * worked out at that moment from the note's public fields, so they can be set any time before.
 */
#include "structures/log_note.h"

#include <algorithm>
#include <filesystem>

#include <glm/common.hpp>

#include "engine/files/user_paths.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "structures/journal_texts.h"

namespace {

std::shared_ptr<engine::Texture> tablet_texture() {
    // Built on first use and kept for the run, so the file is looked for once. A file that is
    // absent or yields an empty image falls back to the painted tablet.
    static const std::shared_ptr<engine::Texture> tex = [] {
        const std::filesystem::path file = engine::resource_path(LogNote::TEXTURE_PATH);
        std::error_code ec;
        engine::Image img = std::filesystem::is_regular_file(file, ec) ? engine::Image::load_png(file) : engine::Image();
        if (img.empty()) img = LogNote::paint_tablet();
        engine::TextureOptions o;
        o.filter = engine::TextureFilter::Nearest;
        o.mipmaps = false;
        o.repeat = false;
        return std::make_shared<engine::Texture>(std::move(img), o);
    }();
    return tex;
}

}  // namespace

std::string LogNote::text() const {
    if (!custom_text.empty()) return custom_text;
    const JournalTexts& texts = JournalTexts::shared();
    if (crash_index >= 0) {
        const std::vector<std::string> crash = texts.section(JournalTexts::CRASH);
        // Indices past the end wrap around: with 5 texts, index 7 reads text 2. section never
        // returns an empty list, so the modulo has a divisor of at least 1.
        return crash[size_t(crash_index) % crash.size()];
    }
    const std::vector<std::string> logs = texts.section(JournalTexts::CAPSULE);
    // Index 0 joins the first three texts, or fewer if the section is shorter. Other indices pick
    // one text and are held to the list: 9 out of 6 texts reads the last.
    if (log_index == 0) {
        std::string out;
        for (size_t k = 0; k < std::min<size_t>(3, logs.size()); ++k) out += (k ? "\n\n" : "") + logs[k];
        return out;
    }
    return logs[size_t(std::clamp(log_index, 0, int(logs.size()) - 1))];
}

void LogNote::touch(PickupTaker& body) {
    if (_picked) return;
    // Set before anything is handed over, so a further touch adds no second journal entry.
    _picked = true;
    const std::string t = text();
    body.add_journal_text(t);
    if (body.has_hud()) body.pickup_notice(t);
    body.pickup_grabbed();
    queue_free();
}

void LogNote::_enter_tree() {
    Pickup::_enter_tree();
    const auto tex = tablet_texture();
    _sprite->texture = tex;
    _sprite->position = glm::vec3(0.0f, float(PICTURE_LIFT), 0.0f);
    // Scales any picture to the same height: the painted 16 rows give 0.42 / 16 = 0.02625 per
    // pixel, and 24 columns are then 0.63 wide.
    if (tex && tex->height() > 0) _sprite->pixel_size = float(PICTURE_HEIGHT / tex->height());
}

void LogNote::_process(double) {
    if (_picked) return;
    if (PickupTaker* body = _taker_touching(REACH)) touch(*body);
}

engine::Image LogNote::paint_tablet() {
    engine::Image img(24, 16, engine::ImageFormat::RGBA8);
    const glm::vec4 edge(0.09f, 0.1f, 0.12f, 1.0f), body(0.2f, 0.22f, 0.26f, 1.0f), lit(0.3f, 0.33f, 0.38f, 1.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            // Cuts a transparent 2 x 2 block from each corner, which rounds the outline.
            const bool corner = (x < 2 || x > 21) && (y < 2 || y > 13);
            if (corner) {
                img.set_pixel(x, y, glm::vec4(0.0f));
                continue;
            }
            glm::vec4 c = x < 2 || y < 2 ? lit : body;
            if (x == 0 || y == 0 || x == 23 || y == 15) c = edge;
            img.set_pixel(x, y, c);
        }
    for (int y = 3; y <= 12; ++y) {
        const float t = float(y - 3) / 10.0f;
        // The weight is 1 - t, so row 3 has the full bright colour and row 12, with t = 0.9, is
        // nearly the dark one.
        const glm::vec3 c = glm::mix(glm::vec3(0.16f, 0.55f, 0.52f), glm::vec3(0.34f, 0.86f, 0.78f), 1.0f - t);
        for (int x = 3; x <= 17; ++x) img.set_pixel(x, y, glm::vec4(c, 1.0f));
    }
    const int rows[4] = {4, 6, 8, 10}, lens[4] = {11, 8, 12, 6};
    // Text strokes start one pixel inside the screen and stop before its last column, 17.
    for (int k = 0; k < 4; ++k)
        for (int x = 4; x < std::min(4 + lens[k], 17); ++x) img.set_pixel(x, rows[k], glm::vec4(0.72f, 0.96f, 0.92f, 1.0f));
    img.set_pixel(20, 4, glm::vec4(0.3f, 0.95f, 0.4f, 1.0f));
    img.set_pixel(20, 5, glm::vec4(0.2f, 0.7f, 0.3f, 1.0f));
    for (int y = 8; y <= 11; ++y) {
        img.set_pixel(20, y, glm::vec4(0.42f, 0.45f, 0.5f, 1.0f));
        img.set_pixel(19, y, glm::vec4(0.34f, 0.36f, 0.4f, 1.0f));
    }
    return img;
}
