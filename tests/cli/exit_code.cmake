# Runs EXE with the arguments in ARGS (a ;-list) and fails unless it exits with EXPECTED. EMULATOR,
# when given, runs EXE (Wine for a Windows build).
execute_process(COMMAND ${EMULATOR} ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code STREQUAL EXPECTED)
    message(FATAL_ERROR "${EXE} ${ARGS}: exit code ${code}, expected ${EXPECTED}")
endif()
