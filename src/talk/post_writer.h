#pragma once
// What a bot writes: pager mail (answers, answers to requests, asking for
// materials) and forum posts (its diary, replies, new topics), from our own
// templates, in the bot's words and gender, the choice drawn from a seed.
#include <cstdint>
#include <string>

#include "bot/write_request.h"

class PostWriter {
public:
    // The server's limit is 400 characters a mail; bots cut to 380 themselves.
    static constexpr size_t MAX_BYTES = 760;

    struct Post {
        std::string text;   // every kind but "forum_topic"
        std::string title;  // "forum_topic"
        std::string body;   // "forum_topic"
    };
    static Post write(const WriteRequest& request, uint64_t seed);

private:
    static std::string mail(const WriteRequest& r, uint64_t seed);
    static std::string cmd_mail(const WriteRequest& r, uint64_t seed);
    static std::string ask(const WriteRequest& r, uint64_t seed);
    static std::string diary(const WriteRequest& r, uint64_t seed);
    static std::string forum_reply(const WriteRequest& r, uint64_t seed);
    static Post forum_topic(const WriteRequest& r, uint64_t seed);
};
