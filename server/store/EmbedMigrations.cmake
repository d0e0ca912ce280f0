# Writes a C++ source that holds every migration file of MIGRATION_DIR as a string, in version
# order, so that the server carries its schema with it.
#   cmake -DMIGRATION_DIR=<dir> -DOUTPUT=<file.cpp> -P EmbedMigrations.cmake

cmake_minimum_required(VERSION 3.25)

file(GLOB files RELATIVE "${MIGRATION_DIR}" "${MIGRATION_DIR}/*.sql")
list(SORT files)

set(entries "")
set(seen "")
foreach(file IN LISTS files)
    if(NOT file MATCHES "^([0-9][0-9][0-9])_([a-z0-9_]+)\\.sql$")
        message(FATAL_ERROR "migration '${file}' is not named NNN_name.sql")
    endif()
    math(EXPR version "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\\.sql$" "" name "${file}")
    if(version IN_LIST seen)
        message(FATAL_ERROR "migration version ${version} appears twice")
    endif()
    list(APPEND seen ${version})
    file(READ "${MIGRATION_DIR}/${file}" script)
    if(script MATCHES "\\)slotsmigration\"")
        message(FATAL_ERROR "migration '${file}' contains the embedding delimiter")
    endif()
    string(APPEND entries "    {${version}, \"${name}\", R\"slotsmigration(${script})slotsmigration\"},\n")
endforeach()

set(content "// Generated from server/store/migrations at build time; edit those files instead.
#include \"server/store/Migration.h\"

namespace server {
namespace {

constexpr Migration kMigrations[] = {
${entries}};

}  // namespace

std::span<const Migration> Migration::all() { return kMigrations; }

}  // namespace server
")

if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
else()
    set(previous "")
endif()
if(NOT previous STREQUAL content)
    file(WRITE "${OUTPUT}" "${content}")
endif()
