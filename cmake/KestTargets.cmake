# Helpers shared by every folder's CMakeLists.txt.

# Sources of a library folder: every .cpp in it except program drivers (*_main.cpp).
function(kest_library_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# kest_add_test(NAME LABEL <unit|cli|gui> SOURCES ... [LIBS ...] [ENV ...] [SHARDS n])
# A GoogleTest executable registered with CTest under one label. Test data paths reach
# the test through the environment: KEST_SOURCE_DIR and KEST_BINARY_DIR. A gui test runs on
# a display of its own, so that gui tests can run at once. A long program runs as n tests
# (NAME.0 ...), each with every n-th of its cases, so that it does not hold up the rest.
function(kest_add_test name)
  cmake_parse_arguments(T "" "LABEL;SHARDS" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  # A test program's sources compile as one: the framework's and the libraries' inline code is
  # then emitted once per program instead of once per file, which more than halves the test
  # programs' build. One batch keeps the order in which the sources register their tests.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  if(T_LABEL STREQUAL "gui")
    # Every gui program may use the toolkit, so they all share the toolkit's precompiled headers.
    target_link_libraries(${name} PRIVATE kestide_toolkit)
    kest_precompile(${name} gui)
    set(command ${CMAKE_SOURCE_DIR}/tools/own-display $<TARGET_FILE:${name}>)
  else()
    kest_precompile(${name} test)
    set(command ${name})
  endif()
  kest_build_with_label(${name} ${T_LABEL})
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  math(EXPR last_shard "${T_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    set(test ${name})
    set(env KEST_SOURCE_DIR=${CMAKE_SOURCE_DIR} KEST_BINARY_DIR=${CMAKE_BINARY_DIR} ${T_ENV})
    if(T_SHARDS GREATER 1)
      set(test ${name}.${shard})
      list(APPEND env GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${shard})
    endif()
    add_test(NAME ${test} COMMAND ${command})
    if(T_LABEL STREQUAL "gui")
      # The longest gui program takes about 200 s in the sanitizer build with four at once on
      # a busy machine. Gui programs start before the short tests (a fresh tree has no measured
      # costs), so that those fill the gaps.
      set_tests_properties(${test} PROPERTIES TIMEOUT 600 COST 60)
    endif()
    kest_disable_unbuilt_test(${test} ${T_LABEL})
    set_tests_properties(${test} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}")
  endforeach()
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
  kest_build_with_label(${name} fuzz)
  add_test(NAME ${name} COMMAND ${name} -runs=${F_RUNS} -max_total_time=60 -seed=1 ${corpus})
  kest_disable_unbuilt_test(${name} fuzz)
  # A run of up to a minute: it starts before the short tests, as the gui programs do.
  set_tests_properties(${name} PROPERTIES LABELS fuzz COST 60)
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

# The test labels a tree builds (KEST_TEST_LABELS): a tree that runs only some labels builds
# only their programs, and what those need, besides the product. A test of another label stays
# registered but disabled, so that ctest says it was not built rather than failing on it.
function(kest_build_with_label target label)
  if(label IN_LIST KEST_TEST_LABELS)
    add_dependencies(kest_labelled_tests ${target})
  endif()
endfunction()

function(kest_disable_unbuilt_test test label)
  if(NOT label IN_LIST KEST_TEST_LABELS)
    set_tests_properties(${test} PROPERTIES DISABLED TRUE)
  endif()
endfunction()

# Precompiled headers, one set per kind of source, compiled once per tree by a target of the
# top folder (kest_pch_<kind>) and shared by every target of that kind, as all targets of a
# tree have the same compiler flags:
#   test: the test framework, for the test programs without a display;
#   gui:  the test framework and the toolkit, for the gui test programs;
#   ui:   the toolkit, for the window libraries of the product.
# Only toolkit-using targets get the toolkit's headers, so that a logic source including one
# still fails to compile.
set(KEST_PCH_test <gtest/gtest.h> <gmock/gmock.h>)
set(KEST_PCH_ui <wx/wx.h> <wx/aui/aui.h>)
set(KEST_PCH_gui ${KEST_PCH_test} ${KEST_PCH_ui})
set(KEST_PCH_LIBS_test GTest::gmock GTest::gtest)
set(KEST_PCH_LIBS_ui kestide_toolkit)
set(KEST_PCH_LIBS_gui ${KEST_PCH_LIBS_test} ${KEST_PCH_LIBS_ui})

# g++ 12 inlines differently with precompiled headers and then gives false alarms of its own,
# so a g++ tree precompiles only the test framework, for the test programs, and compiles the
# product's sources with the headers as they include them.
if(NOT KEST_PRECOMPILED_HEADERS)
  set(KEST_PCH_KINDS)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KEST_PCH_KINDS test)
else()
  set(KEST_PCH_KINDS ui test gui)
endif()

# kest_add_precompiled_headers(KIND ...): the targets that compile each kind's headers, built
# only for the targets that use them.
function(kest_add_precompiled_headers)
  foreach(kind ${ARGN})
    if(NOT kind IN_LIST KEST_PCH_KINDS)
      continue()
    endif()
    set(host kest_pch_${kind})
    set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers' own object.\n")
    add_library(${host} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${host} PRIVATE ${KEST_PCH_LIBS_${kind}})
    target_precompile_headers(${host} PRIVATE ${KEST_PCH_${kind}})
    target_compile_options(${host} PRIVATE -pthread)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Without the headers' times in it the file is the same on every machine, so the
      # compiler cache can hand it out.
      target_compile_options(${host} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endforeach()
endfunction()

function(kest_precompile target kind)
  if(kind IN_LIST KEST_PCH_KINDS)
    target_precompile_headers(${target} REUSE_FROM kest_pch_${kind})
    # Threads on, as the toolkit's flags turn them on: a test program may take those flags
    # from what it links, and a precompiled header holds whether threads were on.
    target_compile_options(${target} PRIVATE -pthread)
    # With the framework precompiled, g++ 12 sees std::string's own copies in "text" + str as
    # out of bounds or overflowing; the clang tree checks these programs' bounds at run time.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endif()
endfunction()
