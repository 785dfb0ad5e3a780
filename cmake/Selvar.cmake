# selvar_library(NAME DIR DEPS...): one static library per source folder,
# made of every .cpp there, with the alias selvar::NAME.
function(selvar_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(selvar_${name} STATIC ${sources})
    target_include_directories(selvar_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
    target_link_libraries(selvar_${name} PUBLIC ${ARGN})
  else()
    # Nothing built yet in this folder: keep the name usable by dependents.
    add_library(selvar_${name} INTERFACE)
    target_include_directories(selvar_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
    target_link_libraries(selvar_${name} INTERFACE ${ARGN})
  endif()
  add_library(selvar::${name} ALIAS selvar_${name})
endfunction()

# selvar_test_flags(TARGET): how test code is compiled. The code under test
# keeps its own flags; the test programs take line tables only, and -O1 in
# the plain build (half the compile time of the product's -O2 -g) or -O0 in
# the sanitizer builds (half that of -O1 once instrumented; the libraries
# stay at -O1). The headers they all include come precompiled once, from
# selvar_test_headers.
function(selvar_test_flags target)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    if(SELVAR_SANITIZER)
      target_compile_options(${target} PRIVATE -O0 -g1)
    else()
      target_compile_options(${target} PRIVATE -O1 -g1)
    endif()
  endif()
  if(TARGET selvar_test_headers AND NOT target STREQUAL "selvar_test_headers")
    target_precompile_headers(${target} REUSE_FROM selvar_test_headers)
  endif()
  # The same definitions everywhere, or the precompiled headers do not apply.
  target_link_libraries(${target} PRIVATE GTest::gtest)
  target_compile_definitions(${target} PRIVATE
    SELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SELVAR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# selvar_test(NAME SOURCES... LIBS ... [LABELS ...] [POSIX_SOURCES ...]
#             [WINDOWS_SOURCES ...]): a GoogleTest program run by CTest.
# Tests labelled "gui" share one X server, whose input focus is a single
# resource: they run one at a time, beside the other tests. POSIX_SOURCES
# need POSIX-only fixtures (fork, local servers, the system's tools): the
# Windows build leaves them out, and builds WINDOWS_SOURCES instead.
# With SELVAR_TEST_PER_PROGRAM (the sanitizer builds and the Windows build
# under its emulator) CTest runs each program once, all its tests in one
# process, through scripts/gtest-program: a process start costs about half
# a second under ThreadSanitizer and seconds under Wine. Otherwise each test
# is a CTest test of its own. With ONE_PROCESS the caller adds the program's
# CTest tests itself, with selvar_test_program.
function(selvar_test name)
  cmake_parse_arguments(T "ONE_PROCESS" "" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;LIBS;LABELS" ${ARGN})
  if(WIN32)
    list(APPEND T_SOURCES ${T_WINDOWS_SOURCES})
  else()
    list(APPEND T_SOURCES ${T_POSIX_SOURCES})
  endif()
  set(extra)
  if("gui" IN_LIST T_LABELS)
    set(extra RESOURCE_LOCK display)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  selvar_test_flags(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(T_ONE_PROCESS)
    # The caller adds its tests with selvar_test_program.
  elseif(SELVAR_TEST_PER_PROGRAM)
    selvar_test_program(${name} ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ${extra})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ${extra})
  endif()
endfunction()

# selvar_test_program(TARGET TEST [FILTER]): the CTest test TEST runs the
# GoogleTest program TARGET once, all its tests (or those FILTER selects) in
# one process. The runner names each failed test with its message, records
# a test that crashes or hangs the program and runs the tests after it
# again, and writes every result to test-results/TEST.xml.
function(selvar_test_program target test)
  find_program(SELVAR_PYTHON python3 REQUIRED)
  set(filter)
  if(ARGC GREATER 2)
    set(filter --filter ${ARGV2})
  endif()
  add_test(NAME ${test}
    COMMAND ${SELVAR_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/gtest-program
      --xml ${PROJECT_BINARY_DIR}/test-results/${test}.xml ${filter} --
      ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
  set_tests_properties(${test} PROPERTIES TIMEOUT 1800)
endfunction()
