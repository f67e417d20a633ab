# SPDX-License-Identifier: Apache-2.0
# How every target of the project is made: veltrane_library for a library,
# veltrane_test for a test program, veltrane_program for any other program. Each
# takes its sources as an explicit list; a .cpp file that no target lists, in a
# directory whose sources some target lists, stops the configuration, so a file
# added without its line in CMakeLists.txt is not silently left out of the build.

include_guard(GLOBAL)

# Remembers `sources` as listed by a target; once the whole project is read, every
# directory that holds a listed source is checked for .cpp files nobody listed.
function(_veltrane_list_sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY VELTRANE_LISTED_SOURCES ${path})
  endforeach()
  get_property(deferred GLOBAL PROPERTY VELTRANE_SOURCES_CHECK_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY VELTRANE_SOURCES_CHECK_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _veltrane_check_listed_sources)
  endif()
endfunction()

function(_veltrane_check_listed_sources)
  get_property(listed GLOBAL PROPERTY VELTRANE_LISTED_SOURCES)
  set(directories)
  foreach(path IN LISTS listed)
    get_filename_component(directory ${path} DIRECTORY)
    list(APPEND directories ${directory})
  endforeach()
  list(REMOVE_DUPLICATES directories)
  set(unlisted)
  foreach(directory IN LISTS directories)
    file(GLOB present CONFIGURE_DEPENDS ${directory}/*.cpp)
    list(REMOVE_ITEM present ${listed})
    list(APPEND unlisted ${present})
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "No target lists these sources; add each to the CMakeLists.txt of its "
                        "directory (or to veltrane_not_built where this build leaves it out):\n"
                        "  ${names}")
  endif()
endfunction()

# Stops the configuration for arguments a function does not know (a misspelt or
# retired keyword would otherwise be dropped without a word).
function(_veltrane_refuse_unknown target)
  if(ARGN)
    message(FATAL_ERROR "${target}: unknown arguments: ${ARGN}")
  endif()
endfunction()

# veltrane_not_built(<source>...): sources that this configuration does not build
# (their target needs something that was not found).
function(veltrane_not_built)
  _veltrane_list_sources(${ARGN})
endfunction()

# veltrane_library(<target> [STATIC | OBJECT] [INCLUDE_ROOT <name>] SOURCES <file>...
#                  [USES <target>...] [PRIVATE_USES <target>...])
#
# With INCLUDE_ROOT, the library is a layer: its headers are included as
# "<name>/header.h" through an include root of its own that holds only this
# directory, so whoever links the library sees this layer and the layers it USES,
# and an include of any other layer does not compile. Without it (support code of
# tests, benchmarks and fuzz targets) the directory itself is the include root.
function(veltrane_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STATIC;OBJECT" "INCLUDE_ROOT" "SOURCES;USES;PRIVATE_USES")
  _veltrane_refuse_unknown("${target}" ${arg_UNPARSED_ARGUMENTS})
  _veltrane_list_sources(${arg_SOURCES})
  if(arg_STATIC)
    add_library(${target} STATIC ${arg_SOURCES})
  elseif(arg_OBJECT)
    add_library(${target} OBJECT ${arg_SOURCES})
  else()
    add_library(${target} ${arg_SOURCES})
  endif()
  if(arg_INCLUDE_ROOT)
    set(root ${PROJECT_BINARY_DIR}/include/${arg_INCLUDE_ROOT})
    file(MAKE_DIRECTORY ${root})
    file(REMOVE ${root}/${arg_INCLUDE_ROOT})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${arg_INCLUDE_ROOT} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE_USES})
endfunction()

# veltrane_program(<target> SOURCES <file>... [USES <target>...])
function(veltrane_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  _veltrane_refuse_unknown("${target}" ${arg_UNPARSED_ARGUMENTS})
  _veltrane_list_sources(${arg_SOURCES})
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_USES})
endfunction()

# veltrane_test(<target> SOURCES <file>... [USES <target>...] [QT_MAIN <target>]
#               [INCLUDES <dir>...] [DEFINES <definition>...] [NEEDS <target>...]
#               [PROPERTIES <test property> <value>...])
#
# A GoogleTest program whose tests are registered one by one. QT_MAIN: a window
# test, run on Qt's offscreen platform, whose main is that object library (see
# tests/support/window_test_guard.h). NEEDS: programs the tests run, built first.
function(veltrane_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "QT_MAIN" "SOURCES;USES;INCLUDES;DEFINES;NEEDS;PROPERTIES")
  _veltrane_refuse_unknown("${target}" ${arg_UNPARSED_ARGUMENTS})
  _veltrane_list_sources(${arg_SOURCES})
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${arg_INCLUDES})
  target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
  if(arg_NEEDS)
    add_dependencies(${target} ${arg_NEEDS})
  endif()
  set(properties ${arg_PROPERTIES})
  # Every test may use the shared helpers of tests/common.
  target_link_libraries(${target} PRIVATE veltrane_test_common)
  if(arg_QT_MAIN)
    target_link_libraries(${target} PRIVATE ${arg_USES} ${arg_QT_MAIN})
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES ${properties})
  else()
    target_link_libraries(${target} PRIVATE ${arg_USES} GTest::gtest_main)
    if(properties)
      gtest_discover_tests(${target} PROPERTIES ${properties})
    else()
      gtest_discover_tests(${target})
    endif()
  endif()
endfunction()
