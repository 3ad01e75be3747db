/*
 * Feeds literal request text to HttpHead::parse and literal form text to HttpForm, then compares
 * the parts that come out. No socket takes part, so odd input such as an empty request can be
 * given directly.
 */
#include "engine/net/http_head.h"

#include <gtest/gtest.h>

using engine::HttpForm;
using engine::HttpHead;

TEST(HttpHead, reads_the_request_line_headers_and_query) {
    // The first question mark ends the path and the second ends the query, so "?extra" stays in
    // the target alone. The line without a colon does not stop the headers around it from being
    // read.
    const HttpHead h = HttpHead::parse(
        "POST /g/kick?id=5&key=k?extra HTTP/1.1\r\nHost: 127.0.0.1:27080\r\ncookie:  a=1; s=tok \r\n"
        "Cookie: b=2\r\nbroken line\r\n\r\nbody after the head");
    EXPECT_EQ(h.method, "POST");
    EXPECT_EQ(h.target, "/g/kick?id=5&key=k?extra");
    EXPECT_EQ(h.path, "/g/kick");
    EXPECT_EQ(h.query, "id=5&key=k");
    EXPECT_EQ(h.header("HOST").value_or(""), "127.0.0.1:27080");
    EXPECT_EQ(h.headers_named("Cookie"), (std::vector<std::string>{"a=1; s=tok", "b=2"}));
    EXPECT_FALSE(h.header("Content-Length"));
    // A request line of one word has the root as its target.
    EXPECT_EQ(HttpHead::parse("GET\r\n\r\n").target, "/");
    EXPECT_EQ(HttpHead::parse("").path, "/");
}

TEST(HttpForm, decodes_values_and_keeps_what_is_no_valid_escape) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a+b", "a b"},
        {"%D0%A1%D0%A2%D0%95%D0%A0%D0%95%D0%A2%D0%AC", "СТЕРЕТЬ"},
        {"100%", "100%"},
        {"%zz%4", "%zz%4"},
        {"%2B%26%3D", "+&="},
        {"%", "%"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpForm::decode(c.in), c.out) << c.in;
    EXPECT_EQ(HttpForm::value("acc=3&item=&n=5", "n"), "5");
    EXPECT_EQ(HttpForm::value("acc=3&item=&n=5", "item"), "");
    // The whole name has to match: "account=3" comes first but is no answer for "acc".
    EXPECT_EQ(HttpForm::value("account=3&acc=4", "acc"), "4");
    // An absent name reads the same as an empty value, so callers cannot tell them apart.
    EXPECT_EQ(HttpForm::value("x=1", "acc"), "");
    EXPECT_EQ(HttpForm::decode(HttpForm::encode("Тест & +=/ ~")), "Тест & +=/ ~");
}

TEST(HttpForm, secrets_compare_whole) {
    EXPECT_TRUE(engine::same_secret("Тайна-42", "Тайна-42"));
    EXPECT_FALSE(engine::same_secret("Тайна-42", "Тайна-43"));
    EXPECT_FALSE(engine::same_secret("Тайна-42", "Тайна-4"));
    EXPECT_FALSE(engine::same_secret("", "x"));
    EXPECT_TRUE(engine::same_secret("", ""));
}
