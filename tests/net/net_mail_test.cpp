// The pager on the loopback rig with more accounts than one answer may hold:
// the contact list is one bounded page with what matters first, a thread is
// answered with its latest rows, and an account begins only so many threads.
#include <gtest/gtest.h>

#include <string>

#include "net/account_quotas.h"
#include "net/mail_box.h"
#include "net_inbox.h"
#include "net_rig.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;

struct Pager : ::testing::Test {
    NetRig rig;
    Net* srv = nullptr;
    NetPeer* a = nullptr;
    NetPeer* b = nullptr;
    Inbox inbox;  // a's

    void SetUp() override {
        srv = rig.start_server().net;
        a = &rig.join("a", "Аня");
        b = &rig.join("b", "Боря");
        for (const char* m : {"contacts_list", "mail_thread"})
            a->net->rpc().set_handler("Net", m, [this, m](const NetArgs& args) { inbox.got.emplace_back(m, args); });
    }
    int64_t acc(NetPeer& p) const { return srv->peers.at(p.net->local_id()).acc; }
    void ask(std::string_view name, NetArgs args = {}) {
        inbox.clear();
        a->net->send(SERVER, name, std::move(args));
        rig.run(0.1);
    }
};

}  // namespace

// 3000 accounts: every contact in one answer passes the packet limit on a
// large server. The page holds who is on, then whom A wrote with (the
// latest first), then the rest by nickname.
TEST_F(Pager, the_contact_list_is_one_page_with_who_is_on_and_the_latest_partners_first) {
    std::vector<int64_t> crowd;
    for (int k = 0; k < 3000; ++k) crowd.push_back(srv->world.accounts.add("Гость" + std::to_string(10000 + k), "key"));
    const int64_t me = acc(*a);
    srv->world.mail[MailBox::thread_key(me, crowd[2500])] = {MailRow{me, "давно", 100.0}};
    srv->world.mail[MailBox::thread_key(crowd[2900], me)] = {MailRow{crowd[2900], "недавно", 200.0}};
    ask("ask_contacts");
    ASSERT_EQ(inbox.count("contacts_list"), 1);
    const NetArray* list = (*inbox.last("contacts_list"))[0].array();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), Net::CONTACTS_PAGE);
    auto row = [&](size_t k) { return (*(*list)[k].array()); };
    EXPECT_EQ(row(0)[0].as_int(), acc(*b));
    EXPECT_TRUE(row(0)[2].as_bool());
    EXPECT_EQ(row(1)[0].as_int(), crowd[2900]);
    EXPECT_EQ(row(2)[0].as_int(), crowd[2500]);
    EXPECT_EQ(row(3)[1].as_text(), "Гость10000");
    EXPECT_FALSE(row(3)[2].as_bool());
}

// A thread the world file brought longer than the server keeps is answered
// with its latest rows, one bounded answer.
TEST_F(Pager, a_thread_is_answered_with_its_latest_rows) {
    std::vector<MailRow>& thread = srv->world.mail[MailBox::thread_key(acc(*a), acc(*b))];
    for (int k = 0; k < 3 * int(MailBox::MAIL_KEEP); ++k) thread.push_back({acc(*b), std::to_string(k), double(k)});
    ask("ask_mail", {NetValue(acc(*b))});
    ASSERT_EQ(inbox.count("mail_thread"), 1);
    const NetArray* rows = (*inbox.last("mail_thread"))[1].array();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), MailBox::MAIL_KEEP);
    EXPECT_EQ((*rows->back().array())[1].as_text(), std::to_string(3 * MailBox::MAIL_KEEP - 1));
}

// Every thread stays in the world file: an account that has begun as many
// as it may begins no new one (answered with the empty thread), yet goes on
// writing in the threads it has.
TEST_F(Pager, an_account_begins_only_so_many_threads) {
    const int64_t me = acc(*a);
    const int most = AccountQuotas::row(AccountQuotas::Kind::THREAD).limit;
    std::vector<int64_t> others;
    for (int k = 0; k <= most; ++k) others.push_back(srv->world.accounts.add("Адресат" + std::to_string(k), "key"));
    for (int k = 0; k < most - 1; ++k) {
        ask("ask_mail_send", {NetValue(others[size_t(k)]), NetValue("привет")});
        ASSERT_EQ(srv->world.mail.count(MailBox::thread_key(me, others[size_t(k)])), 1u) << k;
        if (k % 15 == 14) rig.run(1.1);  // the flood limit's pace
    }
    // Begun by B, the thread with A is not A's to count.
    b->net->send(SERVER, "ask_mail_send", {NetValue(me), NetValue("привет от Бори")});
    rig.run(0.1);
    ask("ask_mail_send", {NetValue(others[size_t(most - 1)]), NetValue("последний")});
    EXPECT_EQ(srv->world.mail.count(MailBox::thread_key(me, others[size_t(most - 1)])), 1u);
    rig.run(1.1);
    ask("ask_mail_send", {NetValue(others[size_t(most)]), NetValue("лишний")});
    EXPECT_EQ(srv->world.mail.count(MailBox::thread_key(me, others[size_t(most)])), 0u);
    ASSERT_EQ(inbox.count("mail_thread"), 1);
    EXPECT_TRUE((*inbox.last("mail_thread"))[1].array()->empty());
    ask("ask_mail_send", {NetValue(acc(*b)), NetValue("ответ")});
    EXPECT_EQ(srv->world.mail[MailBox::thread_key(me, acc(*b))].size(), 2u);
}
