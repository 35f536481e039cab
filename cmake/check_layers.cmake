# Checks every #include under SRC (default: src/) against the layer table: a file may include
# its own layer and the layers that layer is allowed to use, nothing else; and a feature may
# not include another feature. The "…", <…> and "../…" forms all count: each is resolved
# against the including file's folder, then against SRC, and normalised before it is classed.
# So do an include through a macro defined in the file, a directive split with backslashes and
# files of any name (.hpp, .inl…); an include through a macro it cannot follow fails.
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

# Checks one include of `file` (written as `written`, the path inside it `target`) at `where`.
macro(check_include written target)
    resolve("${file}" "${target}" resolved)
    layer_of("${resolved}" to)
    if(to) # else a system or library header
        if(to STREQUAL from)
            feature_of("${resolved}" to_feature)
            if(from_feature AND to_feature AND NOT from_feature STREQUAL to_feature AND
               NOT (from_feature STREQUAL "shell" AND resolved IN_LIST shell_tab_roots))
                message(NOTICE "${where}: the ${from_feature} feature includes ${written} of the ${to_feature} feature")
                math(EXPR failures "${failures} + 1")
            endif()
        elseif(NOT to IN_LIST allow_${from})
            message(NOTICE "${where}: the ${from} layer includes ${written} of the ${to} layer")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
endmacro()

# Every file but the build's own: a header or source by any name (.hpp, .inl, .ipp…) includes
# just as well.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
list(FILTER files EXCLUDE REGEX "(^|/)CMakeLists\\.txt$|\\.cmake$|\\.md$")
# Stand-ins for the characters that would change how CMake splits the text into one list item
# per line: backslash, semicolon and square brackets.
string(ASCII 1 backslash)
string(ASCII 2 semicolon)
string(ASCII 3 open_bracket)
string(ASCII 4 close_bracket)
set(failures 0)
foreach(file IN LISTS files)
    layer_of("${file}" from)
    if(NOT from)
        message(NOTICE "${SRC}/${file}: not in any layer folder")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    feature_of("${file}" from_feature)
    file(READ "${SRC}/${file}" text)
    string(REPLACE "\\" "${backslash}" text "${text}")
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "[" "${open_bracket}" text "${text}")
    string(REPLACE "]" "${close_bracket}" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    # The file's own object-like macros: `#include NAME` reads the path from `#define NAME`.
    set(macros)
    set(number 0)
    set(pending "")
    foreach(piece IN LISTS lines)
        math(EXPR number "${number} + 1")
        # A backslash at the end of a line joins the next one to it, as the preprocessor does;
        # the directive is named by its first line.
        if(pending STREQUAL "")
            set(first ${number})
        endif()
        if(piece MATCHES "${backslash}$")
            string(REGEX REPLACE "${backslash}$" "" piece "${piece}")
            string(APPEND pending "${piece}")
            continue()
        endif()
        set(line "${pending}${piece}")
        set(pending "")
        if(NOT line MATCHES "^[ \t]*#")
            continue()
        endif()
        set(where "${SRC}/${file}:${first}")
        if(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z_0-9]*)[ \t]+(.*[^ \t])")
            set(macro_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
            list(APPEND macros ${CMAKE_MATCH_1})
            continue()
        endif()
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(.*)$")
            continue()
        endif()
        set(spelled "${CMAKE_MATCH_1}")
        # A macro in place of the path, followed through the file's own defines.
        set(through "")
        set(hops 0)
        while(spelled MATCHES "^([A-Za-z_][A-Za-z_0-9]*)[ \t]*$" AND hops LESS 8)
            set(name ${CMAKE_MATCH_1})
            if(NOT name IN_LIST macros)
                message(NOTICE "${where}: the ${from} layer includes through the macro ${name}, which the check cannot follow")
                math(EXPR failures "${failures} + 1")
                break()
            endif()
            set(through " (through the macro ${name})")
            set(spelled "${macro_${name}}")
            math(EXPR hops "${hops} + 1")
        endwhile()
        if(spelled MATCHES "^\"([^\"]+)\"")
            set(target "${CMAKE_MATCH_1}")
            set(written "\"${target}\"${through}")
        elseif(spelled MATCHES "^<([^>]+)>")
            set(target "${CMAKE_MATCH_1}")
            set(written "<${target}>${through}")
        else()
            continue()
        endif()
        foreach(stand_in IN ITEMS backslash semicolon open_bracket close_bracket)
            set(char_backslash "\\")
            set(char_semicolon "\;")
            set(char_open_bracket "[")
            set(char_close_bracket "]")
            string(REPLACE "${${stand_in}}" "${char_${stand_in}}" target "${target}")
        endforeach()
        check_include("${written}" "${target}")
    endforeach()
    foreach(name IN LISTS macros)
        unset(macro_${name})
    endforeach()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s) break the layer table")
endif()
