# Fails when a file under ROOT/engine or ROOT/protocol includes a header that belongs to the
# game (ROOT/src), the server (ROOT/server) or the tools (ROOT/tools), or when the protocol
# includes the engine.
#   cmake -DROOT=<tree> -P CheckLayering.cmake

set(violations "")
foreach(module engine protocol)
    file(GLOB_RECURSE files "${ROOT}/${module}/*.h" "${ROOT}/${module}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
            set(bad FALSE)
            if(header MATCHES "^(src|server|tools)/" OR EXISTS "${ROOT}/src/${header}")
                set(bad TRUE)
            elseif(module STREQUAL "protocol" AND header MATCHES "^engine/")
                set(bad TRUE)
            endif()
            if(bad)
                file(RELATIVE_PATH shown "${ROOT}" "${file}")
                list(APPEND violations "${shown} includes ${header}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " message)
    message(FATAL_ERROR "layering violations:\n  ${message}")
endif()
message(STATUS "layering holds")
