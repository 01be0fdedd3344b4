# One static library per module, built from every source below the module's
# folder except its tests/ and fuzz/, GoogleTest programs from tests/ (the race
# tests in one of their own, see pm_module_tests) and
# one fuzzing harness per fuzz/<name>_fuzz.cpp (cmake/Fuzz.cmake).
# Sources are globbed so that modules grow without touching shared lists.

include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)

# No test runs unbounded: one that hangs fails after this many seconds instead
# of holding the run. It bounds a shard of a GoogleTest program (see
# pm_test_shards; the longest take under half a minute) under the sanitizers on
# a loaded machine with two cores. A test that needs longer
# sets its own TIMEOUT beside a comment that says why; pm_bound_tests() gives
# this one to every other test.
set(PM_TEST_TIMEOUT 180)

# Unity builds: a module's sources compile PM_UNITY_BATCH at a time as one
# translation unit, so the Qt and standard headers they all include are parsed
# once per batch instead of once per file. Every source still has to compile
# on its own includes, which tools/check-includes.sh checks outside the
# batches. A module whose files cannot share a translation unit says why beside
# its pm_module(... NO_UNITY).
# The test programs compile in batches too (most of the sanitizer tree's
# compile time was their sources, each parsing GoogleTest, Qt and the standard
# headers anew), so the file-local names of a module's tests/ must differ from
# file to file as well: a helper, constant or fixture in one test's anonymous
# namespace takes a name of its own (prefixed with what its file tests), and a
# test opens a namespace (using namespace) where no later file of its batch
# would see it. A module whose tests cannot share a batch says why beside its
# pm_module(... NO_TEST_UNITY).
option(PM_UNITY "Compile each module's sources in batches (unity build)" ON)
set(PM_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")

function(pm_unity_build target)
  if(PM_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PM_UNITY_BATCH})
    # In a batch every source but the first counts as an included header, for
    # which g++ warns of a class whose member has a file-local type; in the
    # source itself that is no fault, and tools/check-includes.sh still warns
    # where a real header does it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(pm_module name)
  cmake_parse_arguments(ARG "QT;NO_UNITY;NO_TEST_UNITY;CASE_PER_PROCESS" "DIR" "LIBS;TEST_LIBS;RACE_TESTS;FUZZ_LIBS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    if(NOT ARG_NO_UNITY)
      pm_unity_build(${name})
    endif()
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_LIBS})
  if(ARG_QT AND sources)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_QT)
    set(qt_flag QT)
  endif()
  if(ARG_CASE_PER_PROCESS)
    set(qt_flag ${qt_flag} CASE_PER_PROCESS)
  endif()
  if(ARG_NO_TEST_UNITY)
    set(qt_flag ${qt_flag} NO_UNITY)
  endif()
  pm_module_tests(${name} ${qt_flag} DIR ${ARG_DIR} LIBS ${ARG_TEST_LIBS}
                  RACE_TESTS ${ARG_RACE_TESTS})
  pm_module_fuzz(${name} DIR ${ARG_DIR} LIBS ${ARG_FUZZ_LIBS})
  pm_bound_tests_later()
endfunction()

