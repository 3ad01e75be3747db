// What each kind of container changes in the container panel: the kind
// tests, what a kind takes from the bag, the titles of the launch pad,
// cookware, the dining table and the fish trap, the recycler's lines, the
// cook button and eating at the table.
#include "ui/pod_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "items/items.h"
#include "items/recycler.h"
#include "ui/hud.h"
#include "items/hud_container.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"

namespace {

std::string lower_name(ItemId item) { return engine::Utf8::lower(Items::name_of(item)); }

// Joins the needs as "name ×count" with commas. The separator goes in only once out has text, so
// two needs give "a ×2, b ×1" and an empty list gives an empty string.
std::string need_text(std::span<const ItemCount> need) {
    std::string out;
    for (const ItemCount& n : need)
        out += (out.empty() ? "" : ", ") + engine::strf("%s ×%d", lower_name(n.item).c_str(), n.count);
    return out;
}

// Sums the counts of each member of the fish group, since the contents are counted per item and
// the trap's title shows one total.
int raw_fish_count(const Inventory& bio) {
    int n = 0;
    for (ItemId fish : Items::group_of(Items::ANY_FISH)) n += Contents::count(bio, fish);
    return n;
}

}  // namespace

// ---------------------------------------------------------------- kind tests

ItemId PodPanel::_pod_item() const {
    // With no container open this gives -1, which the kind tests below rely on instead of each
    // checking for null.
    const HudContainer* c = _pod_box();
    return c ? c->container_item() : -1;
}

// The test for -1 comes first, so is_cookware is asked only about a real item. The pan counts as a
// pot here too, so code that treats the two differently must test for the pan first.
bool PodPanel::_pod_is_pot() const { return _pod_item() >= 0 && Items::is_cookware(_pod_item()); }
bool PodPanel::_pod_is_pan() const { return _pod_is_pot() && _pod_item() == Items::PAN; }
bool PodPanel::_pod_is_dining() const { return _pod_item() == Items::DINING_TABLE; }
bool PodPanel::_pod_is_trap() const { return _pod_item() == Items::FISH_TRAP; }
bool PodPanel::_pod_is_recycler() const { return _pod_item() == Items::RECYCLER; }
bool PodPanel::_pod_is_pad() const { return _pod_item() == Items::LAUNCH_PAD; }

bool PodPanel::_pod_is_grave() const {
    const HudContainer* c = _pod_box();
    return c && c->is_grave();
}

// A box is recognised by a negative prints_left and by being none of the item kinds listed. With
// no container open this is false, whereas kind() answers BOX.
bool PodPanel::_pod_is_box() const {
    const HudContainer* c = _pod_box();
    return c && c->prints_left() < 0 && !_pod_is_pot() && !_pod_is_pad() && !_pod_is_recycler() && !_pod_is_trap() &&
           !_pod_is_dining();
}

// The order of the tests decides the answer. The pan must come before the pot, because
// _pod_is_pot() is true for both, and the grave and item kinds come before the prints_left test,
// which would otherwise claim those with a negative count. What is left, with a count of zero or
// more, is the bio-pod.
PodPanel::PodKind PodPanel::kind() const {
    const HudContainer* c = _pod_box();
    if (!c) return PodKind::BOX;
    if (_pod_is_recycler()) return PodKind::RECYCLER;
    if (_pod_is_grave()) return PodKind::GRAVE;
    if (_pod_is_pad()) return PodKind::PAD;
    if (_pod_is_pan()) return PodKind::PAN;
    if (_pod_is_dining()) return PodKind::DINING;
    if (_pod_is_pot()) return PodKind::POT;
    if (_pod_is_trap()) return PodKind::TRAP;
    if (c->prints_left() < 0) return PodKind::BOX;
    return PodKind::BIOPOD;
}

// Meant for cookware: whatever is not the pan is judged by the pot's ingredient list.
bool PodPanel::_pod_takes(ItemId item) const {
    if (_pod_is_pan()) return Items::is_pan_ingredient(item);
    return Items::is_pot_ingredient(item);
}

// Decides by the kind passed in, except that PAN and POT both go through _pod_takes(), which looks
// at the open container again. The kind must therefore be that of the open container.
bool PodPanel::_pod_accepts(PodKind kind, ItemId item) const {
    switch (kind) {
        case PodKind::RECYCLER: return Recycler::can_recycle(item);
        case PodKind::GRAVE: return false;
        case PodKind::PAD: return Items::is_pad_part(item);
        case PodKind::PAN:
        case PodKind::POT: return _pod_takes(item);
        case PodKind::DINING: return Items::is_dish(item);
        case PodKind::TRAP: return item == Items::WORM;
        case PodKind::BOX: return true;
        case PodKind::BIOPOD: return Items::bio_value(item) > 0;
    }
    // Each enumerator returns above, so this is reached only by a value outside the enum.
    return false;
}

