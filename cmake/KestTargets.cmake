# Helpers shared by every folder's CMakeLists.txt.

# Sources of a library folder: every .cpp in it except program drivers (*_main.cpp).
function(kest_library_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# kest_add_test(NAME LABEL <unit|cli|gui> SOURCES ... [LIBS ...] [ENV ...])
# A GoogleTest executable registered with CTest under one label. Test data paths reach
# the test through the environment: KEST_SOURCE_DIR and KEST_BINARY_DIR. A gui test runs on
# a display of its own, so that gui tests can run at once.
function(kest_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_LABEL STREQUAL "gui")
    # The longest gui program takes about 200 s in the sanitizer build with four at once on
    # a busy machine.
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/own-display $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    ENVIRONMENT "KEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};KEST_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
endfunction()

# kest_add_area_tests(NAME LABEL <unit|cli|gui> [LIBS ...] [ENV ...])
# One test executable from every *_test.cpp of the current folder, so that each module's
# test file joins its area's suite without touching this folder's CMakeLists.txt. The
# *_gui_test.cpp files drive the IDE in the test process and belong to a program of their own.
function(kest_add_area_tests name)
  cmake_parse_arguments(A "" "LABEL" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER sources EXCLUDE REGEX "_gui_test\\.cpp$")
  if(NOT sources)
    return()
  endif()
  kest_add_test(${name} LABEL ${A_LABEL} SOURCES ${sources} LIBS ${A_LIBS} ENV ${A_ENV})
endfunction()

# kest_add_fuzz(NAME SOURCES ... LIBS ... [RUNS n] [SEEDS dir])
# A libFuzzer target (clang only) and a short run of it as a test. The inputs of a SEEDS folder
# run first; what the run finds goes to a corpus folder in the build tree.
function(kest_add_fuzz name)
  cmake_parse_arguments(F "" "RUNS;SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set(corpus)
  if(F_SEEDS)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus ${F_SEEDS})
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  endif()
  add_test(NAME ${name} COMMAND ${name} -runs=${F_RUNS} -max_total_time=60 -seed=1 ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, so that each
# area's tests, fuzz targets or benchmarks live in a folder of their own.
function(kest_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
