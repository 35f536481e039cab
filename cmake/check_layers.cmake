# Checks every #include "…" under SRC (default: src/) against the layer table: a file may
# include its own layer and the layers that layer is allowed to use, nothing else.
#     cmake -DSRC=<folder> -P cmake/check_layers.cmake
# Fails naming each offending file and line.

cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
    get_filename_component(SRC "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
endif()

# Layer folders (a path prefix under src/), most specific first.
set(layers
    lab3d/engine lab3d/viewport lab3d/experiments ui/math ui
    core l10n models state grading data providers platform features app)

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
set(allow_ui core l10n models state ui/math platform)
set(allow_features core l10n models state grading data providers platform ui ui/math
    lab3d/engine lab3d/viewport lab3d/experiments)
set(allow_app core l10n models state grading data providers platform ui ui/math lab3d/engine
    lab3d/viewport lab3d/experiments features)

function(layer_of path out)
    foreach(layer IN LISTS layers)
        if(path MATCHES "^${layer}/")
            set(${out} ${layer} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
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
    file(STRINGS "${SRC}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        layer_of("${target}" to)
        if(NOT to OR to STREQUAL from)
            continue() # a file beside it, or its own layer
        endif()
        if(NOT to IN_LIST allow_${from})
            message(NOTICE "${SRC}/${file}:${number}: the ${from} layer includes \"${target}\" of the ${to} layer")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s) break the layer table")
endif()
