// Net: the kit each account keeps on the server, with the gain-pool test
// that stops a client from growing its bag out of nothing.
#include <cmath>

#include "engine/core/log.h"
#include "engine/net/net_json.h"
#include "net/kit_rules.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "ui/hud.h"

using engine::Json;
using engine::NetArgs;
using engine::strf;

namespace {

double number_in(const Json& rec, const char* key, double fallback) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

engine::Json Net::_clean_kit(const engine::Json& kit) { return KitRules::clean(kit); }

void Net::srv_ask_kit(const NetArgs& a) {
    const int from = sender_id();
    const int64_t acc = account_of(from);
    Json* rec = acc ? world.accounts.find(acc) : nullptr;
    const engine::NetDict* sent = a[0].dict();
    if (!rec || !rec->is_object() || !sent) return;
    const Json clean = KitRules::clean(engine::net_to_json(a[0]));
    const double t = _config.unix_clock();
    const auto stored = rec->find("kit");
    const double before = stored != rec->end() ? KitRules::value_of_kit(*stored) : 0.0;
    const double after = KitRules::value_of_kit(clean);
    const double pool = number_in(*rec, "gain", 0.0);
    const double since = t - number_in(*rec, "gain_t", t);
    const KitRules::Verdict v = KitRules::judge(before, after, pool, since);
    if (!v.accepted) {
        if (t - number_in(*rec, "flag_t", 0.0) > 300.0) {
            (*rec)["flag_t"] = t;
            _dirty = true;
            log_event(strf("подозрительно: %s — сумка дороже на %.0f, а видно только %.0f", nick_of(acc).c_str(), v.delta,
                           v.allowed));
        }
        return;
    }
    (*rec)["gain"] = v.pool;
    (*rec)["gain_t"] = t;
    (*rec)["kit"] = clean;
    _dirty = true;
}

void Net::cli_put_kit(const NetArgs& a) {
    const engine::NetDict* kit = a[0].dict();
    if (!kit) return;
    _kit = *kit;
    // The home comes back with the kit.
    if (const engine::NetValue* hp = kit->find(std::string_view("home_planet"))) home_planet = int(std::clamp<int64_t>(hp->as_int(), 0, 5));
    if (const engine::NetValue* h = kit->find(std::string_view("home")); h && h->array() && h->array()->size() == 3) {
        const engine::NetArray& v = *h->array();
        home_pos = {v[0].as_real(), v[1].as_real(), v[2].as_real()};
    }
}

void Net::cli_town_kit_ready(const NetArgs&) {
    if (!tree() || !tree()->current_scene()) return;
    if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD")))
        hud->notify("В сундуке у кровати - стартовый набор: острый камень, яблоки, железо, верстак, сканер и фонарик");
}
