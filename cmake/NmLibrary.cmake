# nm_library(<folder> [LINKS targets...])
# Builds every .cpp of src/<folder> into the static library nm_<folder>.
# Sources are globbed so that adding a file needs no edit of a CMakeLists.
function(nm_library folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  # A program's entry point (<name>_main.cpp) is not part of the library.
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  add_library(nm_${folder} STATIC ${sources})
  target_include_directories(nm_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(nm_${folder} PUBLIC ${ARG_LINKS})
endfunction()

# nm_tests(<folder> [LINKS targets...])
# Builds every .cpp of tests/<folder> into one GoogleTest program and registers
# it with CTest in a few shards. A shard is one process running a slice of the
# program's tests: starting a Qt program costs more than most tests do, above
# all under the sanitizers, so a process per test would cost more than the
# tests themselves. Widget tests run on Qt's offscreen platform.
set(NM_TEST_SHARDS 3 CACHE STRING "Processes each test program is split into under CTest")
function(nm_tests folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target nm_${folder}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} nm_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE NM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  # A test program spends its time in the libraries it tests; its own code
  # compiled unoptimised takes half the compile time and runs as fast.
  target_compile_options(${target} PRIVATE -O0)
  # Unoptimised test code is mostly header parsing: larger units pay off.
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 32)
  math(EXPR last "${NM_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${folder}/${shard} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${folder}/${shard} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;GTEST_TOTAL_SHARDS=${NM_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# nm_program(<name> <folder> [LINKS targets...])
# Builds src/<folder>/<lowercase name>_main.cpp into the program <name>.
function(nm_program name folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  string(TOLOWER ${name} lower)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/${folder}/${lower}_main.cpp)
  target_link_libraries(${name} PRIVATE nm_${folder} ${ARG_LINKS})
endfunction()
