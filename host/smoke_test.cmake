# Runs the host program offscreen in three situations (see host/CMakeLists.txt).
#     cmake -DHOST=<orva_study> -DWORK=<scratch folder> -P smoke_test.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(host_dir "${HOST}" DIRECTORY)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/lonely" "${WORK}/planted/data")

# A run with its own home, no session bus (so secrets stay in memory) and no display.
function(run_host program cwd close_after out_code out_text)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ORVA_HOST_CLOSE_AFTER_MS=${close_after}
                HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/data XDG_CACHE_HOME=${WORK}/home/cache
                XDG_CONFIG_HOME=${WORK}/home/config --unset=DBUS_SESSION_BUS_ADDRESS
                --unset=ORVA_API_BASE_URL --unset=ORVA_ASSET_ROOT ${program}
        WORKING_DIRECTORY ${cwd}
        RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text TIMEOUT 60)
    set(${out_code} "${code}" PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

# Closed at every stage of start-up: the splash's first frame, the configuration's wait, the
# minimum splash time, the first screens' calls on the demo backend, and once they are in.
foreach(after 0 60 200 450 900 2000)
    run_host("${HOST}" "${WORK}" ${after} code text)
    if(NOT code STREQUAL "0")
        string(APPEND failures "closing ${after} ms after the first frame gave ${code}, not 0:\n${text}\n")
    endif()
endforeach()

# The program alone, without the data folder beside it.
file(COPY "${HOST}" DESTINATION "${WORK}/lonely")
get_filename_component(name "${HOST}" NAME)
run_host("${WORK}/lonely/${name}" "${WORK}/lonely" 0 code text)
if(NOT code STREQUAL "1")
    string(APPEND failures "without data/app.so gave ${code}, not 1:\n${text}\n")
endif()

# A library planted in the working directory is not a library at all: loading it would fail.
file(WRITE "${WORK}/planted/data/app.so" "not a library")
run_host("${HOST}" "${WORK}/planted" 0 code text)
if(NOT code STREQUAL "0" OR text MATCHES "planted")
    string(APPEND failures "with a planted data/ gave ${code}:\n${text}\n")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
