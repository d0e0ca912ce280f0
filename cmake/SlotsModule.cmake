# Helpers that give every library, program and test program of the project the same shape.

# slots_library(NAME DIRECTORY dir [EXCLUDE subdir ...] [LINKS ...]): a static library of every
# .cpp below dir except a top-level main.cpp and the excluded sub-folders.
function(slots_library name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "EXCLUDE;LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "^${ARG_DIRECTORY}/main\\.cpp$")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${ARG_DIRECTORY}/${excluded}/")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC slots_options ${ARG_LINKS})
endfunction()

# slots_test_program(NAME DIRECTORY dir [LINKS ...] [LABELS ...] [ENVIRONMENT ...]): one
# GoogleTest program of every .cpp below dir; each test case becomes a CTest test labelled with
# the program's name, run with the given environment.
function(slots_test_program name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "LINKS;LABELS;ENVIRONMENT" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*.cpp")
    if(NOT sources)
        return()  # a module folder whose tests are not written yet
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE slots_options ${ARG_LINKS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        SLOTS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SLOTS_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS "${name};${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# slots_test_programs(PREFIX prefix DIRECTORY dir [LINKS ...]): one test program per sub-folder
# of dir, named <prefix>_<folder>_tests, so that tests/ mirrors the source tree.
function(slots_test_programs)
    cmake_parse_arguments(ARG "" "PREFIX;DIRECTORY" "LINKS" ${ARGN})
    file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*")
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY "${folder}")
            get_filename_component(module "${folder}" NAME)
            slots_test_program(${ARG_PREFIX}_${module}_tests DIRECTORY "${folder}" LINKS ${ARG_LINKS})
        endif()
    endforeach()
endfunction()

# slots_benchmark(NAME SOURCES ... [LINKS ...]): a Google Benchmark program.
function(slots_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE slots_options ${ARG_LINKS} benchmark::benchmark_main)
endfunction()
