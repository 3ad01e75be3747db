/*
 * Watches a newly chosen site for a rival claim. Taking a site opens the watch, due() paces the
 * looks while it is open, and look() stores the name given way to. That name stops further looks
 * and lasts until the next taking or a close.
 */
#include "bot/site_claim.h"

#include <glm/geometric.hpp>

#include "bot/bot_house.h"
#include "bot/bot_options.h"
#include "bot/bot_plans.h"
#include "bot/bot_shared.h"
#include "bot/bot_home_file.h"

SiteClaim::Home SiteClaim::home_of(const std::string& name, const std::string& role, const GridCell& site,
                                   const glm::dvec3& home) {
    return {name, site, home, BotHouse::site_middle(BotPlans::site_blueprint(role), site)};
}

std::optional<SiteClaim::Home> SiteClaim::from_record(const engine::Json& r) {
    if (!r.is_object()) return std::nullopt;
    const auto name = r.find("name"), role = r.find("role"), site = r.find("site"), home = r.find("home");
    if (name == r.end() || !name->is_string() || role == r.end() || !role->is_string() || site == r.end() ||
        home == r.end())
        return std::nullopt;
    // Checked before the role is used to pick the blueprint that gives the site's middle.
    if (!BotSetup::is_role(role->get<std::string>())) return std::nullopt;
    const auto s = BotHomeFile::record_cell(*site);
    const auto h = BotShared::to_v3(*home);
    if (!s || !h) return std::nullopt;
    return home_of(name->get<std::string>(), role->get<std::string>(), *s, *h);
}

bool SiteClaim::clash(const Home& a, const Home& b, double spread) {
    // Both distances must fall short; swapping a and b only swaps the two tests, so both bots
    // agree.
    return glm::distance(a.middle, b.home) < spread && glm::distance(b.middle, a.home) < spread;
}

void SiteClaim::taken(double now, int placed) {
    _open = true;
    _since = now;
    // Far enough in the past that the first look is due at once.
    _looked = -1.0e18;
    _placed = placed;
    _yield.clear();
}

void SiteClaim::close() {
    _open = false;
    _yield.clear();
}

bool SiteClaim::due(double now, int placed) {
    // With 12 blocks laid at the choice, the 13th ends the watch; a name already found is kept.
    if (_open && (now - _since > OPEN_FOR || placed > _placed)) _open = false;
    if (!_open || !_yield.empty() || now - _looked < EVERY) return false;
    // Stamped on answering true, so a caller that skips the look waits another interval.
    _looked = now;
    return true;
}

void SiteClaim::look(const Home& me, const std::vector<engine::Json>& others, double spread) {
    for (const engine::Json& r : others) {
        const std::optional<Home> other = from_record(r);
        if (!other || other->name == me.name) continue;
        if (clash(me, *other, spread) && gives_way(me, *other)) {
            _yield = other->name;
            return;
        }
    }
}
