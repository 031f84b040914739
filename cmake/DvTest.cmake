# dv_add_gtest(NAME [SHARDS N] SOURCES src... LIBS lib...)
# One GoogleTest program, registered as one CTest test, or as N (NAME/1 ... NAME/N) that each run every
# Nth of its tests (GoogleTest's sharding), so that a long program runs on several cores under
# `ctest -j`; the longer programs start first. The shared test main gives every test its own temporary
# HOME, settings folder and working folder, and answers message boxes without a window.
set(DV_TEST_OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests)
# The programs sync every settings file and database they write to the disk; the tests write thousands
# of them, and waiting for those syncs was most of their time. The tests run with the syncs made no-ops
# (libeatmydata, installed by scripts/install-deps.sh): nothing a test checks depends on the disk's
# cache being flushed, and a killed process's writes stay in the cache all the same.
find_library(DV_EATMYDATA_LIBRARY eatmydata)
set(DV_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
set(DV_TEST_TIMEOUT 900)
if(DV_SANITIZE)
  # A sanitized build's tests stop at the first finding, with its report; the settings are those of
  # tests/sanitizers/environment.sh. Its programs take about three times as long, hence the longer
  # limit. The disk syncs are made no-ops here too (the tests that race two processes on a file count
  # on commits of milliseconds); the sanitizer's runtime, linked into each program, is then told not
  # to insist on coming first in the process. The runtime does not follow __tls_get_addr: on this
  # system it at times took a thread-local block of a library loaded later (libjpeg's, under Qt's JPEG
  # plugin) for one at a wild address, and the leak check at the exit crashed on it.
  set(DV_SANITIZER_DIR ${CMAKE_SOURCE_DIR}/tests/sanitizers)
  set(DV_TEST_TIMEOUT 2700)
  set(asan_options "detect_leaks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0")
  if(DV_EATMYDATA_LIBRARY)
    list(APPEND DV_TEST_ENVIRONMENT LD_PRELOAD=${DV_EATMYDATA_LIBRARY})
    string(APPEND asan_options ":verify_asan_link_order=0")
  endif()
  list(APPEND DV_TEST_ENVIRONMENT
    "ASAN_OPTIONS=${asan_options}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${DV_SANITIZER_DIR}/ubsan.supp"
    "LSAN_OPTIONS=suppressions=${DV_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
elseif(DV_EATMYDATA_LIBRARY)
  list(APPEND DV_TEST_ENVIRONMENT LD_PRELOAD=${DV_EATMYDATA_LIBRARY})
endif()
function(dv_add_gtest name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dv_testsupport ${ARG_LIBS} GTest::gtest)
  if(DV_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source is an included file, so GCC takes a test fixture in a source's anonymous
    # namespace for one in a header and warns of the test classes derived from it.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # The test sources are compiled for debugging (-Og), in about 60 % of the time -O2 takes; the
  # libraries they test keep the build type's optimisation.
  target_compile_options(${name} PRIVATE -Og)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DV_TEST_OUTPUT_DIR})
  target_compile_definitions(${name} PRIVATE
    DV_TEST_DATA_DIR_STR="${CMAKE_SOURCE_DIR}/tests/data"
    DV_PROGRAM_DIR_STR="${DV_PROGRAM_DIR}")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${DV_TEST_ENVIRONMENT}" TIMEOUT ${DV_TEST_TIMEOUT})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${name}/${number} COMMAND ${name})
    set_tests_properties(${name}/${number} PROPERTIES
      ENVIRONMENT "${DV_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT ${DV_TEST_TIMEOUT} COST ${ARG_SHARDS})
  endforeach()
endfunction()
