#pragma once
// WriteRequest: what a bot sends the talk service to get a text written for
// its pager or the forum. The fields used depend on the kind:
//   "mail"        speaker, thread (last lines of the mail thread)
//   "cmd_mail"    speaker, need (the request's phrase), thread (how it was decided)
//   "ask"         speaker (the addressee), need (items wanted)
//   "diary"       events
//   "forum_reply" title, thread (last posts)
//   "forum_topic" nothing more
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/json_file.h"

struct WriteRequest {
    static constexpr std::array<std::string_view, 6> KINDS = {"mail",  "cmd_mail",    "ask",
                                                              "diary", "forum_reply", "forum_topic"};

    std::string bot;
    std::string context;
    std::string kind;
    int skin = -1;  // the bot's SkinCode; -1 when not said
    std::string speaker;
    std::string thread;
    std::string need;
    std::string events;
    std::string title;

    bool female() const { return skin >= 0 && skin % 2 == 1; }

    engine::Json to_json() const;
    static std::optional<WriteRequest> from_json(const engine::Json& j, std::string* error = nullptr);
};
