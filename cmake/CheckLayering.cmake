# Run as a test: cmake -DSRC=<src dir> -P CheckLayering.cmake
# The planet and the World sit below every subsystem that plugs into them: a
# file of src/planet/ or src/world/ that includes a subsystem's folder turns
# the hub upside down again. Fails with every such include listed.
set(low_folders planet world)
set(subsystems sky creatures structures tutorial houses audio props net player)
string(JOIN "|" banned ${subsystems})
set(found "")
foreach(folder ${low_folders})
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${banned})/")
    foreach(line ${lines})
      file(RELATIVE_PATH rel ${SRC} ${f})
      string(STRIP "${line}" line)
      string(APPEND found "  ${rel}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "planet/ and world/ must not include a subsystem folder:\n${found}")
endif()
