# The window's man page explains every option and where team files go.
file(READ ${PAGE} page)
foreach(word [[\-\-cartella]] [[\-\-folder]] [[\-\-help]] [[\-\-version]] "FILE.DAT" "DOVE VANNO I FILE DI SQUADRA"
        "cartella del programma" "documenti" "Rivlo" "qt6-translations-l10n")
    string(FIND "${page}" "${word}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PAGE} does not mention ${word}")
    endif()
endforeach()
