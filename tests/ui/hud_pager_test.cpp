// The pager panel on a real client Net talking to a real server Net over the
// loopback transport: contacts, the thread, sending and receiving.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "hud_fixture.h"
#include "net/net_rig.h"

namespace {

struct PagerRig {
    NetRig net;
    Net* me = nullptr;
    std::unique_ptr<HudScene> scene;
    PagerRig() {
        net.start_server();
        scene = std::make_unique<HudScene>([this](engine::SceneTree& t) {
            me = static_cast<Net*>(t.root()->add_child(std::make_unique<Net>(net.config("me"))));
        });
        me->join("127.0.0.1", Net::PORT, "Аня");
        run(0.3);
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) {
            net.frame();
            scene->frame();
        }
    }
    HUD& hud() { return *scene->hud; }
    engine::Button* contact(int64_t acc) {
        return dynamic_cast<engine::Button*>(hud().pager().contacts()->find_child("Contact_" + std::to_string(acc)));
    }
    std::vector<std::string> thread_texts() {
        std::vector<std::string> out;
        for (int i = 0; i < hud().pager().thread()->child_count(); ++i)
            if (auto* l = dynamic_cast<engine::Label*>(hud().pager().thread()->child(i))) out.push_back(l->text());
        return out;
    }
};

}  // namespace

TEST(HudPager, lists_contacts_online_first_and_shows_the_thread) {
    PagerRig r;
    NetPeer& b = r.net.join("b", "Боря");
    NetPeer& c = r.net.join("c", "Вера");
    const int64_t ba = b.net->account, ca = c.net->account;
    c.net->leave();
    r.run(0.5);

    // Opening asks the server for the contacts; nothing is drawn while shut.
    EXPECT_FALSE(r.hud().pager().panel()->visible);
    r.hud().toggle_pager(true);
    EXPECT_TRUE(r.hud().pager().panel()->visible);
    r.run(0.3);
    ASSERT_TRUE(r.contact(ba));
    ASSERT_TRUE(r.contact(ca));
    EXPECT_EQ(r.contact(ba)->text(), "● Боря");
    EXPECT_EQ(r.contact(ca)->text(), "○ Вера");
    EXPECT_EQ(r.hud().pager().contacts()->child(0), r.contact(ba));
    EXPECT_EQ(r.hud().pager().title()->text(), "Выберите контакт");

    r.contact(ba)->press();
    r.run(0.3);
    EXPECT_EQ(r.hud().pager().title()->text(), "Боря");
    EXPECT_EQ(r.thread_texts(), (std::vector<std::string>{"Сообщений пока нет"}));
    EXPECT_EQ(r.hud().focus_owner(), r.hud().pager().input());

    // Blanks stay in the input and go nowhere; a message shows once the server has it.
    r.hud().pager().input()->set_text("   ");
    r.hud().pager().send();
    EXPECT_EQ(r.hud().pager().input()->text(), "   ");
    r.hud().pager().input()->set_text("  привет  ");
    r.hud().pager().input()->text_submitted.emit(r.hud().pager().input()->text());  // Enter
    EXPECT_EQ(r.hud().pager().input()->text(), "");
    EXPECT_EQ(r.thread_texts(), (std::vector<std::string>{"Сообщений пока нет"}));
    r.run(0.3);
    ASSERT_EQ(r.thread_texts().size(), 1u);
    EXPECT_EQ(r.thread_texts()[0].rfind("Вы ", 0), 0u);
    EXPECT_EQ(r.thread_texts()[0].substr(r.thread_texts()[0].size() - 14), "  привет");

    // An answer shows in the open thread at once and counts as unread until picked.
    b.net->pager().ask_mail_send(r.me->account, "и тебе");
    r.run(0.3);
    ASSERT_EQ(r.thread_texts().size(), 2u);
    EXPECT_EQ(r.thread_texts()[1].rfind("Боря ", 0), 0u);
    EXPECT_EQ(r.contact(ba)->text(), "● Боря (1)");
    r.contact(ba)->press();
    r.run(0.3);
    EXPECT_EQ(r.contact(ba)->text(), "● Боря");

    // The input takes at most 400 characters.
    r.hud().pager().input()->insert_text(std::string(500, 'x'));
    EXPECT_EQ(r.hud().pager().input()->text().size(), 400u);
    r.hud().pager().input()->set_text("");

    // "Закрыть" goes through the hero; reopening asks for the contacts and the thread again.
    auto* close = dynamic_cast<engine::Button*>(r.hud().pager().panel()->find_child("Left")->find_child("Close"));
    ASSERT_TRUE(close);
    close->press();
    EXPECT_EQ(r.scene->hero->pager_toggles, 1);
    EXPECT_FALSE(r.hud().pager_open);
    // Empty answers in place of what came, so only a new ask fills them again.
    r.me->pager().take_contacts({engine::NetValue(engine::NetArray{})});
    r.me->pager().take_thread({engine::NetValue(ba), engine::NetValue(engine::NetArray{})});
    r.hud().toggle_pager(true);
    r.run(0.3);
    EXPECT_EQ(r.thread_texts().size(), 2u);
    EXPECT_TRUE(r.contact(ba));
}

