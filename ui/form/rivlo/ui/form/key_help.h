#pragma once

// The roster's keys (bindings.h, rosterKeyOf) and the dropping of a team file on the window, as
// the programs' help describes them to the user. Each program lays the lines out its own way.

#include <array>
#include <string_view>

namespace rivlo::ui::form {

struct KeyHelp
{
    std::string_view keys;
    std::string_view what;
};

inline constexpr std::string_view kRosterKeysTitle = "Tasti dell'elenco";

// Where the keys act.
inline constexpr std::string_view kRosterKeysWhere =
    "Agiscono nell'elenco delle righe e sui pulsanti; nelle caselle di testo e nelle caselle a discesa "
    "Ctrl+C, Ctrl+V, Ctrl+Z e Ctrl+Y restano quelli del testo. Nella casella del nome, quando non c'è "
    "nulla del testo da annullare (per esempio subito dopo un incolla o New), Ctrl+Z annulla l'ultima "
    "modifica all'elenco.";

inline constexpr std::array<KeyHelp, 5> kRosterKeys{{
    {"Ctrl+C", "copia i giocatori negli appunti come righe per un foglio di calcolo, con le colonne di "
               "rivlo-dat export; se è selezionato un giocatore, copia solo lui"},
    {"Ctrl+V", "aggiunge i giocatori delle righe copiate da un foglio di calcolo, come se per ogni riga si "
               "premesse Avanti; se un valore è sbagliato, un messaggio dice dove e non cambia nulla"},
    {"Ctrl+Z", "annulla l'ultima modifica all'elenco: Avanti, Aggiorna, New, Apri File (anche di un file "
               "trascinato), un incolla o uno spostamento"},
    {"Ctrl+Y, Ctrl+Maiusc+Z", "rifà quello che Ctrl+Z ha annullato"},
    {"Alt+Su, Alt+Giù", "nell'elenco, sposta il giocatore selezionato di un posto in su o in giù; ogni riga "
                        "tiene il numero del suo posto"},
}};

// The list's menu (roster_menu.h).
inline constexpr std::string_view kMenuHelp =
    "Il tasto destro sull'elenco, o Maiusc+F10 e il tasto menu quando l'elenco è selezionato, aprono il "
    "suo menu: questi tasti e due strumenti, \"Valutazioni da una media…\" per il giocatore mostrato e "
    "\"Confronta con un file…\", che elenca quello che cambia fra l'elenco e un file di squadra.";

inline constexpr std::string_view kDropHelp =
    "Un file .DAT trascinato sulla finestra si apre come con \"Apri File\"; un altro file, o più file "
    "insieme, non si aprono, e un messaggio lo dice.";

} // namespace rivlo::ui::form
