# Writes a C++ source that holds the theme file as a string, so that the server carries the
# themes with it and never reads the source tree when it runs.
#   cmake -DTHEMES=<themes.json> -DOUTPUT=<file.cpp> -P EmbedThemes.cmake

file(READ "${THEMES}" text)
if(text MATCHES "\\)slotsthemes\"")
    message(FATAL_ERROR "'${THEMES}' contains the embedding delimiter")
endif()

set(content "// Generated from content/themes.json at build time; edit that file instead.
#include \"server/math/EmbeddedThemes.h\"

namespace server {

std::string_view embeddedThemesJson() {
    return R\"slotsthemes(${text})slotsthemes\";
}

}  // namespace server
")

# Rewrites the output only when it changes, so that an unchanged theme file rebuilds nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL content)
    file(WRITE "${OUTPUT}" "${content}")
endif()
