#pragma once
// A faster game clock for the whole-program tests: a server and bots whose
// minutes of play take a fraction of the minutes on the wall. The scale
// comes from LUMIVARDEN_TEST_CLOCK (game seconds per real second, 1 to 4);
// unset or out of range it is 1. A client that sets it against a real server
// gains nothing: the server judges moves and work on its own clock.
namespace engine {

double test_clock_scale();

}  // namespace engine
