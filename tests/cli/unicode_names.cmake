# Runs EXE (through EMULATOR when given) with a folder and a team name that no ANSI code page holds
# whole: "import" writes the team file under exactly that name in exactly that folder, and "check"
# and "show" read it back by the same path.
foreach(var EXE CSV WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "unicode_names.cmake needs -D${var}=...")
    endif()
endforeach()
set(folder "${WORK_DIR}/Łódź")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${folder})

# Without -o the file is NAME.DAT in the current folder.
execute_process(COMMAND ${EMULATOR} ${EXE} import ${CSV} --name "Ærø" --abbr "ÆRØ" --id 7 --intro "Łódź e Ærø"
                WORKING_DIRECTORY ${folder} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
    # "ÆRØ" fits Windows-1252, "Łódź" does not: the intro is refused and nothing is written.
    message(FATAL_ERROR "import with an intro outside Windows-1252: exit code ${rc}, expected 1\n${err}")
endif()
string(FIND "${err}" "“Ł”" at)
if(at EQUAL -1)
    message(FATAL_ERROR "import did not name the character it refused:\n${err}")
endif()
file(GLOB written "${folder}/*")
if(written)
    message(FATAL_ERROR "import wrote although it refused: ${written}")
endif()

execute_process(COMMAND ${EMULATOR} ${EXE} import ${CSV} --name "Ærø" --abbr "ÆRØ" --id 7 --intro "Città"
                WORKING_DIRECTORY ${folder} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import into ${folder}: exit code ${rc}\n${err}")
endif()
if(NOT out MATCHES "^File creato con successo: Ærø\\.DAT \\(")
    message(FATAL_ERROR "import said: ${out}")
endif()
file(GLOB written RELATIVE ${folder} "${folder}/*")
if(NOT written STREQUAL "Ærø.DAT")
    message(FATAL_ERROR "import wrote ${written}, expected Ærø.DAT")
endif()
file(READ "${folder}/Ærø.DAT" team HEX)
# "longname=" C6 72 F8: the name in Windows-1252.
string(FIND "${team}" "6c6f6e676e616d653dc672f80d0a" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the team file does not hold longname=Ærø in Windows-1252: ${team}")
endif()

# -o with the full path, and reading it back by the full path.
execute_process(COMMAND ${EMULATOR} ${EXE} import ${CSV} --name "Ærø" --abbr "" --id 7 --intro "" --force
                        -o "${folder}/Ærø.DAT" OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import -o ${folder}/Ærø.DAT: exit code ${rc}\n${err}")
endif()
foreach(command check show)
    execute_process(COMMAND ${EMULATOR} ${EXE} ${command} "${folder}/Ærø.DAT" OUTPUT_VARIABLE out
                    ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(rc GREATER 1)
        message(FATAL_ERROR "${command} ${folder}/Ærø.DAT: exit code ${rc}\n${err}")
    endif()
endforeach()
if(NOT out MATCHES "Ærø")
    message(FATAL_ERROR "show did not show the team name:\n${out}")
endif()
