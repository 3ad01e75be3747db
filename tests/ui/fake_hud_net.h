#pragma once
// The tests' online layer as the HUD finds it at the root (a node named
// "Net"): online with one other player and a quiet link unless a test says
// otherwise; chest requests recorded and sent while `sends`; a pager whose
// contacts, threads and unread counts the test fills and whose sent mail is
// kept and added to its thread.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "ui/hud_net.h"

class FakeHudNet : public engine::Node, public HudNet {
public:
    FakeHudNet() : engine::Node("Net") {}
    bool online = true;
    int ping_ms = 40;
    double silence_warn = 5.0;
    engine::Signal<> lost;
    bool link_online() const override { return online; }
    bool link_is_server() const override { return false; }
    double link_silence() const override { return 0.0; }
    double link_silence_warn() const override { return silence_warn; }
    int link_ping_ms() const override { return ping_ms; }
    int link_others() const override { return 1; }
    std::string link_lost_reason() const override { return {}; }
    void link_set_auto_rejoin(bool) override {}
    void link_push_kit() override {}
    void link_leave() override {}
    engine::Signal<>& link_disconnected() override { return lost; }

    struct Ask {
        std::string what;
        int planet;
        int64_t id;
        int item, n;
        bool operator==(const Ask&) const = default;
    };
    std::vector<Ask> asks;
    bool sends = true;  // false: a link that cannot send now
    bool ask_chest_open(int planet, int64_t id) override {
        asks.push_back({"open", planet, id, -1, 0});
        return sends;
    }
    bool ask_chest_put(int planet, int64_t id, int item, int n) override {
        asks.push_back({"put", planet, id, item, n});
        return sends;
    }
    bool ask_chest_take(int planet, int64_t id, int item, int n) override {
        asks.push_back({"take", planet, id, item, n});
        return sends;
    }

    int64_t me = 0;  // the pager's account; 0: none
    std::string key;
    std::vector<PagerContact> contacts;
    std::map<int64_t, std::vector<PagerRow>> threads;
    std::map<int64_t, int> unread;
    std::vector<std::pair<int64_t, std::string>> sent;
    int64_t pager_account() const override { return me; }
    std::string pager_key() const override { return key; }
    std::vector<PagerContact> pager_contacts() const override { return contacts; }
    std::vector<PagerRow> pager_thread(int64_t with) const override {
        return threads.count(with) ? threads.at(with) : std::vector<PagerRow>{};
    }
    int pager_unread(int64_t from) const override { return unread.count(from) ? unread.at(from) : 0; }
    void pager_clear_unread(int64_t from) override { unread.erase(from); }
    void pager_ask_contacts() override {}
    void pager_ask_thread(int64_t) override {}
    void pager_send(int64_t to, const std::string& text) override {
        sent.emplace_back(to, text);
        threads[to].push_back({me, text, 0.0});
    }
    // No change signal: the pager reads the lists when it is drawn.
    engine::Signal<>* pager_changed() override { return nullptr; }
};
