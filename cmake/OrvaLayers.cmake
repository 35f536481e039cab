# One static library per layer. Sources are globbed from the layer's folders so that
# adding a file never needs an edit here; a layer links only the layers above it.

# A dropped [[nodiscard]] result (a Subscription that ends at once) is an error, not a warning.
set(ORVA_WARNINGS -Wall -Wextra -Wpedantic -Werror=unused-result)

# orva_layer(<target> DIRS <folders under src/> [LINKS <targets>] [EXCLUDE <folders>] [PCH <headers>])
function(orva_layer target)
    cmake_parse_arguments(ARG "" "" "DIRS;LINKS;EXCLUDE;PCH" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/src/${dir}/")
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
    target_compile_options(${target} PRIVATE ${ORVA_WARNINGS})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    if(ARG_PCH)
        target_precompile_headers(${target} PRIVATE ${ARG_PCH})
    endif()
endfunction()

# orva_test(<layer-name> LINKS <targets> [GUI|WIDGETS])
# Builds tests/<layer-name>/*.cpp into test_<layer-name> and registers every case with CTest.
function(orva_test name)
    cmake_parse_arguments(ARG "GUI;WIDGETS" "" "LINKS" ${ARGN})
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
    target_compile_options(test_${name} PRIVATE ${ORVA_WARNINGS})
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# orva_bench(<name> LINKS <targets>): bench/<name>.cpp -> bench_<name>
function(orva_bench name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(bench_${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    target_compile_options(bench_${name} PRIVATE ${ORVA_WARNINGS})
endfunction()
