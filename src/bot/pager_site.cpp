/*
 * Builds the pager's request texts, sends them over HTTP and judges the answers. A caller composes
 * an address with url() and query(), hands it to the Call from make(), which runs fetch() on
 * another thread, and passes the finished answer to ok_answer(). Failures travel as an empty
 * answer or an empty optional.
 */
#include "bot/pager_site.h"

#include <httplib.h>

#include <memory>
#include <thread>

#include "engine/net/http_head.h"

std::string PagerSite::address(std::string site) {
    while (!site.empty() && site.back() == '/') site.pop_back();
    // Any scheme is kept here; fetch() later refuses all but http and https.
    if (site.empty() || site.find("://") != std::string::npos) return site;
    return "https://" + site;
}

std::string PagerSite::url(const std::string& site, const std::string& what, const std::string& q) {
    // `q` is appended as it stands, so it must come from query(), which brings the leading "&" and
    // the encoding.
    return address(site) + "/pager_api?do=" + engine::HttpForm::encode(what) + q;
}

std::string PagerSite::query(const std::string& key, const std::string& value) {
    return "&" + engine::HttpForm::encode(key) + "=" + engine::HttpForm::encode(value);
}

std::string PagerSite::form(const Fields& fields) {
    std::string out;
    for (const auto& [k, v] : fields)
        out += (out.empty() ? "" : "&") + engine::HttpForm::encode(k) + "=" + engine::HttpForm::encode(v);
    return out;
}

std::optional<engine::Json> PagerSite::ok_answer(const TalkAnswer& a) {
    // Only status 0 is turned down by number; for any other status the body's "ok" decides.
    if (a.status == 0) return std::nullopt;
    auto doc = engine::parse_json(a.body);
    if (!doc || !doc->is_object()) return std::nullopt;
    const auto ok = doc->find("ok");
    if (ok == doc->end() || !ok->is_boolean() || !ok->get<bool>()) return std::nullopt;
    return doc;
}

std::string PagerSite::masked(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    // The search resumes after the three stars, so a secret that itself occurs in the mask cannot
    // loop forever.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

PagerSite::Call PagerSite::make(int timeout_s) {
    return [timeout_s](const std::string& url, const Fields& headers, const std::string& form_body) {
        // A thread of its own that nobody joins: a bot that quits never waits.
        auto done = std::make_shared<std::promise<TalkAnswer>>();
        std::future<TalkAnswer> answer = done->get_future();
        // The lambda copies the url, headers and form, as the caller's references may be gone
        // before the thread runs. The shared promise lives until the thread ends, and dropping its
        // future does not block, unlike one from std::async.
        std::thread([=] { done->set_value(fetch(url, headers, form_body, timeout_s)); }).detach();
        return answer;
    };
}

TalkAnswer PagerSite::fetch(const std::string& url, const Fields& headers, const std::string& form_body,
                            int timeout_s) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::string s = url.substr(0, scheme);
    if (s != "http" && s != "https") return {};
    // The search starts past "://", so its slashes are not taken for the path's start. With no
    // later slash, substr takes the whole url as the origin.
    const size_t slash = url.find('/', scheme + 3);
    const std::string origin = url.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    httplib::Client client(origin);
    client.set_connection_timeout(timeout_s, 0);
    client.set_read_timeout(timeout_s, 0);
    client.set_write_timeout(timeout_s, 0);
    const httplib::Headers h(headers.begin(), headers.end());
    const httplib::Result r =
        form_body.empty() ? client.Get(path, h) : client.Post(path, h, form_body, "application/x-www-form-urlencoded");
    if (!r) return {};
    // The site's answers are small lists; a runaway body is cut and then fails to parse.
    return {r->status, r->body.substr(0, TalkHttp::MAX_ANSWER)};
}
