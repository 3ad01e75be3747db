#include "net/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Json;

namespace {

std::string text_of(const Json& v) {
    std::string out;
    JsonText::value(out, v);
    return out;
}

// Whatever is written reads back as the same value and the same kind of
// number: rows are stored as read, and their readers tell integers from reals.
TEST(JsonText, ValuesReadBackUnchanged) {
    const Json cases[] = {
        Json(0),
        Json(-42),
        Json(std::numeric_limits<int64_t>::min()),
        Json(std::numeric_limits<uint64_t>::max()),
        Json(3000.0),
        Json(-0.5),
        Json(0.1),
        Json(1.0 / 3.0),
        Json(1e300),
        Json(-2.5e-308),
        Json(123456789012345678.0),
        Json(true),
        Json(nullptr),
        Json("plain"),
        Json("кавычки \" и \\ и \n\t\x01"),
        Json::array(),
        Json::object(),
        Json::array({115, 1.5, 2.5, 3000.0, -1, Json::array({1, 2}), Json{{"k", "v"}}}),
        Json{{"inv", {{"145", 20}}}, {"hp", 18.5}, {"ник", "Ёж"}},
    };
    for (const Json& v : cases) {
        const std::string text = text_of(v);
        const Json back = Json::parse(text);
        EXPECT_EQ(back, v) << text;
        EXPECT_EQ(back.is_number_float(), v.is_number_float()) << text;
        EXPECT_EQ(back.is_number_integer(), v.is_number_integer()) << text;
        EXPECT_EQ(back.dump(), v.dump()) << text;  // the same numbers, bit for bit
    }
}

TEST(JsonText, NonFiniteRealsAndBrokenTextStayValidJson) {
    EXPECT_EQ(text_of(Json(std::nan(""))), "null");
    EXPECT_EQ(text_of(Json(-std::numeric_limits<double>::infinity())), "null");
    // A stray byte in a name is replaced, the rest kept.
    const Json back = Json::parse(text_of(Json::array({std::string("Ёж\xff!")})));
    EXPECT_EQ(back[0].get<std::string>(), "Ёж\xEF\xBF\xBD!");
    std::string key;
    JsonText::id_key(key, -17);
    EXPECT_EQ(key, "\"-17\":");
}

}  // namespace
