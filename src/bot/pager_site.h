#pragma once
// PagerSite: how a bot reaches the game's web site through its pager
// interface (/pager_api). An address given without a scheme is reached over
// https; query values and form fields are percent-encoded, so no text a
// player wrote can add a parameter; the account key travels only in its
// header and is never part of a logged line.
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bot/talk_call.h"
#include "engine/files/json_file.h"

class PagerSite {
public:
    static constexpr int TIMEOUT_S = 40;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // url, headers, form body ("" for a GET) → the answer (status 0: none).
    using Call = std::function<std::future<TalkAnswer>(const std::string& url, const Fields& headers,
                                                       const std::string& form)>;

    // "https://" before an address without a scheme; "" stays "".
    static std::string address(std::string site);
    // The site, "/pager_api?do=", the action and the query.
    static std::string url(const std::string& site, const std::string& what, const std::string& query);
    // "&key=value" with the value percent-encoded.
    static std::string query(const std::string& key, const std::string& value);
    // key=value pairs joined by "&", both percent-encoded.
    static std::string form(const Fields& fields);
    // An answer that counts: a JSON object with "ok" true.
    static std::optional<engine::Json> ok_answer(const TalkAnswer& a);
    // A logged text with every occurrence of `secret` masked.
    static std::string masked(std::string text, const std::string& secret);

    // The real road: one request a call on a thread of its own.
    static Call make(int timeout_s = TIMEOUT_S);
    // One request on the calling thread.
    static TalkAnswer fetch(const std::string& url, const Fields& headers, const std::string& form, int timeout_s);
};
