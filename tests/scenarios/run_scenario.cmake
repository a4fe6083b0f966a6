# Runs one scenario script and compares the transcript with the expected one.
#   -DRUNNER=<scenario runner> -DSCRIPT=<name.script> -DEXPECTED=<name.expected>
# With CORVANA_UPDATE_SCENARIOS=1 in the environment the transcript becomes the expected one.
# A first script line "#! ARGS" gives the runner's options (for example --now or --locale).
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(arguments "")
if(first_line MATCHES "^#! (.*)$")
    separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${RUNNER} ${arguments} ${SCRIPT}
    OUTPUT_VARIABLE transcript ERROR_VARIABLE errors RESULT_VARIABLE status)
if(UPDATE OR "$ENV{CORVANA_UPDATE_SCENARIOS}")
    file(WRITE ${EXPECTED} "${transcript}")
endif()
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT transcript STREQUAL expected)
    get_filename_component(name ${SCRIPT} NAME_WE)
    set(actual_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
    file(WRITE ${actual_file} "${transcript}")
    execute_process(COMMAND diff -u ${EXPECTED} ${actual_file})
    message(FATAL_ERROR "scenario ${name}: exit status ${status}, transcript differs\n${errors}")
endif()
