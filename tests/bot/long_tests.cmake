# Read by CTest after the discovered tests. The whole-program runs below take
# minutes each; their COST (seconds, roughly) makes a parallel run start them
# first, so that the suite's wall time is the longest of them rather than one
# of them started after the short tests.
#
# The colony flight runs a server and two whole bot programs from the town to
# a landing on another planet: a few minutes of flight after the loading and
# the boarding, longer on a busy machine. It keeps its own limits per leg
# (at most 21 minutes in all), so this one waits for those to report. It
# runs on the doubled test clock: about half its minutes of play on the wall.
set_tests_properties("BotColony.an_explorer_and_a_builder_fly_the_rocket_to_the_colony"
  PROPERTIES TIMEOUT 1500 COST 420)
set_tests_properties("BotCrewSoak.a_server_and_seven_bots_of_every_role_run_a_hundred_seconds" PROPERTIES COST 110)
set_tests_properties("BotSoak.three_bots_of_three_roles_start_their_houses_and_the_world_file_keeps_them"
  PROPERTIES COST 110)
