/*
 * Turns a talk request into JSON and back, with plain words taking precedence over an event in
 * both directions. Writing puts out just the fields that belong to the chosen kind. Reading first
 * checks the field types, then decides the kind, and last tests the event and decision against the
 * lists of known words.
 */
#include "bot/talk_request.h"

#include <algorithm>

#include "bot/json_fields.h"

engine::Json TalkRequest::to_json() const {
    engine::Json j = {{"bot", bot}, {"context", context}, {"speaker", speaker}};
    // A negative skin means unknown and is left out of the object.
    if (skin >= 0) j["skin"] = skin;
    if (text) {
        j["text"] = *text;
        j["engaged"] = engaged;
        return j;
    }
    j["event"] = event;
    if (event == "cmd") {
        j["cmd"] = cmd;
        j["what"] = what;
        j["decision"] = decision;
        j["why"] = why;
        j["price"] = price;
    }
    return j;
}

std::optional<TalkRequest> TalkRequest::from_json(const engine::Json& j, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<TalkRequest> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("a talk request is an object");
    TalkRequest r;
    std::string why;
    std::string said;
    // The chain stops at the first field that fails, so why holds that field's reason. It is
    // separate from r.why, which is part of the request.
    const bool ok = json_fields::text(j, "bot", r.bot, why) && json_fields::text(j, "context", r.context, why) &&
                    json_fields::text(j, "speaker", r.speaker, why) && json_fields::integer(j, "skin", r.skin, why) &&
                    json_fields::text(j, "text", said, why) && json_fields::boolean(j, "engaged", r.engaged, why) &&
                    json_fields::text(j, "event", r.event, why) && json_fields::text(j, "cmd", r.cmd, why) &&
                    json_fields::text(j, "what", r.what, why) && json_fields::text(j, "decision", r.decision, why) &&
                    json_fields::text(j, "why", r.why, why) && json_fields::text(j, "price", r.price, why);
    if (!ok) return fail(why);
    // Looks for the key itself, since an empty said can't tell a missing text from an empty one;
    // an empty text still counts as words heard.
    const auto text_it = j.find("text");
    if (text_it != j.end() && text_it->is_string()) {
        r.text = said;
        // An event sent along with text is dropped, even an unknown one.
        r.event.clear();
        return r;
    }
    if (std::find(EVENTS.begin(), EVENTS.end(), r.event) == EVENTS.end())
        return fail("a talk request holds \"text\" or an \"event\" of cmd, hit, pod, greet");
    // For hit, pod and greet the decision is not checked and is kept as it came.
    if (r.event == "cmd" && std::find(DECISIONS.begin(), DECISIONS.end(), r.decision) == DECISIONS.end())
        return fail("\"decision\" must be yes, no, later, pay or done");
    return r;
}
