# The clang tree of tools/fuzz.sh: every library instrumented for coverage and the sanitizers.
# Its warnings are not errors: clang's differ from g++'s, which the other trees hold to.
if(PM_FUZZ)
  add_compile_options(-Wno-error -fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# fuzz/replay_main.cpp, compiled once for every harness of a test tree.
function(pm_fuzz_replay_main)
  if(NOT TARGET pm_fuzz_replay_main)
    add_library(pm_fuzz_replay_main OBJECT ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_compile_options(pm_fuzz_replay_main PRIVATE $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()

# The fuzzing harnesses of a module: fuzz/<name>_fuzz.cpp, each defining
# LLVMFuzzerTestOneInput, becomes the program fuzz_<name>. In the clang tree
# (PM_FUZZ) it links libFuzzer and tools/fuzz.sh runs it; in a test tree it
# links fuzz/replay_main.cpp and is the CTest test fuzz_<name>, which runs it
# over its regression corpus fuzz/corpus/<name>/ under that tree's sanitizers.
function(pm_module_fuzz module)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT PM_FUZZ AND NOT PM_BUILD_TESTS)
    return()
  endif()
  file(GLOB harnesses CONFIGURE_DEPENDS ${ARG_DIR}/fuzz/*_fuzz.cpp)
  foreach(harness IN LISTS harnesses)
    get_filename_component(stem ${harness} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    set(target fuzz_${name})
    if(PM_FUZZ)
      add_executable(${target} ${harness})
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    else()
      pm_fuzz_replay_main()
      add_executable(${target} ${harness} $<TARGET_OBJECTS:pm_fuzz_replay_main>)
      target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
      add_test(NAME ${target} COMMAND ${target} ${ARG_DIR}/fuzz/corpus/${name})
      set_tests_properties(${target} PROPERTIES ENVIRONMENT
                           "QT_QPA_PLATFORM=offscreen;PM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
    target_link_libraries(${target} PRIVATE ${module} ${ARG_LIBS})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  endforeach()
endfunction()
