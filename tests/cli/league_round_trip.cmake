# The league's round trip through the executable itself (for the Windows build: rivlo-dat.exe under
# Wine): import --teams of LEAGUE (a sheet of generated teams: every code of every field, long
# names, names and header values with commas, quotes and formula characters, Windows-1252 letters,
# a team of 22 players and one of none) writes a folder of team files; export --teams of that
# folder and import --teams of the export into an empty folder give the same files, byte for byte,
# with the same names; and that folder exports to the same sheet again.
foreach(var EXE LEAGUE WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "league_round_trip.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${LEAGUE} DESTINATION ${WORK_DIR})
get_filename_component(league ${LEAGUE} NAME)

# rivlo(OUT ARGS...): runs the program in WORK_DIR; fails unless it exits with 0.
function(rivlo out)
    execute_process(COMMAND ${EMULATOR} ${EXE} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
                    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "rivlo-dat ${ARGN}: exit ${code}\n${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The files of a folder, named relative to WORK_DIR, in byte order.
function(team_files out folder)
    file(GLOB names RELATIVE ${WORK_DIR} ${WORK_DIR}/${folder}/*)
    list(SORT names)
    set(${out} ${names} PARENT_SCOPE)
endfunction()

rivlo(created import --teams ${league} --folder A)
team_files(first A)
list(LENGTH first count)
if(NOT count EQUAL 5)
    message(FATAL_ERROR "import --teams wrote ${count} files, not 5: ${first}\n${created}")
endif()

rivlo(sheet export --teams ${first})
file(WRITE ${WORK_DIR}/copia.csv "${sheet}")
rivlo(created import --teams copia.csv --folder B)
team_files(second B)
set(failures "")
foreach(name IN LISTS first)
    string(REGEX REPLACE "^A/" "B/" other "${name}")
    if(NOT EXISTS ${WORK_DIR}/${other})
        string(APPEND failures "  ${other} was not written\n")
        continue()
    endif()
    file(SHA256 ${WORK_DIR}/${name} a)
    file(SHA256 ${WORK_DIR}/${other} b)
    if(NOT a STREQUAL b)
        string(APPEND failures "  ${other} differs from ${name}\n")
    endif()
endforeach()
list(LENGTH second count)
if(NOT count EQUAL 5)
    string(APPEND failures "  the second import wrote ${count} files: ${second}\n")
endif()

# Exported again, the copy gives the same sheet (but for the folder's name in "File").
rivlo(again export --teams ${second})
string(REPLACE "B/" "A/" again "${again}")
if(NOT again STREQUAL sheet)
    string(APPEND failures "  the copy does not export to the same sheet\n")
endif()
if(failures)
    message(FATAL_ERROR "The league's round trip changed something:\n${failures}")
endif()
message(STATUS "The league's round trip: 5 team files, the same bytes")
