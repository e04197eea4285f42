# Runs EXE (through EMULATOR when given) with "-" for its files, on its real standard streams,
# and fails unless the bytes are those of the same commands on files: "export -" and "check -"
# read TEAM from standard input, "import - -o -" reads the CSV from standard input and writes the
# team file to standard output, CR LF and all. A failed export writes nothing to standard output.
foreach(var EXE TEAM WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "standard_streams.cmake needs -D${var}=...")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(team_options --name Tigri --abbr TIG --id 12 --intro prova)

# same_bytes(A B WHAT): fails unless the files A and B hold the same bytes.
function(same_bytes a b what)
    file(SHA256 ${a} hash_a)
    file(SHA256 ${b} hash_b)
    if(NOT hash_a STREQUAL hash_b)
        message(FATAL_ERROR "${what}: ${a} and ${b} differ")
    endif()
endfunction()

execute_process(COMMAND ${EMULATOR} ${EXE} export ${TEAM} OUTPUT_FILE ${WORK_DIR}/file.csv RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "export ${TEAM}: exit code ${rc}")
endif()
execute_process(COMMAND ${EMULATOR} ${EXE} export - INPUT_FILE ${TEAM} OUTPUT_FILE ${WORK_DIR}/input.csv
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "export -: exit code ${rc}")
endif()
same_bytes(${WORK_DIR}/file.csv ${WORK_DIR}/input.csv "export - against export FILE")

execute_process(COMMAND ${EMULATOR} ${EXE} check ${TEAM} OUTPUT_FILE ${WORK_DIR}/check-file.txt
                RESULT_VARIABLE rc_file)
execute_process(COMMAND ${EMULATOR} ${EXE} check - INPUT_FILE ${TEAM} OUTPUT_FILE ${WORK_DIR}/check-input.txt
                RESULT_VARIABLE rc_input)
if(NOT rc_file EQUAL rc_input)
    message(FATAL_ERROR "check -: exit code ${rc_input}, check FILE ${rc_file}")
endif()

execute_process(COMMAND ${EMULATOR} ${EXE} import ${WORK_DIR}/file.csv ${team_options} -o ${WORK_DIR}/file.DAT
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import CSV -o FILE: exit code ${rc}")
endif()
execute_process(COMMAND ${EMULATOR} ${EXE} import - ${team_options} -o - INPUT_FILE ${WORK_DIR}/file.csv
                OUTPUT_FILE ${WORK_DIR}/output.DAT RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import - -o -: exit code ${rc}")
endif()
same_bytes(${WORK_DIR}/file.DAT ${WORK_DIR}/output.DAT "import - -o - against import CSV -o FILE")

execute_process(COMMAND ${EMULATOR} ${EXE} export ${TEAM} ${WORK_DIR}/missing.DAT OUTPUT_FILE ${WORK_DIR}/failed.csv
                ERROR_VARIABLE err RESULT_VARIABLE rc)
file(SIZE ${WORK_DIR}/failed.csv size)
if(NOT rc EQUAL 2 OR NOT size EQUAL 0 OR NOT err MATCHES "^rivlo-dat: ")
    message(FATAL_ERROR "export of a missing file: exit code ${rc}, ${size} bytes on standard output, error \"${err}\"")
endif()
message(STATUS "export -, check -, import - -o - as on files; a failed export writes nothing")
