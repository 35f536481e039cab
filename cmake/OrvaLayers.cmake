# One static library per layer. Sources are globbed from the layer's folders so that
# adding a file never needs an edit here; a layer links only the layers above it.

# A dropped [[nodiscard]] result (a Subscription that ends at once) is an error, not a warning.
# Designated initialisers leave members at their defaults on purpose; GCC 12 warns about that.
set(ORVA_WARNINGS -Wall -Wextra -Wpedantic -Werror=unused-result -Wno-missing-field-initializers)

# Test code is cheap to run and dear to compile (each test macro expands to much code): -Og with
# line tables builds it in half the processor time of -O2 with full debug data. The libraries it
# tests keep the build's own flags; a Debug build keeps -O0 -g everywhere. ORVA_TEST_OPTIONS adds
# options for the test code alone (the sanitizer build leaves its undefined-behaviour checks out).
set(ORVA_TEST_OPTIONS "" CACHE STRING "Further compile options of the test programs' own code")
set(ORVA_TEST_CODEGEN "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og;-g1>" ${ORVA_TEST_OPTIONS})
# Benchmark programs link without debug data (see orva_bench), so they need not compile any.
set(ORVA_BENCH_CODEGEN -g0)

# The headers nearly every source reads, precompiled once per library and test program.
set(ORVA_PCH_CORE <QString> <QList> <QHash> <QDateTime> <QByteArray> <optional> <functional>
                  <memory> <vector> <QCoro/QCoroTask> "${PROJECT_SOURCE_DIR}/src/core/json/json.h")
# The math engine reads neither JSON nor coroutines.
set(ORVA_PCH_MATH <QString> <QList> <QHash> <QFont> <QRawFont> <vector> <variant> <optional>
                  <memory>)

