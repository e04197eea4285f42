# Runs EXE (through EMULATOR when given) on file names with wildcards, as a shell hands them over.
# On Windows (WINDOWS set) the program expands them itself: "*" and "?" in a file name stand for the
# names that match, letters in either case, sorted by code point as a shell sorts them under
# C.UTF-8; a pattern that matches nothing is reported as a missing file of that name. Elsewhere
# the shell has expanded them already, so a "*" that reaches the program is part of a name.
foreach(var EXE CSV WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "wildcards.cmake needs -D${var}=...")
    endif()
endforeach()
set(folder ${WORK_DIR}/squadre)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${folder}/sub)

# A team of one player: check says of it, on a line of its own, "NAME: il file ha 6 righe: …".
set(team "[data]\r\nintro=\r\nid=n1\r\nlongname=T\r\nshortname=T\r\np1=-2140143616,0,0,Rossi\r\n")

set(failures "")
# run_check(EXPECTED_CODE EXPECTED_NAMES EXPECTED_ERR ARGS...): check ARGS in the folder; the files
# it reports must be EXPECTED_NAMES (a ;-list), in that order, and its standard error EXPECTED_ERR.
function(run_check expected_code expected_names expected_err)
    execute_process(COMMAND ${EMULATOR} ${EXE} check ${ARGN} WORKING_DIRECTORY ${folder} OUTPUT_VARIABLE out
                    ERROR_VARIABLE err RESULT_VARIABLE code)
    set(names "")
    string(REGEX MATCHALL "[^\n]+" lines "${out}")
    foreach(line IN LISTS lines)
        # The files' own reports; what check says of two of the teams that clash follows them.
        if(line MATCHES ": il file ha 6 righe: ")
            string(REGEX REPLACE ": il file ha 6 righe: .*" "" name "${line}")
            list(APPEND names "${name}")
        endif()
    endforeach()
    set(problems "")
    if(NOT code STREQUAL expected_code)
        string(APPEND problems " exit code ${code}, expected ${expected_code};")
    endif()
    if(NOT names STREQUAL expected_names)
        string(APPEND problems " checked \"${names}\", expected \"${expected_names}\";")
    endif()
    if(NOT err STREQUAL expected_err)
        string(APPEND problems " standard error \"${err}\", expected \"${expected_err}\";")
    endif()
    if(problems)
        set(failures "${failures}\n  check ${ARGN}:${problems}" PARENT_SCOPE)
    endif()
endfunction()

function(missing_file_line name)
    set(line "rivlo-dat: Impossibile aprire il file \"${name}\": il file o la cartella non esiste.\n" PARENT_SCOPE)
endfunction()

if(WINDOWS)
    foreach(name 1.DAT Zeta.DAT _x.DAT alfa.DAT beta.dat Èrre.DAT .nascosto.DAT gamma.DATA sub/c.DAT)
        file(WRITE ${folder}/${name} "${team}")
    endforeach()
    file(WRITE ${folder}/note.txt "nota\r\n")

    # Sorted by code point ("È" after the ASCII letters, capitals before small ones); "beta.dat"
    # matches as Windows matches names; ".nascosto.DAT" only for a pattern that starts with ".".
    run_check(1 "1.DAT;Zeta.DAT;_x.DAT;alfa.DAT;beta.dat;Èrre.DAT" "" *.DAT)
    run_check(1 "1.DAT" "" ?.DAT)
    run_check(1 "alfa.DAT;beta.dat;gamma.DATA" "" a*.DAT b*.dat g*)
    run_check(1 ".nascosto.DAT" "" .*)
    # The folder part stays as it was typed.
    run_check(1 "sub\\c.DAT;sub/c.DAT" "" sub\\*.DAT sub/*.DAT)
    # A word without wildcards in its file name is left exactly as it is.
    run_check(1 "./alfa.DAT;ALFA.DAT" "" ./alfa.DAT ALFA.DAT)
    # A pattern that matches nothing is a missing file of that name; the other files still count.
    missing_file_line("*.XYZ")
    run_check(2 "alfa.DAT" "${line}" *.XYZ alfa.DAT)
    missing_file_line("manca\\*.DAT")
    run_check(2 "" "${line}" manca\\*.DAT)
    # Only "*" and "?" are wildcards, as in Windows' own commands.
    missing_file_line("[a-g]*")
    run_check(2 "" "${line}" [a-g]*)

    # import takes a pattern that stands for one file.
    file(COPY ${CSV} DESTINATION ${folder})
    get_filename_component(csv_name ${CSV} NAME)
    string(SUBSTRING "${csv_name}" 0 4 csv_start)
    execute_process(COMMAND ${EMULATOR} ${EXE} import "${csv_start}*.csv" --name Tigri --abbr TIG --id 1 --intro ""
                    WORKING_DIRECTORY ${folder} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
    if(NOT code EQUAL 0 OR NOT EXISTS ${folder}/Tigri.DAT)
        string(APPEND failures "\n  import ${csv_start}*.csv: exit code ${code}\n${err}")
    endif()
else()
    # The shell has expanded the patterns: what is left is a name, here the name of a file.
    file(WRITE ${folder}/*.DAT "${team}")
    file(WRITE ${folder}/alfa.DAT "${team}")
    run_check(1 "*.DAT" "" *.DAT)
    missing_file_line("?.DAT")
    run_check(2 "" "${line}" ?.DAT)
endif()

if(failures)
    message(FATAL_ERROR "wildcards:${failures}")
endif()
