# Fails when a C++ source of the project differs from what clang-format makes of it.
#   cmake -DROOT=<tree> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)

set(sources "")
foreach(folder engine protocol src server tools tests bench fuzz)
    file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    list(APPEND sources ${found})
endforeach()
list(FILTER sources EXCLUDE REGEX "/tests/layering/fixtures/")

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${sources}
                RESULT_VARIABLE result ERROR_VARIABLE problems)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format would change these sources:\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources are formatted")
