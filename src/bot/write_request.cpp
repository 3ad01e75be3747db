/*
 * Turns a write request into JSON and back. Writing leaves out the optional fields that are not
 * set; reading checks the shape, then the fields, then the kind, and gives a whole request or
 * none.
 */
#include "bot/write_request.h"

#include <algorithm>

#include "bot/json_fields.h"

engine::Json WriteRequest::to_json() const {
    engine::Json j = {{"bot", bot}, {"context", context}, {"kind", kind}};
    // Skin 0 is a real value and is written; only a negative one is left out.
    if (skin >= 0) j["skin"] = skin;
    for (const auto& [key, value] : {std::pair{"speaker", &speaker}, std::pair{"thread", &thread},
                                     std::pair{"need", &need}, std::pair{"events", &events},
                                     std::pair{"title", &title}})
        if (!value->empty()) j[key] = *value;
    return j;
}

std::optional<WriteRequest> WriteRequest::from_json(const engine::Json& j, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<WriteRequest> {
        // The caller may pass no error string, so the reason is stored only where there is a place
        // for it.
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("a write request is an object");
    WriteRequest r;
    std::string why;
    // The chain stops at the first field refused, so no later read can overwrite its message in
    // `why`.
    const bool ok = json_fields::text(j, "bot", r.bot, why) && json_fields::text(j, "context", r.context, why) &&
                    json_fields::text(j, "kind", r.kind, why) && json_fields::integer(j, "skin", r.skin, why) &&
                    json_fields::text(j, "speaker", r.speaker, why) && json_fields::text(j, "thread", r.thread, why) &&
                    json_fields::text(j, "need", r.need, why) && json_fields::text(j, "events", r.events, why) &&
                    json_fields::text(j, "title", r.title, why);
    if (!ok) return fail(why);
    if (std::find(KINDS.begin(), KINDS.end(), r.kind) == KINDS.end())
        return fail("\"kind\" must be mail, cmd_mail, ask, diary, forum_reply or forum_topic");
    return r;
}