# Unity batches: each batch parses the shared headers and instantiates the shared templates once.
# Sixteen sources to a batch in place of eight: two batches compiled as one took a sixth less
# processor time, as the shared inline code is compiled once per batch; a one-file change then
# rebuilds more (-DORVA_UNITY_BATCH=8 for that work). Off for single-file work: -DORVA_UNITY=OFF.
option(ORVA_UNITY "Compile each library and test program in unity batches" ON)
set(ORVA_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
function(orva_unity target)
    if(ORVA_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE
                              ${ORVA_UNITY_BATCH})
        # A batch #includes its .cpp files, so GCC takes a coroutine frame that holds a
        # file-local lambda for a header's type with no linkage; within one .cpp it is harmless.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# Unity batches for code whose files keep same-named file-local tables (each experiment has its
# own readout and chart enums): an experiment's model and scene share a batch, so two
# experiments never meet in one; the other files go in batches as usual.
function(orva_unity_by_experiment target)
    if(NOT ORVA_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(index 0)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(name ${source} NAME_WE)
        if(name MATCHES "^(.+)_(model|scene)$")
            set(group ${CMAKE_MATCH_1})
        else()
            math(EXPR batch "${index} / ${ORVA_UNITY_BATCH}")
            set(group "batch_${batch}")
            math(EXPR index "${index} + 1")
        endif()
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
                                    UNITY_GROUP ${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# orva_layer(<target> DIRS <folders under src/> [LINKS <targets>] [PRIVATE_LINKS <targets>]
#            [EXCLUDE <folders or files>] [PCH <headers>] [NO_UNITY])
# LINKS are what the layer's headers need (its users see them too); PRIVATE_LINKS only its
# sources. cmake/check_layers.cmake holds the include table that the tests enforce.
function(orva_layer target)
    cmake_parse_arguments(ARG "NO_UNITY" "" "DIRS;LINKS;PRIVATE_LINKS;EXCLUDE;PCH" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/src/${dir}(/|$)")
    endforeach()
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
    if(NOT sources)
        return() # the layer has no code yet
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    foreach(dep IN LISTS ARG_LINKS)
        if(TARGET ${dep} OR NOT dep MATCHES "^orva_")
            target_link_libraries(${target} PUBLIC ${dep})
        endif()
    endforeach()
    foreach(dep IN LISTS ARG_PRIVATE_LINKS)
        if(TARGET ${dep} OR NOT dep MATCHES "^orva_")
            target_link_libraries(${target} PRIVATE ${dep})
        endif()
    endforeach()
    target_compile_options(${target} PRIVATE ${ORVA_WARNINGS})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    if(ARG_PCH)
        target_precompile_headers(${target} PRIVATE ${ARG_PCH})
    endif()
    if(NOT ARG_NO_UNITY)
        orva_unity(${target})
    endif()
endfunction()

# Programs with the same precompiled headers share one, built by a small donor program that
# links only `base` (what every user of the headers links too). GCC takes a precompiled header
# only where every macro it was built with is defined alike, so the donor defines the fewest.
# The donor compiles with the users' own code-generation options (OPTIONS), which GCC also
# requires alike.
function(orva_shared_pch target headers)
    cmake_parse_arguments(ARG "" "" "BASE;OPTIONS" ${ARGN})
    string(MD5 key "${headers};${ARG_BASE};${ARG_OPTIONS}")
    string(SUBSTRING ${key} 0 8 key)
    set(donor pch_donor_${key})
    if(NOT TARGET ${donor})
        add_executable(${donor} ${PROJECT_SOURCE_DIR}/cmake/pch_donor.cpp)
        target_link_libraries(${donor} PRIVATE ${ARG_BASE})
        target_compile_options(${donor} PRIVATE ${ORVA_WARNINGS} # -Wpedantic sets macros too
                               ${ARG_OPTIONS})
        target_precompile_headers(${donor} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# orva_test(<layer-name> LINKS <targets> [GUI|WIDGETS] [PCH <headers>] [NO_UNITY] [SHARDS <n>])
# Builds tests/<layer-name>/*.cpp into test_<layer-name> and registers it with CTest.
function(orva_test name)
    cmake_parse_arguments(ARG "GUI;WIDGETS;NO_UNITY" "SHARDS" "LINKS;PCH" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
    list(FILTER sources EXCLUDE REGEX "/compile_fail/") # sources that must not compile
    if(NOT sources)
        return()
    endif()
    set(app_kind 0)
    if(ARG_GUI)
        set(app_kind 1)
    elseif(ARG_WIDGETS)
        set(app_kind 2)
    endif()
    add_executable(test_${name} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
    target_link_libraries(test_${name} PRIVATE ${ARG_LINKS} orva_test_support GTest::gmock
                          Qt6::Test)
    target_compile_definitions(test_${name} PRIVATE ORVA_TEST_APP_KIND=${app_kind}
                               ORVA_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${name}/fixtures")
    target_compile_options(test_${name} PRIVATE ${ORVA_WARNINGS} ${ORVA_TEST_CODEGEN})
    if(ARG_PCH)
        target_precompile_headers(test_${name} PRIVATE ${ARG_PCH} <gtest/gtest.h> <gmock/gmock.h>)
    else()
        orva_shared_pch(test_${name} "${ORVA_PCH_CORE};<gtest/gtest.h>;<gmock/gmock.h>"
                        BASE orva_core GTest::gmock Qt6::Test OPTIONS ${ORVA_TEST_CODEGEN})
    endif()
    if(NOT ARG_NO_UNITY)
        orva_unity(test_${name})
    endif()
    # One CTest entry per program: its cases share one process, so start-up is paid once.
    # Every case's name and result is in the log (and in test-results/<program>.xml).
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME test_${name} COMMAND test_${name}
                 --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/test_${name}.xml)
        set_tests_properties(test_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                             TIMEOUT 900)
        return()
    endif()
    # A long program runs as entries test_<name>.shard<i> that CTest runs side by side;
    # GoogleTest deals every case to exactly one of them.
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        set(entry test_${name}.shard${index})
        add_test(NAME ${entry} COMMAND test_${name}
                 --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${entry}.xml)
        set_tests_properties(${entry} PROPERTIES TIMEOUT 900 ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()

# orva_bench(<name> LINKS <targets>): bench/<name>.cpp -> bench_<name>
function(orva_bench name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(bench_${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    target_compile_options(bench_${name} PRIVATE ${ORVA_WARNINGS} ${ORVA_BENCH_CODEGEN})
    orva_shared_pch(bench_${name} "${ORVA_PCH_CORE};<benchmark/benchmark.h>"
                    BASE orva_core benchmark::benchmark OPTIONS ${ORVA_BENCH_CODEGEN})
    # A profiler needs the symbols, not the debug data: with it, each program statically linking
    # the libraries is some 390 MB, and the forty of them filled a small CI disk.
    target_link_options(bench_${name} PRIVATE -Wl,--strip-debug)
endfunction()
