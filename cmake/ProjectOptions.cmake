# Compiler launcher, warnings and sanitizers shared by every target of the project.

find_program(SLOTS_CCACHE ccache)
if(SLOTS_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${SLOTS_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${SLOTS_CCACHE}")
endif()

set(SLOTS_SANITIZE "" CACHE STRING "Comma-separated sanitizers for every target, e.g. address,undefined")

add_library(slots_options INTERFACE)
target_compile_options(slots_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                               -Wold-style-cast -Wcast-align -Woverloaded-virtual)
if(SLOTS_SANITIZE)
    target_compile_options(slots_options INTERFACE -fsanitize=${SLOTS_SANITIZE} -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=all)
    target_link_options(slots_options INTERFACE -fsanitize=${SLOTS_SANITIZE})
endif()
