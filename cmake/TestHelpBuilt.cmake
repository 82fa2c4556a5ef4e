# A test (see tests/CMakeLists.txt): building the program builds its help, so that F1 finds
# it whichever way the program was built (scripts/run.sh builds the targets NV, nvlook and
# sample only). Ninja lists the commands that building bin/NV runs; the one that writes the
# help files must be among them.
if(NOT GENERATOR STREQUAL "Ninja")
    message(STATUS "Skipped: the build is not made with Ninja")
    return()
endif()
execute_process(COMMAND ${MAKE_PROGRAM} -C ${BUILD} -t commands bin/NV
                OUTPUT_VARIABLE commands RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ninja -t commands bin/NV failed (${status})")
endif()
if(NOT commands MATCHES "zelhelp [^\n]*help[.]xml [^\n]*help")
    message(FATAL_ERROR "Building bin/NV does not write the help files")
endif()
