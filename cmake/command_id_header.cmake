# SPDX-License-Identifier: Apache-2.0
# Writes the header of the numbered menu commands and dialog controls from the menu
# and dialog tables, so that each number is written once, in its table.
#
#   cmake -DOUTPUT=<header> -DMENUS=<a.json;...> -DDIALOGS=<b.json;...> -P command_id_header.cmake
#
# Every menu item and every dialog control with an id other than -1 needs a "name";
# a name given two different numbers stops the build.

# Appends "name = id" of each numbered entry of the JSON array at `path...` of
# `json` (read from `file`) to the list `out`, checking it against those seen before.
function(collect_ids out file json)
  string(JSON count LENGTH "${json}" ${ARGN})
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  set(entries ${${out}})
  foreach(index RANGE ${last})
    string(JSON id ERROR_VARIABLE no_id GET "${json}" ${ARGN} ${index} id)
    if(no_id OR id EQUAL -1)
      continue()
    endif()
    string(JSON name ERROR_VARIABLE no_name GET "${json}" ${ARGN} ${index} name)
    if(no_name)
      message(FATAL_ERROR "${file}: the entry with id ${id} has no \"name\"")
    endif()
    if(NOT name MATCHES "^[A-Z][A-Z0-9_]*$")
      message(FATAL_ERROR "${file}: \"${name}\" (id ${id}) is not a name in capitals")
    endif()
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^${name} = (.*)$" AND NOT CMAKE_MATCH_1 EQUAL id)
        message(FATAL_ERROR "${file}: ${name} is ${id} here and ${CMAKE_MATCH_1} elsewhere")
      endif()
    endforeach()
    list(APPEND entries "${name} = ${id}")
  endforeach()
  list(REMOVE_DUPLICATES entries)
  set(${out} ${entries} PARENT_SCOPE)
endfunction()

function(enum_body out)
  set(body "")
  foreach(entry IN LISTS ARGN)
    string(APPEND body "  ${entry},\n")
  endforeach()
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

set(tables "")
set(commands "")
foreach(menu IN LISTS MENUS)
  file(READ ${menu} json)
  get_filename_component(name ${menu} NAME)
  list(APPEND tables resources/menus/${name})
  string(JSON popups LENGTH "${json}" popups)
  math(EXPR last "${popups} - 1")
  foreach(popup RANGE ${last})
    collect_ids(commands ${menu} "${json}" popups ${popup} items)
  endforeach()
endforeach()
enum_body(command_body ${commands})

set(dialog_enums "")
foreach(dialog IN LISTS DIALOGS)
  file(READ ${dialog} json)
  get_filename_component(name ${dialog} NAME)
  list(APPEND tables resources/dialogs/${name})
  string(JSON dialog_name GET "${json}" name)
  set(controls "")
  collect_ids(controls ${dialog} "${json}" controls)
  enum_body(control_body ${controls})
  string(APPEND dialog_enums "\n// The numbered child controls of the dialog ${dialog_name}.\n"
                             "enum : int {\n${control_body}};\n")
endforeach()

list(JOIN tables " and " tables)
string(CONFIGURE [[
// Made by the build from @tables@; the numbers are kept there.
#pragma once

namespace veltrane {

// The numbered menu commands.
enum CommandId : int {
@command_body@};
@dialog_enums@
}  // namespace veltrane
]] header @ONLY)
file(WRITE ${OUTPUT} "${header}")
