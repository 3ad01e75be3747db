# The colony flight runs a server and two whole bot programs from the town to
# a landing on another planet: a few minutes of flight after the loading and
# the boarding, longer on a busy machine. It keeps its own limits per leg
# (at most 21 minutes in all), so this one waits for those to report.
set_tests_properties("BotColony.an_explorer_and_a_builder_fly_the_rocket_to_the_colony" PROPERTIES TIMEOUT 1500)
