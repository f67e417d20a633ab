# SPDX-License-Identifier: Apache-2.0
# Fails when a source or header below ROOT includes a file by a path that climbs out
# of its folder ("../"): such an include reaches past the include paths its library
# is given, so the layers' check above would not see it.
file(GLOB_RECURSE sources ${ROOT}/*.cpp ${ROOT}/*.h)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${ROOT} ${source})
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder:${found}")
endif()
