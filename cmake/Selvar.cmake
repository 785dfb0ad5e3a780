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

# selvar_test(NAME SOURCES... LIBS ... [LABELS ...] [POSIX_SOURCES ...]
#             [WINDOWS_SOURCES ...]): a GoogleTest program run by CTest.
# Tests labelled "gui" share one X server, whose input focus is a single
# resource: they run one at a time, beside the other tests. POSIX_SOURCES
# need POSIX-only fixtures (fork, local servers, the system's tools): the
# Windows build leaves them out, and builds WINDOWS_SOURCES instead.
function(selvar_test name)
  cmake_parse_arguments(T "" "" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;LIBS;LABELS" ${ARGN})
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
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SELVAR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(CMAKE_CROSSCOMPILING)
    # Under the emulator every test of the program runs in one process:
    # its start-up costs seconds, paid once. The runner names each failed
    # test and writes every result to test-results/NAME.xml.
    find_program(SELVAR_PYTHON python3 REQUIRED)
    add_test(NAME ${name}
      COMMAND ${SELVAR_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/wine-gtest
        --xml ${PROJECT_BINARY_DIR}/test-results/${name}.xml --
        ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 1800 ${extra})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ${extra})
  endif()
endfunction()
