/*
 * Returns an empty text for each utterance; the once-flag limits the warning to the first call.
 */
#include "talk/hearing.h"

#include "engine/core/log.h"

std::string Hearing::hear(std::string_view) {
    std::call_once(_told, [] {
        engine::log_warn("[talk] распознавание речи недоступно (нет обученной модели): голос игроков слышу как "
                         "тишину, просьбы принимаю только по почте");
    });
    return {};
}
