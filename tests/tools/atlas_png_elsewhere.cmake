# atlas_png from a folder outside the source tree paints the same atlas as
# with the resource folder named outright: the supplied tiles (brick, the
# workbench) are there, not left black.
include(${CMAKE_CURRENT_LIST_DIR}/tool_elsewhere.cmake)
run_elsewhere(log ${TOOL} --out=${WORK}/found.png --scale=1)
set(ENV{LUMIVARDEN_ASSETS} ${ASSETS})
execute_process(COMMAND ${TOOL} --out=${WORK}/named.png --scale=1 WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "atlas_png with LUMIVARDEN_ASSETS exited with ${rc}")
endif()
file(SHA256 ${WORK}/found.png found)
file(SHA256 ${WORK}/named.png named)
if(NOT found STREQUAL named)
  message(FATAL_ERROR "the atlas painted from another folder differs from the one with the named resource folder")
endif()
