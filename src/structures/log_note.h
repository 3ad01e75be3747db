#pragma once
// A small data tablet lying on the ground. Walked into, its text goes into
// the hero's journal (once), shows as a notice, and the tablet is gone.
// Notes are local to each game: whoever builds a site places its notes again.
#include <string>

#include "engine/render/image.h"
#include "items/pickup.h"

class PickupTaker;

class LogNote final : public Pickup {
public:
    static constexpr double REACH = 0.7;
    static constexpr double PICTURE_HEIGHT = 0.42;
    static constexpr double PICTURE_LIFT = 0.22;
    static constexpr const char* TEXTURE_PATH = "sprayts/tablet.png";

    LogNote() : Pickup("LogNote") {}
    std::string_view name_kind() const override { return "LogNote"; }

    int log_index = 0;
    int crash_index = -1;
    std::string custom_text;

    // The custom text, else the crash note, else the capsule note(s).
    std::string text() const;
    // A body reached it: the journal, the notice, the feedback, once.
    void touch(PickupTaker& body);

    // The tablet drawn when the picture file is missing (24 x 16).
    static engine::Image paint_tablet();

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override;
};
