# herd_library(<name> <source>...)
# The library herd::<name>, whose public headers are all that lies in include/.
function(herd_library name)
  add_library(herd_${name} STATIC ${ARGN})
  add_library(herd::${name} ALIAS herd_${name})
  set_target_properties(herd_${name} PROPERTIES EXPORT_NAME ${name} POSITION_INDEPENDENT_CODE ON)
  # Without this, position-independent code may not inline its own functions.
  target_compile_options(herd_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>)
  target_compile_features(herd_${name} PUBLIC cxx_std_23)
  target_include_directories(herd_${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>)
endfunction()

# herd_test_program(<name> SOURCES <source>... LIBRARIES <library>...)
function(herd_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/crates/json/tests/support)
endfunction()

# herd_test(<name> SOURCES <source>... LIBRARIES <library>...)
# The same, with each of its cases made known to CTest.
function(herd_test name)
  herd_test_program(${name} ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endfunction()
