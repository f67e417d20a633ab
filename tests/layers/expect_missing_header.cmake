# SPDX-License-Identifier: Apache-2.0
# Builds TARGET in BUILD_DIR and passes only when the build fails because HEADER is
# not found: the include paths of the target do not reach it.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: its include paths reach ${HEADER}")
endif()
string(REPLACE "." "\\." header_pattern "${HEADER}")
# GCC: "fatal error: a/b.h: No such file or directory"; clang: "'a/b.h' file not found".
if(NOT output MATCHES "${header_pattern}: No such file|'${header_pattern}' file not found")
  message(FATAL_ERROR "${TARGET} failed for another reason than ${HEADER}:\n${output}")
endif()
