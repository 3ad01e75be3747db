// The shapes bots and the talk service send each other: what one side
// writes, the other reads back, and a wrong field type is refused by name.
#include <gtest/gtest.h>

#include "bot/bot_command.h"
#include "bot/talk_request.h"
#include "bot/write_request.h"

using engine::Json;

// The command is compared whole through its equality, the two requests only by the fields asserted
// here, so a field added to a request needs its own line to be covered.
TEST(TalkShapes, what_is_written_reads_back_the_same) {
    BotCommand c{"give", "potato", 10, "", {"Жора"}};
    EXPECT_EQ(BotCommand::from_json(c.to_json()), c);

    TalkRequest t;
    t.bot = "Жора";
    t.speaker = "Оля";
    t.context = "ты строитель";
    t.skin = 5;
    t.event = "cmd";
    t.cmd = "give";
    t.decision = "pay";
    t.price = "3 шт. «Картошка»";
    const auto back = TalkRequest::from_json(t.to_json());
    // Stops the test on a refusal, since the lines below dereference the optional.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->price, t.price);
    EXPECT_TRUE(back->female());
    // A text never set has to come back as no value, not as an empty string.
    EXPECT_FALSE(back->text.has_value());

    // Words alone make a valid request: no event is set here, while an object with neither is
    // refused in the next test.
    TalkRequest words;
    words.text = "привет";
    words.engaged = true;
    const auto heard = TalkRequest::from_json(words.to_json());
    ASSERT_TRUE(heard && heard->text);
    EXPECT_EQ(*heard->text, "привет");
    EXPECT_TRUE(heard->engaged);
    EXPECT_FALSE(heard->female());  // no skin said: his

    WriteRequest w;
    w.bot = "Жора";
    w.kind = "ask";
    w.speaker = "Зина";
    w.need = "Стекло 4";
    const auto wb = WriteRequest::from_json(w.to_json());
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->need, "Стекло 4");
    EXPECT_EQ(wb->speaker, "Зина");
}

TEST(TalkShapes, wrong_shapes_are_refused_with_the_field_named) {
    struct Case {
        const char* json;
        const char* field;  // named in the reason
    };
    // A number in words is refused, not read as 5, and "to" must be a list of strings: a bare name
    // fails, and so does a list holding 1. An array in place of the object has no field to blame,
    // so its reason says "object".
    const Case commands[] = {{R"({"kind": "dance"})", "kind"}, {R"({"kind": 3})", "kind"},
                             {R"({"kind": "give", "count": "пять"})", "count"},
                             {R"({"kind": "give", "to": "Жора"})", "to"}, {R"({"kind": "give", "to": [1]})", "to"},
                             {R"(["give"])", "object"}};
    for (const Case& c : commands) {
        // Fresh for each row, so a reason left by an earlier row cannot satisfy the search below.
        std::string why;
        EXPECT_FALSE(BotCommand::from_json(Json::parse(c.json), &why)) << c.json;
        EXPECT_NE(why.find(c.field), std::string::npos) << c.json << ": " << why;
    }
    // Nothing is coerced: 1 does not pass for true, nor 2.5 for a skin.
    const Case talks[] = {{R"({"text": 1})", "text"}, {R"({"text": "a", "engaged": 1})", "engaged"},
                          {R"({"event": "cmd", "decision": "maybe"})", "decision"}, {R"({})", "event"},
                          {R"({"event": "greet", "skin": 2.5})", "skin"}, {R"(7)", "object"}};
    for (const Case& c : talks) {
        std::string why;
        EXPECT_FALSE(TalkRequest::from_json(Json::parse(c.json), &why)) << c.json;
        EXPECT_NE(why.find(c.field), std::string::npos) << c.json << ": " << why;
    }
    const Case writes[] = {{R"({"kind": "poem"})", "kind"}, {R"({"kind": "mail", "thread": ["a"]})", "thread"},
                           {R"({"kind": "diary", "bot": null, "events": 5})", "events"}, {R"(null)", "object"}};
    for (const Case& c : writes) {
        std::string why;
        EXPECT_FALSE(WriteRequest::from_json(Json::parse(c.json), &why)) << c.json;
        EXPECT_NE(why.find(c.field), std::string::npos) << c.json << ": " << why;
    }
    // An item word the bots do not know names no item; a negative count is none.
    const auto c = BotCommand::from_json(Json::parse(R"({"kind": "bring", "item": "unobtainium", "count": -4})"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->item, "");
    EXPECT_EQ(c->count, 0);
}

TEST(TalkShapes, a_said_count_is_capped_and_a_count_of_nothing_is_none) {
    struct Case {
        const char* json;
        int count;  // -1: the command is refused
    };
    // 1e12 does not fit a 32-bit int, so the cap has to come before the narrowing. A fraction is
    // cut, not rounded: 7.9 gives 7. The row of 1000 holds only while MAX_COUNT is at most 1000.
    const Case cases[] = {{R"({"kind": "give", "count": 1e12})", BotCommand::MAX_COUNT},
                          {R"({"kind": "give", "count": 1000})", BotCommand::MAX_COUNT},
                          {R"({"kind": "give", "count": -5})", 0},
                          {R"({"kind": "give", "count": 0})", 0},
                          {R"({"kind": "give", "count": 7.9})", 7},
                          {R"({"kind": "give", "count": "abc"})", -1},
                          {R"({"kind": "give", "count": []})", -1}};
    for (const Case& c : cases) {
        const auto cmd = BotCommand::from_json(Json::parse(c.json));
        // The -1 marks a refusal only in this table; a count of -5 in the JSON is accepted and
        // reads as 0.
        if (c.count < 0) {
            EXPECT_FALSE(cmd) << c.json;
            continue;
        }
        ASSERT_TRUE(cmd) << c.json;
        EXPECT_EQ(cmd->count, c.count) << c.json;
    }
}
