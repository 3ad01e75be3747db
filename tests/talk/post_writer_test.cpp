/*
 * Runs PostWriter::write over requests of several kinds and looks for required or forbidden
 * fragments instead of whole texts, since the wording may change with the seed. Every test starts
 * from the shared request() and then sets the fields its own case needs.
 */
#include "talk/post_writer.h"

#include <gtest/gtest.h>

namespace {

// The context shows a builder at work, which is why a mail must later hold "строю". Fields not set
// here keep their defaults until a test fills them.
WriteRequest request(const char* kind) {
    WriteRequest r;
    r.bot = "Жора";
    r.kind = kind;
    r.context = "ты строитель; строишь; твой дом готов на 12 из 40 блоков; сейчас ночь, могут вылезти зомби; "
                "в сумке: Бревно 5";
    r.speaker = "Оля";
    return r;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(PostWriter, a_request_mail_is_answered_by_how_the_bot_decided) {
    struct Case {
        const char* thread;
        const char* must_hold;
    };
    // A consent must restate need turned towards the reader: "принести ему Доски" becomes
    // "принести тебе Доски". A refusal or delay must carry the reason after its colon, and a price
    // the goods asked for.
    const Case cases[] = {
        {"Ты согласился и сейчас это сделаешь.", "принести тебе Доски"},
        {"Ты отказываешься: у меня нет Доски, и добыть негде.", "у меня нет Доски, и добыть негде"},
        {"Ты просишь подождать: я ранен, сперва отлежусь.", "я ранен, сперва отлежусь"},
        {"Ты сделаешь это за плату: пусть принесёт и бросит рядом с тобой 3 шт. «Картошка».", "3 шт. «Картошка»"},
    };
    for (const Case& c : cases) {
        for (uint64_t seed = 0; seed < 3; ++seed) {
            WriteRequest r = request("cmd_mail");
            r.need = "принести ему Доски";
            r.thread = c.thread;
            const auto text = PostWriter::write(r, seed).text;
            EXPECT_TRUE(has(text, c.must_hold)) << c.thread << " → " << text;
        }
    }
    // A decision it cannot read gets no text: the bot's own fallback answers.
    WriteRequest odd = request("cmd_mail");
    odd.thread = "что-то непонятное";
    EXPECT_TRUE(PostWriter::write(odd, 0).text.empty());
}

TEST(PostWriter, each_kind_writes_from_its_own_fields) {
    WriteRequest ask = request("ask");
    ask.speaker = "Зина";
    ask.need = "Стекло 4, Доски 10";
    for (uint64_t seed = 0; seed < 3; ++seed) {
        const auto text = PostWriter::write(ask, seed).text;
        EXPECT_TRUE(has(text, "Стекло 4, Доски 10")) << text;
        EXPECT_TRUE(has(text, "Зина")) << text;
    }
    WriteRequest diary = request("diary");
    diary.events = "построил стену; нашёл песок у реки";
    // The semicolon parts two events, and each must become a sentence with a capital and a full
    // stop. Cyrillic letters take two bytes in UTF-8, so raising the first one cannot work on a
    // single byte.
    const auto entry = PostWriter::write(diary, 7).text;
    EXPECT_TRUE(has(entry, "Построил стену.")) << entry;
    EXPECT_TRUE(has(entry, "Нашёл песок у реки.")) << entry;
    // Without events there is no entry, although the context is still filled in.
    diary.events.clear();
    EXPECT_TRUE(PostWriter::write(diary, 7).text.empty());

    // A mail answers what the other wrote last, and tells what the bot does.
    WriteRequest mail = request("mail");
    mail.thread = "Жора: привет\nОля: привет! как ты там?";
    for (uint64_t seed = 0; seed < 4; ++seed) {
        const auto answer = PostWriter::write(mail, seed).text;
        EXPECT_TRUE(has(answer, "Оля")) << answer;
        EXPECT_TRUE(has(answer, "хорошо") || has(answer, "помаленьку") || has(answer, "в порядке")) << answer;
        EXPECT_TRUE(has(answer, "строю")) << answer;
        // size() counts bytes, so a Cyrillic text reaches the limit at about half as many letters.
        EXPECT_LE(answer.size(), PostWriter::MAX_BYTES);
    }
    mail.thread = "Оля: спасибо за доски";
    const auto welcome = PostWriter::write(mail, 1).text;
    EXPECT_TRUE(has(welcome, "Не за что") || has(welcome, "Обращайся") || has(welcome, "помочь")) << welcome;

    WriteRequest reply = request("forum_reply");
    reply.title = "Где искать песок";
    // The last line here is the bot's own, so answering simply the last author would make it
    // address itself.
    reply.thread = "Оля: у реки полно\nЖора: спасибо";
    bool named = false;
    for (uint64_t seed = 0; seed < 8; ++seed) {
        const auto text = PostWriter::write(reply, seed).text;
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(has(text, "Жора,")) << "the bot answers others, not itself: " << text;
        // One reply may name neither the author nor the title; at least one of the eight must.
        named = named || has(text, "Оля") || has(text, "Где искать песок");
    }
    EXPECT_TRUE(named);

    // A topic comes back in title and body, while the kinds above are read from text.
    const auto topic = PostWriter::write(request("forum_topic"), 0);
    EXPECT_FALSE(topic.title.empty());
    EXPECT_FALSE(topic.body.empty());
    EXPECT_TRUE(topic.text.empty());
}

TEST(PostWriter, her_words_are_in_her_gender) {
    WriteRequest r = request("forum_reply");
    r.thread = "Оля: как вы?";
    r.title = "Жизнь в колонии";
    bool female_form = false;
    for (uint64_t seed = 0; seed < 30; ++seed) {
        r.skin = 3;
        const auto text = PostWriter::write(r, seed).text;
        EXPECT_FALSE(has(text, ", согласен.")) << text;  // "кто со мной согласен?" asks others: not hers
        EXPECT_FALSE(has(text, "Сам сейчас")) << text;
        // Not every wording holds a gendered word, so the feminine form has to turn up only once
        // in thirty seeds, while the masculine ones must be missing from all of them.
        female_form = female_form || has(text, "согласна") || has(text, "Сама сейчас");
    }
    EXPECT_TRUE(female_form);
}
