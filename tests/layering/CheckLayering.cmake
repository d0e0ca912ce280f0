# Fails when a file under ROOT breaks the project's layering:
# - engine/ and protocol/ include no header of the game (src/), the server or the tools, and the
#   protocol does not include the engine;
# - server/ includes only protocol/, config/ and server/ headers;
# - the game's lower folders (src/net, src/device, src/ui) include no screen folder;
# - the engine's own folders form no include cycle. The scene graph, its actions, the director,
#   the events and the renderer are one unit, the engine's core: nodes run actions, are
#   scheduled by the director, receive events and emit render commands, and each of those
#   works on nodes. The core counts as one folder; around it no cycle may form.
#   cmake -DROOT=<tree> -P CheckLayering.cmake

cmake_minimum_required(VERSION 3.25)

set(screenFolders app game lobby tournament rewards account)
set(engineCore scene actions director event render)
set(violations "")
set(engineFolders "")

# The quoted includes of `file`, in order.
function(quoted_includes file result)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(headers "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        list(APPEND headers "${header}")
    endforeach()
    set(${result} "${headers}" PARENT_SCOPE)
endfunction()

function(report file header)
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    set(violations "${violations};${shown} includes ${header}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE lowerFiles "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
                             "${ROOT}/protocol/*.h" "${ROOT}/protocol/*.cpp")
foreach(file IN LISTS lowerFiles)
    quoted_includes("${file}" headers)
    foreach(header IN LISTS headers)
        if(header MATCHES "^(src|server|tools)/" OR EXISTS "${ROOT}/src/${header}"
           OR (file MATCHES "^${ROOT}/protocol/" AND header MATCHES "^engine/"))
            report("${file}" "${header}")
        endif()
    endforeach()
endforeach()

file(GLOB_RECURSE serverFiles "${ROOT}/server/*.h" "${ROOT}/server/*.cpp")
foreach(file IN LISTS serverFiles)
    quoted_includes("${file}" headers)
    foreach(header IN LISTS headers)
        if(NOT header MATCHES "^(server|protocol|config)/")
            report("${file}" "${header}")
        endif()
    endforeach()
endforeach()

list(JOIN screenFolders "|" screenPattern)
foreach(lower net device ui)
    file(GLOB_RECURSE gameFiles "${ROOT}/src/${lower}/*.h" "${ROOT}/src/${lower}/*.cpp")
    foreach(file IN LISTS gameFiles)
        quoted_includes("${file}" headers)
        foreach(header IN LISTS headers)
            if(header MATCHES "^(${screenPattern})/")
                report("${file}" "${header}")
            endif()
        endforeach()
    endforeach()
endforeach()

# The unit an engine folder belongs to: the core's folders are one.
function(engine_unit folder result)
    if(folder IN_LIST engineCore)
        set(${result} core PARENT_SCOPE)
    else()
        set(${result} "${folder}" PARENT_SCOPE)
    endif()
endfunction()

# The engine's unit graph: deps_<unit> lists the other units it includes.
file(GLOB engineDirectories LIST_DIRECTORIES true "${ROOT}/engine/*")
foreach(directory IN LISTS engineDirectories)
    if(NOT IS_DIRECTORY "${directory}")
        continue()
    endif()
    get_filename_component(name "${directory}" NAME)
    engine_unit("${name}" folder)
    list(APPEND engineFolders "${folder}")
    file(GLOB_RECURSE folderFiles "${directory}/*.h" "${directory}/*.cpp")
    foreach(file IN LISTS folderFiles)
        quoted_includes("${file}" headers)
        foreach(header IN LISTS headers)
            if(header MATCHES "^engine/([^/]+)/")
                engine_unit("${CMAKE_MATCH_1}" target)
                if(NOT target STREQUAL folder)
                    list(APPEND deps_${folder} "${target}")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES engineFolders)
foreach(folder IN LISTS engineFolders)
    if(deps_${folder})
        list(REMOVE_DUPLICATES deps_${folder})
    endif()
endforeach()

# Widens each folder's list to everything it reaches; a folder that reaches itself is a cycle.
set(changed TRUE)
while(changed)
    set(changed FALSE)
    foreach(folder IN LISTS engineFolders)
        set(reach "${deps_${folder}}")
        foreach(dependency IN LISTS deps_${folder})
            list(APPEND reach ${deps_${dependency}})
        endforeach()
        list(REMOVE_DUPLICATES reach)
        list(LENGTH reach newLength)
        list(LENGTH deps_${folder} oldLength)
        if(newLength GREATER oldLength)
            set(deps_${folder} "${reach}")
            set(changed TRUE)
        endif()
    endforeach()
endwhile()
foreach(folder IN LISTS engineFolders)
    if("${folder}" IN_LIST deps_${folder})
        list(APPEND violations "engine/${folder} is part of an include cycle")
    endif()
endforeach()

list(FILTER violations EXCLUDE REGEX "^$")
if(violations)
    list(JOIN violations "\n  " message)
    message(FATAL_ERROR "layering violations:\n  ${message}")
endif()
message(STATUS "layering holds")
