# Runs EXE with the arguments in ARGS (a ;-list) and fails unless it exits with 2 and writes on
# standard error exactly "rivlo: MESSAGE" and the line that points to the help.
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "rivlo: ${MESSAGE}\nPer l'aiuto: rivlo --help\n")
if(NOT code EQUAL 2 OR NOT err STREQUAL expected OR NOT out STREQUAL "")
    message(FATAL_ERROR "rivlo ${ARGS}: exit code ${code}, standard error:\n${err}\nexpected exit code 2 and:\n"
                        "${expected}")
endif()
