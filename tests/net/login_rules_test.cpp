#include "net/login_rules.h"

#include <gtest/gtest.h>

#include "net/account_keys.h"
#include "net/nicknames.h"
#include "net/recovery_code.h"

namespace {

// Two accounts: 1 "Вася Пупкин" (key k1), 2 "Zed" (key k2, banned).
struct Table {
    ServerAccounts accounts;
    std::map<int64_t, std::string> bans{{2, "гриферство"}};
    Table() {
        accounts.add("Вася Пупкин", "aaaaaaaaaaaaaaaa");
        accounts.add("Zed", "bbbbbbbbbbbbbbbb");
    }
};

}  // namespace

TEST(LoginRules, decide_follows_the_login_table) {
    using V = LoginRules::Verdict;
    struct Case {
        const char* name;
        LoginRules::Request req;
        V verdict;
        std::string reject;
    };
    const std::string taken = "Имя «%s» уже занято другим игроком - выберите другое";
    auto taken_for = [&](const std::string& who) {
        std::string t = taken;
        t.replace(t.find("%s"), 2, who);
        return t;
    };
    const Case cases[] = {
        {"no z1_version: protocol 1", {"Новичок", 0, "", 1}, V::Rejected,
         "Ваша версия игры устарела. Обновите Lumivarden и заходите снова"},
        {"newer than the server", {"Новичок", 0, "", 4}, V::Rejected,
         "Сервер обновляется. Зайдите через несколько минут"},
        {"fresh player", {"Новичок", 0, "", 3}, V::NewAccount, ""},
        {"known with key", {"Вася Пупкин", 1, "aaaaaaaaaaaaaaaa", 3}, V::Known, ""},
        {"known under a case and blank variant", {"вася\tпупкин", 1, "aaaaaaaaaaaaaaaa", 3}, V::Known, ""},
        {"known under a new name", {"Василий", 1, "aaaaaaaaaaaaaaaa", 3}, V::Known, ""},
        {"variant of a taken name, no key", {"ВАСЯ ПУПКИН", 0, "", 3}, V::Rejected, taken_for("ВАСЯ ПУПКИН")},
        {"taken name, wrong key", {"Вася Пупкин", 1, "cccccccccccccccc", 3}, V::Rejected, taken_for("Вася Пупкин")},
        {"another's name with own key", {"Zed", 1, "aaaaaaaaaaaaaaaa", 3}, V::Rejected, taken_for("Zed")},
        {"banned with key", {"Zed", 2, "bbbbbbbbbbbbbbbb", 3}, V::Rejected, "Вход закрыт: гриферство"},
        {"banned account without key, free name", {"Zorro", 2, "", 3}, V::NewAccount, ""},
        {"banned account without key, own name", {"Zed", 2, "", 3}, V::Rejected, taken_for("Zed")},
        {"empty key never proves", {"Новичок", 1, "", 3}, V::NewAccount, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        const LoginRules::Decision d = LoginRules::decide(c.req, t.accounts, t.bans);
        EXPECT_EQ(d.verdict, c.verdict);
        EXPECT_EQ(d.reject_text, c.reject);
        EXPECT_EQ(d.event_text.empty(), c.verdict != V::Rejected);
    }
}

TEST(LoginRules, refusal_log_lines_name_the_reason) {
    Table t;
    EXPECT_EQ(LoginRules::decide({"Старик", 0, "", 1}, t.accounts, t.bans).event_text,
              "отказ во входе Старик: старая версия (протокол 1, нужен 3)");
    EXPECT_EQ(LoginRules::decide({"Zed", 2, "bbbbbbbbbbbbbbbb", 3}, t.accounts, t.bans).event_text,
              "отказ во входе Zed (номер 2): бан");
    EXPECT_EQ(LoginRules::decide({"zed", 0, "", 3}, t.accounts, t.bans).event_text,
              "отказ во входе zed: имя занято (номер 2)");
}

TEST(Nicknames, clean_and_key) {
    struct Case {
        const char* raw;
        const char* clean;
    };
    const Case cases[] = {
        {"  Петя  ", "Петя"},
        {"", "Игрок"},
        {" \t ", "Игрок"},
        {"a\nb\x1b[31m", "a b [31m"},
        {"Абвгдеёжзийклмнопрст", "Абвгдеёжзийклмно"},  // 16 characters, not bytes
        {"\x01\x02", "Игрок"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Nicknames::clean(c.raw), c.clean);
    }
    EXPECT_EQ(Nicknames::key("Ёжик В\tТумане"), "ёжиквтумане");
    EXPECT_EQ(Nicknames::key(" \t"), "");
    ServerAccounts a;
    a.add("  ", "k");
    EXPECT_EQ(a.owner_of(""), 0);  // an empty key is never owned
}

// Names that look the same on screen are the same name: nothing invisible
// gets through, a no-break space is a blank, letters of any script stay.
TEST(Nicknames, invisible_characters_do_not_make_a_new_name) {
    struct Case {
        const char* raw;
        const char* clean;
        const char* key;
    };
    const Case cases[] = {
        {"А\u200Bня", "Аня", "аня"},                    // zero-width space
        {"\uFEFFАня\u200D", "Аня", "аня"},             // byte order mark, zero-width joiner
        {"\u202EАня\u202C", "Аня", "аня"},             // right-to-left override
        {"Ан\u00ADя\uFE0F", "Аня", "аня"},             // soft hyphen, variation selector
        {"\U000E0041Аня", "Аня", "аня"},                // tag character
        {"\u00A0Аня\u00A0", "Аня", "аня"},             // no-break spaces are trimmed
        {"\u0600Аня\u06DD", "Аня", "аня"},             // Arabic number sign, end of ayah
        {"А\U00013437ня\U0001343F", "Аня", "аня"},     // hieroglyph format controls
        {"\U000110BDАня\u070F\u08E2", "Аня", "аня"},  // Kaithi number sign, Syriac and Arabic marks
        {"Ан\u180Fя\u2065", "Аня", "аня"},             // ignorable though no format character
        {"\u0600\U00013437\uFFF9", "Игрок", "игрок"},  // nothing but format characters
        {"Аня\u0606", "Аня\u0606", "аня\u0606"},     // the symbol next to the number signs stays
        {"Ёжик\u00A0в\u3000тумане", "Ёжик в тумане", "ёжиквтумане"},
        {"\u200B\u200B", "Игрок", "игрок"},            // an invisible name
        {"\u3164", "Игрок", "игрок"},                   // Hangul filler
        {"\u2800\u00A0", "Игрок", "игрок"},            // Braille blank
        {"Ἀθηνᾶ", "Ἀθηνᾶ", "Ἀθηνᾶ"},                    // other scripts as they are
        {"김민준", "김민준", "김민준"},
        {"مريم", "مريم", "مريم"},
        {"\u200B1234567890123456789", "1234567890123456", "1234567890123456"},  // cut after stripping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Nicknames::clean(c.raw), c.clean);
        EXPECT_EQ(Nicknames::key(Nicknames::clean(c.raw)), c.key);
    }
    // A copy of a held name with a zero-width space is held by the same account.
    ServerAccounts a;
    a.add("Аня", "k");
    EXPECT_EQ(a.owner_of(Nicknames::clean("А\u200Bня")), 1);
    EXPECT_EQ(a.owner_of("А\u200Bн\u00A0я"), 1);
}

TEST(RecoveryCode, make_and_parse) {
    EXPECT_EQ(RecoveryCode::make(17, "0a1b2c3d4e5f6071"), "17-0A1B-2C3D-4E5F-6071");
    EXPECT_EQ(RecoveryCode::make(0, "0a1b2c3d4e5f6071"), "");
    EXPECT_EQ(RecoveryCode::make(17, ""), "");
    struct Case {
        const char* code;
        int64_t account;
        const char* key;
        const char* error;
    };
    const Case cases[] = {
        {"17-0A1B-2C3D-4E5F-6071", 17, "0a1b2c3d4e5f6071", ""},
        {"  17 - 0a1b - 2c3d-4e5f-6071 ", 17, "0a1b2c3d4e5f6071", ""},
        {"170a1b2c3d4e5f6071", 17, "0a1b2c3d4e5f6071", ""},  // one block: the key is the last 16
        {"5-abcdefgh", 5, "abcdefgh", ""},                   // with hyphens any key of 8 or more
        {"", 0, "", "Код пустой"},
        {" - - ", 0, "", "Код пустой"},
        {"0a1b2c3d4e5f6071", 0, "", "Код неполный"},
        {"5-abc", 0, "", "Код неполный"},
        {"x-0a1b-2c3d-4e5f-6071", 0, "", "В коде нет номера игрока"},
        {"00a1b2c3d4e5f6071", 0, "", "В коде нет номера игрока"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const RecoveryCode::Parsed p = RecoveryCode::parse(c.code);
        EXPECT_EQ(p.error, c.error);
        if (p.error.empty()) {
            EXPECT_EQ(p.account, c.account);
            EXPECT_EQ(p.key, c.key);
        }
    }
}

TEST(AccountKeys, keys_are_random_and_stored_only_as_hashes) {
    const std::string a = AccountKeys::new_key(), b = AccountKeys::new_key();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string h = AccountKeys::hash(a);
    EXPECT_EQ(h.find(a), std::string::npos);
    EXPECT_NE(AccountKeys::hash(a), h);  // salted
    EXPECT_TRUE(AccountKeys::matches(h, a));
    EXPECT_FALSE(AccountKeys::matches(h, b));
    EXPECT_FALSE(AccountKeys::matches(h, ""));
    // A world file of an older build that kept the key in the clear.
    ServerAccounts acc;
    acc.load(engine::Json{{"4", {{"key", a}, {"nick", "Old"}}}, {"x", 1}, {"5", "not a record"}});
    ASSERT_EQ(acc.records.size(), 1u);
    EXPECT_EQ(acc.highest, 4);
    EXPECT_TRUE(AccountKeys::is_hashed(acc.records[4]["key"].get<std::string>()));
    EXPECT_TRUE(acc.key_matches(4, a));
}
