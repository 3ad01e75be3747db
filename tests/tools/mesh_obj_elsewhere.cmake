# mesh_obj from a folder outside the source tree meshes its chunk without a
# warning about missing assets.
include(${CMAKE_CURRENT_LIST_DIR}/tool_elsewhere.cmake)
run_elsewhere(log ${TOOL} --out=${WORK}/chunk.obj)
if(NOT EXISTS ${WORK}/chunk.obj)
  message(FATAL_ERROR "mesh_obj wrote no chunk.obj:\n${log}")
endif()