// ---------------------------------------------------------------- titles and texts

std::string PodPanel::_pod_kind_title(PodKind kind) {
    HudContainer* c = _pod_box();
    if (!c) return {};
    const Inventory& bio = c->container_bio();
    switch (kind) {
        case PodKind::GRAVE:
            return engine::strf("%s\nПредметов: %d · нажмите на вещь, чтобы забрать", c->grave_title().c_str(),
                                c->bio_total());
        case PodKind::PAD: {
            // The stage counts from zero and reaches total when the rocket is finished. That case
            // returns before stages() is indexed, as the index would be past the end. With five
            // stages, stage 2 is shown as 3/5 and stage 5 takes the early return.
            const int stage = Items::pad_stage(bio);
            const int total = int(Items::stages().size());
            if (stage >= total)
                return "Космодром · ракета собрана\nЗакрой окно и ударь по площадке - ракета встанет на старт";
            const std::string name = engine::Utf8::lower(Items::stages()[size_t(stage)].name);
            return engine::strf("Космодром · этап %d/%d: %s\nНе хватает: %s", stage + 1, total, name.c_str(),
                                Items::pad_missing(bio).c_str());
        }
        case PodKind::PAN: {
            // Fried dishes lie in the same contents as the ingredients, so they are left out:
            // three potatoes and one finished dish count as 3.
            int goods = 0;
            for (const auto& [item, n] : bio)
                if (!Items::is_pan_dish(item)) goods += n;
            const HudContainer::PotRecipe r = c->pot_recipe();
            // A negative r.out means there is no dish to name. The temporary string from
            // lower_name lives until the whole call ends, so its c_str() stays valid while the
            // text is formatted.
            return engine::strf("Сковородка · продуктов: %d · пожарится: %s\nПоложи продукты и нажми «Жарить»", goods,
                                r.out >= 0 ? lower_name(r.out).c_str() : "ничего");
        }
        case PodKind::DINING:
            return engine::strf("Обеденный стол · блюд: %d/%d\nНажмите на блюдо на столе, чтобы съесть его",
                                Items::dishes_on(bio), Items::TABLE_DISHES_MAX);
        case PodKind::POT: {
            // Water is reported as present or absent, so its buckets are not counted among the
            // goods.
            int goods = 0;
            for (const auto& [item, n] : bio)
                if (item != Items::BUCKET_WATER) goods += n;
            const bool water = Contents::count(bio, Items::BUCKET_WATER) > 0;
            // The recipe is looked up only while the container offers cooking; otherwise a default
            // PotRecipe stands in.
            const HudContainer::PotRecipe r = c->offers_cooking() ? c->pot_recipe() : HudContainer::PotRecipe{};
            return engine::strf("Кастрюля · вода: %s · продуктов: %d · сварится: %s\nГрибной суп: %s",
                                water ? "есть" : "нет", goods, r.out >= 0 ? lower_name(r.out).c_str() : "ничего",
                                mushroom_soup_hint().c_str());
        }
        case PodKind::TRAP:
            return engine::strf("Верша · червей: %d · рыбы: %d/%d\nОдин червь - одна рыба, ловится раз в 3-5 минут, "
                                "пока верша в воде",
                                Contents::count(bio, Items::WORM), raw_fish_count(bio), Items::TRAP_FISH_MAX);
        // The recycler, the box and the bio-pod get no title from here.
        default: return {};
    }
}

std::string PodPanel::pan_hint() {
    return "Жарится: 2 картошки · картошка + 2 гриба · 2 гриба · рыба\nкурица · курица + 2 гриба · курица + картошка + "
           "гриб";
}

std::string PodPanel::soup_hint(std::span<const ItemCount> need) { return need_text(need); }

std::string PodPanel::mushroom_soup_hint() { return soup_hint(Items::mushroom_soup_need()); }

// Returns two texts: power and queue length, then the current job and the finished count. Without
// a container both are empty.
std::array<std::string, 2> PodPanel::_recycler_text() {
    HudContainer* c = _pod_box();
    if (!c) return {};
    // Power is tested first, so in_grid() only tells the two unpowered cases apart: connected but
    // short of energy, or not connected.
    const char* power = c->powered_now() ? "есть" : c->in_grid() ? "мало энергии" : "не подключён";
    const std::vector<HudContainer::QueuedJob> jobs = c->queued_jobs();
    std::string now = "бункер пуст";
    if (!jobs.empty()) {
        // Rounds up, so a job with 0.3 s left still shows 0:01, and 61.2 s shows 1:02. A negative
        // remainder is raised to zero first.
        const int secs = int(std::ceil(std::max(jobs.front().left, 0.0)));
        now = engine::strf("разбирается %s, %d:%02d", lower_name(jobs.front().out).c_str(), secs / 60, secs % 60);
    }
    return {engine::strf("Переработчик · ток: %s (%.0f Вт) · очередь %d/%d", power, Items::RECYCLER_WATTS,
                         int(jobs.size()), SMELT_QUEUE_MAX),
            engine::strf("Сейчас: %s · готово %d/%d\nОдин ресурс из состава пропадает; у вещи из одного ресурса "
                         "возвращается половина",
                         now.c_str(), c->bio_total(), Recycler::OUT_MAX)};
}

