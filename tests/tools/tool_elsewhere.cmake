# run_elsewhere(out_var tool args...) : runs the tool in a fresh folder WORK
# with no LUMIVARDEN_ASSETS, fails on a non-zero exit or a warning that the
# resource folder is missing, and hands back what it printed.
function(run_elsewhere out_var tool)
  unset(ENV{LUMIVARDEN_ASSETS})
  execute_process(COMMAND ${tool} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${tool} exited with ${rc}:\n${out}${err}")
  endif()
  if("${out}${err}" MATCHES "missing")
    message(FATAL_ERROR "${tool} did not find its resource folder:\n${out}${err}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
