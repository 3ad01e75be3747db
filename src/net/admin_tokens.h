#pragma once
// The tokens the admin page's forms carry, signed by the page itself with a
// key made at start: a login form's token says when it was handed out, an
// action form's token is bound to its session. A page of another origin
// cannot read them, so its posts are told apart before they count or act;
// nothing is stored per token, so no visitor can crowd out the operator's.
#include <string>
#include <string_view>

class AdminTokens {
public:
    // Seconds a login form stays good after it was shown.
    static constexpr double LOGIN_FORM_LIFE = 600.0;

    // `key`: secret bytes of this run (empty: no token is ever good).
    explicit AdminTokens(std::string key) : _key(std::move(key)) {}

    std::string login_form(double now_unix) const;
    bool login_form_ok(std::string_view token, double now_unix) const;
    std::string session_form(std::string_view session) const;
    bool session_form_ok(std::string_view token, std::string_view session) const;

private:
    std::string _mac(std::string_view text) const;

    std::string _key;
};