// ---------------------------------------------------------------- cooking

void PodPanel::cook() {
    HudContainer* c = _pod_box();
    if (!c || !c->offers_cooking()) return;
    // Read before start_cooking(), so the message below describes the contents as they were when
    // the button was pressed.
    const HudContainer::PotRecipe recipe = c->pot_recipe();
    const bool pan = _pod_is_pan();
    if (c->start_cooking()) {
        const int secs = int(recipe.time);
        // If the recipe names no result although cooking began, the message falls back to soup, so
        // lower_name never gets a negative item.
        const ItemId out = recipe.out >= 0 ? recipe.out : Items::SOUP;
        _hud.notify(engine::strf("%s на огне — %s: готово через %d:%02d", pan ? "Сковородка" : "Кастрюля",
                            lower_name(out).c_str(), secs / 60, secs % 60));
        close();
        return;
    }
    // Cooking did not start, and only the first matching reason is told: already cooking, not on a
    // stove, no power, then the ingredients. The later messages rely on the earlier causes being
    // ruled out.
    if (c->cook_left() > 0.0) {
        _hud.notify(pan ? "Уже жарится" : "Уже варится");
    } else if (!c->on_stove()) {
        _hud.notify(pan ? "Сковородку нужно поставить на плиту" : "Кастрюлю нужно поставить на плиту");
    } else if (!c->stove_powered()) {
        if (c->stove_in_grid())
            _hud.notify(engine::strf("Плита подключена, но энергии не хватает: %s", c->stove_grid_why().c_str()));
        else
            _hud.notify("Плита не подключена. Положи провод вплотную к плите в радиусе контроллера (8 м) или поставь "
                   "плиту рядом с ним");
    } else if (pan) {
        _hud.notify("Не из чего жарить. " + pan_hint());
    } else if (Contents::count(c->container_bio(), Items::BUCKET_WATER) <= 0) {
        _hud.notify("Нужна вода: налейте ведро");
    } else {
        _hud.notify("Мало продуктов: нужно хотя бы два. Грибной суп: " + mushroom_soup_hint() +
               ". Куриный суп: " + soup_hint(Items::chicken_soup_need()));
    }
}

// ---------------------------------------------------------------- the dining table

void PodPanel::_dining_eat(ItemId it) {
    HudPlayer* h = _hud.hero();
    HudContainer* c = _pod_box();
    if (!h || !c) return;
    if (h->eating_now()) {
        _hud.notify("Сначала доешь то, что во рту");
        return;
    }
    // Room is needed even for a dish eaten at once, because it passes through the bag on its way
    // to the hero.
    if (h->bag_room(it) <= 0) {
        _hud.notify("Нет места в сумке");
        return;
    }
    if (c->net_chest()) {
        // The server's give brings the dish; the hero eats it then.
        h->set_eat_after_give(it);
        HudNet* net = _hud.net();
        // The wish to eat is set before the request and withdrawn if there is no connection or the
        // request is refused. Left in place, it could apply to a later give of the same dish.
        if (!net || !net->ask_chest_take(c->net_planet(), c->container_id(), it, 1))
            h->set_eat_after_give(-1);  // nothing will come to eat
        close();
        return;
    }
    // The dish leaves the table first, then enters the bag, and only then is eaten from there.
    Contents::take(c->container_bio(), it, 1);
    h->give(it, 1);
    h->eat_item(it);
    close();
}

void PodPanel::_dining_take_all() {
    HudPlayer* h = _hud.hero();
    HudContainer* c = _pod_box();
    if (!h || !c) return;
    int got = 0;
    // Online the bag's room is read before any dish arrives: each dish is
    // measured against the bag as it was before the press.
    const Inventory dishes = c->container_bio();
    // Walks the copy made above, because _pod_take works on the container itself and a change to
    // its contents must not disturb the loop.
    for (const auto& [item, count] : dishes) {
        // Takes what fits: of five dishes with room for three, n is 3 and two stay. A dish with no
        // room is skipped, and the next may still fit.
        const int n = std::min(count, h->bag_room(item));
        if (n <= 0) continue;
        got += n;
        _pod_take(*c, item, n);
    }
    _hud.notify(got > 0 ? engine::strf("Со стола забрано блюд: %d", got) : std::string("На столе пусто"));
    // Unlike eating one dish, this leaves the panel open, so its cells are redrawn.
    refresh();
}