TEST(HudPager, the_forum_tab_says_what_it_lacks) {
    PagerRig r;
    r.hud().toggle_pager(true);
    // Nothing listens at the site's address here: the request fails and says so.
    r.hud().pager().set_site("http://127.0.0.1:24029");
    r.hud().pager().set_mode("forum");
    EXPECT_EQ(r.hud().pager().input()->placeholder, "Ответ в тему…");
    EXPECT_EQ(r.hud().pager().forum_status(), "Связь…");
    for (int i = 0; i < 300 && r.hud().pager().forum_status() == "Связь…"; ++i) {
        r.run(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(r.hud().pager().forum_status(), "Нет связи с сайтом");
    EXPECT_EQ(r.hud().pager().title()->text(), "Форум 127.0.0.1");
    r.hud().pager().input()->set_text("Вопрос. Как строить?");
    r.hud().pager().send();
    EXPECT_EQ(r.hud().pager().forum_status(), "Сначала выберите раздел");
    EXPECT_EQ(r.hud().pager().input()->text(), "Вопрос. Как строить?");
    // A new topic's title: up to the first "." when four characters precede it.
    EXPECT_EQ(PagerPanel::forum_title_of("Вопрос. Как строить?"), "Вопрос");
    EXPECT_EQ(PagerPanel::forum_title_of("Да. Нет"), "Да. Нет");
    EXPECT_EQ(PagerPanel::forum_title_of(std::string(70, 'a')), std::string(60, 'a'));
    r.hud().pager().set_mode("mail");
    EXPECT_EQ(r.hud().pager().input()->placeholder, "Сообщение…");
}

// Mail that comes in while the game scene is up is also a notice on screen,
// and a wiped server sends the game back to the main menu.
TEST(HudPager, incoming_mail_is_a_notice_and_a_wipe_leads_to_the_menu) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    engine::SceneTree tree;
    Net* me = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(rig.config("me"))));
    engine::Node* game = tree.set_current_scene(std::make_unique<engine::Node>("Game"));
    auto made = std::make_unique<HUD>();
    made->viewport_size = {1280.0, 720.0};
    int menus = 0;
    made->open_main_menu = [&menus] { ++menus; };
    HUD* hud = static_cast<HUD*>(game->add_child(std::move(made)));
    hud->update_layout();
    auto run = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) {
            rig.frame();
            tree.frame(1.0 / 60.0);
        }
    };
    me->join("127.0.0.1", Net::PORT, "Аня");
    run(0.3);
    NetPeer& b = rig.join("b", "Боря");
    std::string long_text(100, 'z');
    b.net->pager().ask_mail_send(me->account, long_text);
    run(0.3);
    EXPECT_EQ(hud->notice(), "Пейджер: Боря — " + std::string(60, 'z'));
    EXPECT_EQ(me->pager().unread(b.net->account), 1);

    ASSERT_EQ(srv.admin().wipe_world(true), "");
    run(0.5);
    EXPECT_FALSE(me->is_net());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(me->last_reject, "Мир на сервере начат заново");
}
