#include "bot/bot_command.h"

#include <algorithm>
#include <cmath>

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

namespace {

// "count" as a said number: any finite number is taken, clamped to
// 0..MAX_COUNT and cut to a whole one, so 1e12 asks for 999 and -5 for none;
// text or a list is a wrong field.
bool said_count(const engine::Json& j, int& out, std::string& why) {
    const auto it = j.find("count");
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number()) {
        why = "\"count\" must be a number";
        return false;
    }
    const double v = it->get<double>();
    out = std::isfinite(v) ? int(std::clamp(std::floor(v), 0.0, double(BotCommand::MAX_COUNT))) : 0;
    return true;
}

}  // namespace

std::optional<BotCommand> BotCommand::from_json(const engine::Json& j, std::string* error) {
    std::string why;
    BotCommand c;
    const bool ok = j.is_object() && json_fields::text(j, "kind", c.kind, why) &&
                    json_fields::text(j, "item", c.item, why) && said_count(j, c.count, why) &&
                    json_fields::text(j, "target", c.target, why) && json_fields::text_list(j, "to", c.to, why);
    if (ok && !is_kind(c.kind)) why = "unknown \"kind\"";
    if (ok && why.empty() && !c.item.empty() && !is_item(c.item)) c.item.clear();  // an unknown item names none
    if (!j.is_object()) why = "a command is an object";
    if (!why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    return c;
}
