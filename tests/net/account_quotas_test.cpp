// What one account may keep in the shared world: the counts per kind, and
// the server refusing the one too many with the player's notice and its
// item back. The hostile peer places lamps, props, plants and graves well
// formed and without end.
#include <gtest/gtest.h>

#include "items/items.h"
#include "kit_rig.h"
#include "net/account_quotas.h"

namespace {

using namespace kit_rig;
using Kind = AccountQuotas::Kind;

TEST(AccountQuotas, each_kind_counts_its_own_up_to_its_limit_and_the_town_never_fills) {
    for (const AccountQuotas::Row& row : AccountQuotas::ROWS) {
        SCOPED_TRACE(AccountQuotas::refusal(row.kind));
        AccountQuotas q;
        for (int64_t id = 0; id < row.limit - 1; ++id) q.add(row.kind, 0, id, 7);
        q.add(row.kind, 0, 0, 7);  // the same one again counts once
        EXPECT_FALSE(q.full(row.kind, 7));
        q.add(row.kind, 1, 0, 7);  // the same id on another planet is another
        EXPECT_TRUE(q.full(row.kind, 7));
        EXPECT_FALSE(q.full(row.kind, 8));
        q.remove(row.kind, 0, 3);
        EXPECT_FALSE(q.full(row.kind, 7));
        for (int64_t id = 0; id < row.limit + 5; ++id) q.add(row.kind, 0, 1000 + id, 0);
        EXPECT_FALSE(q.full(row.kind, 0));
        EXPECT_NE(AccountQuotas::refusal(row.kind).find(std::to_string(row.limit)), std::string::npos);
    }
    // A loaded world's props and graves count for their accounts again.
    ServerWorld w;
    Json row = Json::array();
    for (int k = 0; k < 21; ++k) row.push_back(0);
    row.push_back(42);
    w.props[0][5] = row;
    w.corpses[2][9].a = 42;
    AccountQuotas q;
    q.rebuild(w);
    EXPECT_EQ(q.count(Kind::PROP, 42), 1);
    EXPECT_EQ(q.count(Kind::GRAVE, 42), 1);
}

// One short of the limit the next one is stored; the one after is refused
// with the limit named, and the client's own refusal path gives it back.
TEST_F(KitRig, the_one_too_many_is_refused_with_a_notice_and_given_back) {
    const glm::dvec3 at = centre() + up_at(centre());
    struct Case {
        Kind kind;
        std::function<void(KitRig&, int64_t id)> ask;
        std::function<bool(KitRig&, int64_t id)> stored;
        const char* given_back;  // the answer that undoes it on the client
    } cases[] = {
        {Kind::LAMP,
         [at](KitRig& r, int64_t id) { r.ask(r.a, "ask_lamp_put", {NetValue(0), NetValue(id), NetValue(glm::vec3(at))}); },
         [](KitRig& r, int64_t id) { return r.srv->world.lamps[0].count(id) > 0; }, "lamp_taken"},
        {Kind::PROP, [at](KitRig& r, int64_t) { r.place(r.a, ItemIds::CHEST, at - up_at(at)); },
         [](KitRig& r, int64_t id) { return r.srv->world.props[0].count(id) > 0; }, "take_prop"},
        {Kind::PLANT,
         [at](KitRig& r, int64_t id) {
             r.ask(r.a, "ask_plant", {NetValue(0), NetValue(id), NetValue(glm::vec3(at)),
                                      NetValue(glm::vec3(east_at(at))), NetValue(glm::vec3(up_at(at)))});
         },
         [](KitRig& r, int64_t id) { return r.srv->world.plants[0].count(id) > 0; }, "take_plant"},
        {Kind::GRAVE, [](KitRig& r, int64_t id) { r.grave(r.a, id, ItemIds::APPLE, 3); },
         [](KitRig& r, int64_t id) { return r.srv->world.corpses[0].count(id) > 0; }, "corpse_loot"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(AccountQuotas::refusal(k.kind));
        const int limit = AccountQuotas::row(k.kind).limit;
        holds(a, {{ItemIds::LAMP, 2}, {ItemIds::CHEST, 2}, {ItemIds::APPLE, 6}});
        // The account already keeps all but one elsewhere.
        for (int n = 0; n < limit - 1; ++n) srv->quotas.add(k.kind, 3, 5000 + n, acc(a));
        a.inbox.clear();
        const int64_t last_ok = k.kind == Kind::PROP ? a.id() * 1000000LL + counter + 1 : next_id(a);
        k.ask(*this, last_ok);
        EXPECT_TRUE(k.stored(*this, last_ok));
        EXPECT_EQ(a.inbox.denial(), "");
        const int64_t too_many = k.kind == Kind::PROP ? a.id() * 1000000LL + counter + 1 : next_id(a);
        k.ask(*this, too_many);
        EXPECT_FALSE(k.stored(*this, too_many));
        EXPECT_EQ(a.inbox.denial(), AccountQuotas::refusal(k.kind));
        EXPECT_EQ(a.inbox.count(k.given_back), 1);
        // The refused one took nothing out of the bag.
        const std::map<Kind, std::pair<int64_t, int64_t>> left = {
            {Kind::LAMP, {ItemIds::LAMP, 1}}, {Kind::PROP, {ItemIds::CHEST, 1}}, {Kind::GRAVE, {ItemIds::APPLE, 3}}};
        if (auto it = left.find(k.kind); it != left.end()) {
            EXPECT_EQ(kept(a, it->second.first), it->second.second);
        }
        // Freeing one makes room again.
        srv->quotas.remove(k.kind, 3, 5000);
        EXPECT_FALSE(srv->quotas.full(k.kind, acc(a)));
    }
}

}  // namespace
