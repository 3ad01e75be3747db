#pragma once
// TalkRequest: what a bot sends the talk service to get a line to say aloud.
// Either a player's plain words ("text", with "engaged": the bot is the one
// being talked to), or an event: "cmd" (the answer to a request, or with
// decision "done" a report of finished work), "hit", "pod" or "greet".
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/json_file.h"

struct TalkRequest {
    static constexpr std::array<std::string_view, 4> EVENTS = {"cmd", "hit", "pod", "greet"};
    static constexpr std::array<std::string_view, 5> DECISIONS = {"yes", "no", "later", "pay", "done"};

    std::string bot;      // the bot's own nickname
    std::string context;  // the bot's situation, sentences joined by "; "
    std::string speaker;  // the player's nickname
    // The bot's SkinCode (0..11, odd = female); -1 when the bot did not say.
    int skin = -1;

    std::optional<std::string> text;  // plain words heard
    bool engaged = false;

    std::string event;     // "" with text, else one of EVENTS
    std::string cmd;       // "cmd": the request kind
    std::string what;      // "cmd": the request's phrase
    std::string decision;  // "cmd": one of DECISIONS
    std::string why;
    std::string price;

    bool female() const { return skin >= 0 && skin % 2 == 1; }

    engine::Json to_json() const;
    // nullopt (with the reason) for anything but an object of the right
    // field types that holds either "text" or a known "event".
    static std::optional<TalkRequest> from_json(const engine::Json& j, std::string* error = nullptr);
};
