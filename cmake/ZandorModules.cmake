# Shared compile settings and small helpers for the project's targets.

add_library(zandor_options INTERFACE)
target_compile_options(zandor_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wno-missing-field-initializers>)
if(ZANDOR_WERROR)
  target_compile_options(zandor_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
target_compile_definitions(zandor_options INTERFACE
  GLM_ENABLE_EXPERIMENTAL
  ZANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# GCC takes a file included into another for a header and warns when a class there derives from
# (or holds) a type of an anonymous namespace; in a unity batch every source file is included.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zandor_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()
if(ZANDOR_LINE_TABLES)
  target_compile_options(zandor_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()
if(ZANDOR_SANITIZE)
  target_compile_options(zandor_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zandor_options INTERFACE -fsanitize=address,undefined)
endif()

# zandor_module(<target> DIRS <dir>... [DEPS <lib>...] [PRIVATE_DEPS <lib>...]
#               [NATIVE_ONLY <file>...] [WEB_ONLY <file>...] [ALONE <file>...])
# A static library made of every .cpp under the given directories (relative to src/).
# Files are globbed so that a new source file needs no edit here. A backend for one kind of build
# is named here (as under src/): NATIVE_ONLY files are left out of the web build (EMSCRIPTEN),
# WEB_ONLY files out of every other. ALONE files (or patterns) stay out of the unity batches:
# file-local names that others of the module share, or a warning that shows only in a batch.
function(zandor_module target)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;PRIVATE_DEPS;NATIVE_ONLY;WEB_ONLY;ALONE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(EMSCRIPTEN)
    set(left_out ${M_NATIVE_ONLY})
  else()
    set(left_out ${M_WEB_ONLY})
  endif()
  foreach(file IN LISTS left_out)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/src/${file}")
  endforeach()
  if(NOT sources)
    # A module may still be empty while it is being written.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${stub}" "// empty module\n")
    set(sources "${stub}")
  endif()
  add_library(${target} STATIC ${sources})
  foreach(pattern IN LISTS M_ALONE)
    file(GLOB alone "${PROJECT_SOURCE_DIR}/src/${pattern}")
    set_source_files_properties(${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC zandor_options ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# Test code is built for build time, not speed: the code under test keeps its own flags, and the
# test macros expand to a great deal of code that -O2 spends most of a test file's build on.
# Line tables are enough for a failure's or a sanitizer's stack trace, and full debug info of the
# test macros doubles the time a test file takes to build.
function(zandor_test_build_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  if(NOT ZANDOR_FULL_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  endif()
endfunction()

# zandor_test(<name> LIBS <lib>... [ALONE <file>...]): tests/<name>/*.cpp as one GoogleTest
# program; ALONE files (in that folder) stay out of its unity batches.
function(zandor_test name)
  cmake_parse_arguments(T "" "" "LIBS;ALONE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "tests/${name}: no test sources yet")
    return()
  endif()
  add_executable(test_${name} ${sources})
  foreach(file IN LISTS T_ALONE)
    set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main zandor_options)
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  zandor_test_build_flags(test_${name})
  target_precompile_headers(test_${name} REUSE_FROM zandor_test_pch)
  zandor_discover_tests(test_${name} ${name})
endfunction()

# zandor_discover_tests(<target> <data folder name>): registers the GoogleTest program's tests with
# CTest, each run with the asset folder and a data folder of its own under the build tree.
function(zandor_discover_tests target data_name)
  # Properties given to gtest_discover_tests reach CTest as one flattened list, so a value that
  # is itself a list (two environment entries) would keep only its first entry. A CTest script of
  # our own sets them on the discovered tests instead, after the discovery's script has run.
  set(environment "ZANDOR_ASSET_DIR=${PROJECT_SOURCE_DIR}/assets;ZANDOR_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${data_name}")
  set(modification)
  if(ZANDOR_SANITIZE)
    # The leak checker can take a heap block that lands at a page offset of 16 for an old glibc's
    # thread-local header, and its tracer then crashes after the test has passed (GL drivers
    # keep dynamic thread-locals): leave __tls_get_addr alone.
    set(modification "ASAN_OPTIONS=set:intercept_tls_get_addr=0")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_TESTS)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(CONFIGURE OUTPUT "${script}" @ONLY CONTENT [[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT "@environment@")
  if(NOT "@modification@" STREQUAL "")
    set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION "@modification@")
  endif()
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
