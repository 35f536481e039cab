# Checks every #include under SRC (default: src/) against the layer table: a file may include
# its own layer and the layers that layer is allowed to use, nothing else; and a feature may
# not include another feature. The "…", <…> and "../…" forms all count: each is resolved
# against the including file's folder, then against SRC, and normalised before it is classed.
#     cmake -DSRC=<folder> -P cmake/check_layers.cmake
# Fails naming each offending file and line.

cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
    set(SRC "${CMAKE_CURRENT_LIST_DIR}/../src")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# Layer folders (a path prefix under src/), most specific first.
set(layers
    lab3d/engine lab3d/viewport lab3d/experiments ui/math ui
    core l10n models state grading data providers platform features app/catalogue app)

# What each layer may include besides itself. l10n shares core's library and reads core's
# Arabic counting and service errors, so core may not read the texts.
set(allow_core)
set(allow_l10n core)
set(allow_models core l10n)
set(allow_state core l10n)
set(allow_grading core l10n models)
set(allow_data core l10n models grading)
set(allow_providers core l10n models state grading data)
set(allow_lab3d/engine core)
set(allow_lab3d/viewport core lab3d/engine)
set(allow_lab3d/experiments core l10n models lab3d/engine)
set(allow_platform core l10n)
set(allow_ui/math)
set(allow_ui core l10n models state grading data providers ui/math platform)
set(allow_features core l10n models state grading data providers platform ui ui/math
    lab3d/engine lab3d/viewport lab3d/experiments)
set(allow_app core l10n models state grading data providers platform ui ui/math lab3d/engine
    lab3d/viewport lab3d/experiments features)
# The screen catalogue stages the app's screens; the app never reads it (it is not shipped).
set(allow_app/catalogue ${allow_app} app)

# The one exception to "a feature never includes another": the shell builds its tabs' root
# screens.
set(shell_tab_roots features/more/more_screen.h features/home/home_screen.h
    features/library/library_screen.h)

function(layer_of path out)
    foreach(layer IN LISTS layers)
        if(path MATCHES "^${layer}/")
            set(${out} ${layer} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The feature folder of a path under features/ ("auth" for features/auth/…), else empty.
function(feature_of path out)
    if(path MATCHES "^features/([^/]+)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# The include `target` of `file` as a normalised path under SRC: a "./" or "../" path from the
# file's folder; otherwise the file beside it when there is one, else the path from SRC. A
# ".." inside the path is resolved too, so "models/../ui/x.h" counts as ui's. Empty when it
# leaves SRC.
function(resolve file target out)
    get_filename_component(folder "${SRC}/${file}" DIRECTORY)
    set(path "${folder}/${target}")
    cmake_path(NORMAL_PATH path)
    if(NOT target MATCHES "^\\.\\.?/" AND NOT EXISTS "${path}")
        set(path "${SRC}/${target}")
        cmake_path(NORMAL_PATH path)
    endif()
    cmake_path(IS_PREFIX SRC "${path}" NORMALIZE inside)
    if(NOT inside)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    file(RELATIVE_PATH relative "${SRC}" "${path}")
    set(${out} "${relative}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(failures 0)
foreach(file IN LISTS files)
    layer_of("${file}" from)
    if(NOT from)
        message(NOTICE "${SRC}/${file}: not in any layer folder")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    feature_of("${file}" from_feature)
    file(STRINGS "${SRC}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(written "\"${CMAKE_MATCH_1}\"")
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
            set(written "<${CMAKE_MATCH_1}>")
        else()
            continue()
        endif()
        resolve("${file}" "${CMAKE_MATCH_1}" target)
        layer_of("${target}" to)
        if(NOT to)
            continue() # a system or library header
        endif()
        set(where "${SRC}/${file}:${number}")
        if(to STREQUAL from)
            feature_of("${target}" to_feature)
            if(from_feature AND to_feature AND NOT from_feature STREQUAL to_feature AND
               NOT (from_feature STREQUAL "shell" AND target IN_LIST shell_tab_roots))
                message(NOTICE "${where}: the ${from_feature} feature includes ${written} of the ${to_feature} feature")
                math(EXPR failures "${failures} + 1")
            endif()
        elseif(NOT to IN_LIST allow_${from})
            message(NOTICE "${where}: the ${from} layer includes ${written} of the ${to} layer")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s) break the layer table")
endif()