# The module's tests make two programs. <name>_race_tests holds its race tests:
# tests/*_race_test.cpp and the files RACE_TESTS names (threaded tests that the
# ThreadSanitizer tree runs as well), so that tree (tools/tsan-tests.sh) builds
# them and the code they test alone. <name>_tests holds the others. Sources in
# tests/ that are no tests (helpers, not *_test.cpp) go into both; CTest runs
# every test of both.
function(pm_module_tests name)
  cmake_parse_arguments(ARG "QT;NO_UNITY;CASE_PER_PROCESS" "DIR" "LIBS;RACE_TESTS" ${ARGN})
  if(NOT PM_BUILD_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/tests/*.cpp)
  set(support_sources ${test_sources})
  list(FILTER support_sources EXCLUDE REGEX "_test\\.cpp$")
  set(race_sources ${test_sources})
  list(FILTER race_sources INCLUDE REGEX "/([a-z0-9_]+_)?race_test\\.cpp$")
  foreach(file IN LISTS ARG_RACE_TESTS)
    list(APPEND race_sources ${ARG_DIR}/tests/${file})
  endforeach()
  set(plain_sources ${test_sources})
  if(support_sources OR race_sources)
    list(REMOVE_ITEM plain_sources ${support_sources} ${race_sources})
  endif()
  if(ARG_QT)
    set(qt_flag QT)
  endif()
  if(ARG_CASE_PER_PROCESS)
    set(qt_flag ${qt_flag} CASE_PER_PROCESS)
  endif()
  if(ARG_NO_UNITY)
    set(qt_flag ${qt_flag} NO_UNITY)
  endif()
  if(plain_sources)
    pm_test_program(${name}_tests ${qt_flag} MODULE ${name} DIR ${ARG_DIR}
                    SOURCES ${plain_sources} ${support_sources} LIBS ${ARG_LIBS})
  endif()
  if(race_sources)
    pm_test_program(${name}_race_tests ${qt_flag} MODULE ${name} DIR ${ARG_DIR}
                    SOURCES ${race_sources} ${support_sources} LIBS ${ARG_LIBS})
  endif()
endfunction()

function(pm_test_program target)
  cmake_parse_arguments(ARG "QT;NO_UNITY;CASE_PER_PROCESS" "MODULE;DIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_MODULE} ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # Test code compiles unoptimised in the sanitizer trees: it is most of the
  # build's compile time and little of its run time, which the code under test
  # (optimised) spends.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  if(NOT ARG_NO_UNITY)
    pm_unity_build(${target})
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_CASE_PER_PROCESS)
    set(case_flag CASE_PER_PROCESS)
  endif()
  pm_test_shards(${target} ${case_flag} DIR ${ARG_DIR} SOURCES ${ARG_SOURCES})
endfunction()

# A GoogleTest program runs as a few CTest tests, each a shard of its cases
# (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) in one process. Starting a process
# under the sanitizers and Qt costs more than most cases do, so a process per
# case spent most of a run starting processes; a shard of about
# PM_TESTS_PER_SHARD cases still lets CTest spread a large program over the
# cores. A failing shard's output names its failed cases, and one that runs out
# of time ends on the [ RUN ] line of the case that hung. The count comes from
# the TEST lines of the sources (a parameterised case counts once).
# Cases of a suite named *ProcessWide* set state that lasts for the rest of
# their process (a singleton made once, a default locked for good), and race
# tests leave threads and services behind them, so those run each in a process
# of their own, as do all cases of a module that says CASE_PER_PROCESS.
set(PM_TESTS_PER_SHARD 40)

function(pm_test_shards target)
  cmake_parse_arguments(ARG "CASE_PER_PROCESS" "DIR" "SOURCES" ${ARGN})
  set(environment "QT_QPA_PLATFORM=offscreen;PM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_CASE_PER_PROCESS OR target MATCHES "_race_tests$")
    pm_test_each_case(${target} "*" DIR ${ARG_DIR} ENVIRONMENT "${environment}")
    return()
  endif()
  set(cases 0)
  set(process_wide FALSE)
  foreach(source IN LISTS ARG_SOURCES)
    file(STRINGS ${source} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH lines count)
    math(EXPR cases "${cases} + ${count}")
    if(lines MATCHES "ProcessWide")
      set(process_wide TRUE)
    endif()
  endforeach()
  set(shared_cases "")
  if(process_wide)
    pm_test_each_case(${target} "*ProcessWide*" DIR ${ARG_DIR} ENVIRONMENT "${environment}")
    set(shared_cases ";GTEST_FILTER=-*ProcessWide*")
  endif()
  math(EXPR shards "(${cases} + ${PM_TESTS_PER_SHARD} - 1) / ${PM_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}.${index})
    add_test(NAME ${name} COMMAND ${target} WORKING_DIRECTORY ${ARG_DIR}/tests)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}${shared_cases}"
      TIMEOUT ${PM_TEST_TIMEOUT})
  endforeach()
endfunction()

# The cases of the program that match the filter, each a CTest test of its own.
function(pm_test_each_case target filter)
  cmake_parse_arguments(ARG "" "DIR;ENVIRONMENT" "" ${ARGN})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "${filter}"
    WORKING_DIRECTORY ${ARG_DIR}/tests
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT ${PM_TEST_TIMEOUT})
endfunction()

# Gives PM_TEST_TIMEOUT to every test of the calling folder added with
# add_test() that has no time-out of its own, once the folder's CMakeLists.txt
# is read.
function(pm_bound_tests_later)
  cmake_language(DEFER GET_CALL_IDS deferred)
  if(NOT "pm_bound_tests" IN_LIST deferred)
    cmake_language(DEFER ID pm_bound_tests CALL pm_bound_tests)
  endif()
endfunction()

function(pm_bound_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${PM_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()

# A Google Benchmark program from bench/<name>.cpp.
function(pm_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# A shared library that exports only the plain C names of its export map.
function(pm_shared_library name)
  cmake_parse_arguments(ARG "" "CORE;MAP" "" ${ARGN})
  add_library(${name} SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  get_target_property(core_type ${ARG_CORE} TYPE)
  if(core_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} PRIVATE ${ARG_CORE})
  else()
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_CORE}>")
  endif()
  target_link_options(${name} PRIVATE "-Wl,--version-script=${ARG_MAP}" "-Wl,--no-undefined")
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${ARG_MAP})
endfunction()
