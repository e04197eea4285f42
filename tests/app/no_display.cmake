# Runs EXE in the test's environment. With MESSAGE, fails unless it exits with 2 and writes on
# standard error exactly "rivlo: MESSAGE" and the line that points to the help, and nothing else.
# Without, fails unless it is still running after a few seconds: the window opened.
execute_process(COMMAND ${EXE} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 5)
if(DEFINED MESSAGE)
    set(expected "rivlo: ${MESSAGE}\nPer l'aiuto: rivlo --help\n")
    if(NOT code EQUAL 2 OR NOT err STREQUAL expected OR NOT out STREQUAL "")
        message(FATAL_ERROR "rivlo: exit code ${code}, standard error:\n${err}\nexpected exit code 2 and:\n${expected}")
    endif()
elseif(NOT code MATCHES "timeout")
    message(FATAL_ERROR "rivlo stopped (exit code ${code}) instead of opening its window; standard error:\n${err}")
endif()
