# One library per source folder, one test program per test folder, one
# benchmark program per bench folder. Sources are globbed so that a new file
# needs no edit here (re-run cmake after adding one; CONFIGURE_DEPENDS does it).

# The .cpp files of the current folder, recursively, leaving out every
# sub-folder that has a CMakeLists.txt of its own: that one is its own target
# (tests/engine/physics is not part of engine_tests).
function(lv_own_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(own "")
  foreach(src ${srcs})
    set(keep TRUE)
    foreach(list_file ${lists})
      get_filename_component(sub ${list_file} DIRECTORY)
      string(FIND "${src}" "${sub}/" at)
      if(at EQUAL 0)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND own ${src})
    endif()
  endforeach()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# lv_library(name DEPS dep...) : the .cpp files of the current folder, recursively.
function(lv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  lv_own_sources(srcs)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY LV_LIBRARIES ${name})
endfunction()

# lv_tests(name DEPS dep...) : every *_test.cpp of the current folder, recursively.
function(lv_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  lv_own_sources(srcs)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE LV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LUMIVARDEN_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()

# lv_bench(name DEPS dep...) : every .cpp of the current folder, one program.
function(lv_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  lv_own_sources(srcs)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lv_bench_main benchmark::benchmark)
  lv_assets_beside(${name})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt,
# engine first; other targets may name each other in any order.
function(lv_add_folders)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/engine/CMakeLists.txt)
    add_subdirectory(engine)
  endif()
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(NOT child STREQUAL "engine" AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# lv_assets_beside(target) : links the resource folder beside the program,
# where the program looks for it first, so that it finds its assets whatever
# the working folder it is started from.
function(lv_assets_beside target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${PROJECT_SOURCE_DIR}/assets $<TARGET_FILE_DIR:${target}>/assets)
endfunction()
