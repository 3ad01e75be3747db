#include "bot/bot_command.h"

#include <algorithm>

#include "bot/json_fields.h"

bool BotCommand::is_kind(std::string_view kind) {
    return std::find(KINDS.begin(), KINDS.end(), kind) != KINDS.end();
}

bool BotCommand::is_item(std::string_view item) {
    return item == FOOD || std::find(ITEMS.begin(), ITEMS.end(), item) != ITEMS.end();
}

engine::Json BotCommand::to_json() const {
    engine::Json j = {{"kind", kind}, {"item", item}, {"count", count}, {"target", target}};
    j["to"] = engine::Json::array();
    for (const auto& name : to) j["to"].push_back(name);
    return j;
}

std::optional<BotCommand> BotCommand::from_json(const engine::Json& j, std::string* error) {
    std::string why;
    BotCommand c;
    const bool ok = j.is_object() && json_fields::text(j, "kind", c.kind, why) &&
                    json_fields::text(j, "item", c.item, why) && json_fields::integer(j, "count", c.count, why) &&
                    json_fields::text(j, "target", c.target, why) && json_fields::text_list(j, "to", c.to, why);
    if (ok && !is_kind(c.kind)) why = "unknown \"kind\"";
    if (ok && why.empty() && !c.item.empty() && !is_item(c.item)) c.item.clear();  // an unknown item names none
    if (!j.is_object()) why = "a command is an object";
    if (!why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    c.count = std::max(c.count, 0);
    return c;
}
