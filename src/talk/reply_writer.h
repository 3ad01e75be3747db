#pragma once
// What a bot says aloud: its answer to a request (by the decision), its
// report of finished work, its reaction to a blow or to a contested landing
// pod, its greeting, and its answer to a player's plain words. Pure: the
// line depends only on the request and the seed of the choice.
#include <cstdint>
#include <string>
#include <vector>

#include "bot/talk_request.h"
#include "talk/request_grammar.h"

class ReplyWriter {
public:
    explicit ReplyWriter(const RequestGrammar& grammar) : _grammar(grammar) {}

    // "" when the bot has nothing to say (plain words not meant for it).
    std::string reply(const TalkRequest& request, const std::vector<std::string>& bot_names, uint64_t seed) const;

private:
    struct Said;  // the request with its situation read and its values
    std::string answer_cmd(const Said& said, uint64_t seed) const;
    std::string answer_text(const Said& said, const std::vector<std::string>& bot_names, uint64_t seed) const;

    const RequestGrammar& _grammar;
};
