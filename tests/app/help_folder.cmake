# Runs EXE --help with the arguments in ARGS (a ;-list) and fails unless the help names FOLDER as
# the folder this copy saves team files into.
execute_process(COMMAND ${EXE} ${ARGS} --help RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "\n  Questa copia li salva in: ${FOLDER}\n" at)
if(NOT code EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "rivlo ${ARGS} --help: exit code ${code}, expected the folder ${FOLDER} in:\n${out}${err}")
endif()
