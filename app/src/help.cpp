#include "rivlo/app/help.h"

#include "rivlo/core/text.h"
#include "rivlo/ui/form/key_help.h"

#include <vector>

namespace rivlo::app {

namespace {

// Columns of a terminal's line of the help, and where the explanation of an option or key starts.
constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kHelpColumn = 28;

struct Item
{
    std::string term;
    std::string what;
};

// The text broken into lines of at most kHelpWidth columns at spaces; it starts at column
// `start` of a line already begun, and every further line is indented to column `indent`.
std::string wrapped(std::string_view text, std::size_t start, std::size_t indent)
{
    std::string out;
    std::size_t column = start;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        if (word.empty()) {
            continue;
        }
        const std::size_t width = core::characterCount(word);
        if (!out.empty() && column + 1 + width > kHelpWidth) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
        } else if (!out.empty()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += width;
    }
    return out + '\n';
}

class Help
{
public:
    explicit Help(HelpLayout layout) : m_layout(layout) {}

    void paragraph(std::string_view text) { m_text += terminal() ? wrapped(text, 0, 0) : std::string(text) + '\n'; }
    // A blank line between two parts of the help; `minor` ones only on a terminal, so that a
    // message box stays within the screen.
    void blank(bool minor = false)
    {
        if (!minor || terminal()) {
            m_text += '\n';
        }
    }

    // A heading and its items: a term and what it does.
    void list(std::string_view heading, const std::vector<Item>& items)
    {
        m_text += std::string(heading) + ":\n";
        for (const Item& item : items) {
            if (!terminal()) {
                m_text += item.term + ": " + item.what + ".\n";
                continue;
            }
            std::string term = "  " + item.term;
            const std::size_t width = core::characterCount(term);
            term += width < kHelpColumn ? std::string(kHelpColumn - width, ' ') : '\n' + std::string(kHelpColumn, ' ');
            m_text += term + wrapped(item.what, kHelpColumn, kHelpColumn);
        }
    }

    // A paragraph under a list's heading.
    void note(std::string_view text) { m_text += terminal() ? "  " + wrapped(text, 2, 2) : std::string(text) + '\n'; }

    std::string text() && { return std::move(m_text); }

private:
    bool terminal() const { return m_layout == HelpLayout::Terminal; }

    HelpLayout m_layout;
    std::string m_text;
};

} // namespace

std::string helpText(const HelpFacts& facts)
{
    namespace form = ui::form;
    Help help(facts.layout);
    help.paragraph("Uso: rivlo [OPZIONI] [FILE.DAT]");
    help.blank(true);
    help.paragraph("Crea i file di squadra .DAT per l'editor di squadre di WE2K2: una squadra di 23 giocatori alla "
                   "volta, in una finestra.");
    help.blank(true);
    help.list("Argomenti", {{"FILE.DAT", "apre questo file di squadra all'avvio, come \"Apri File\""}});
    help.blank(true);
    help.list("Opzioni",
              {{"--cartella CARTELLA, --folder CARTELLA",
                "salva i file di squadra in CARTELLA (creata al primo salvataggio); anche \"Apri File\" "
                "parte da lì"},
               {facts.spelling == Spelling::Windows ? "-h, --help, /?" : "-h, --help", "mostra questo aiuto"},
               {"-v, --version", "mostra la versione"}});
    help.blank();
    std::vector<Item> keys;
    for (const form::KeyHelp& key : form::kRosterKeys) {
        keys.push_back({std::string(key.keys), std::string(key.what)});
    }
    help.list(form::kRosterKeysTitle, keys);
    help.note(form::kRosterKeysWhere);
    help.blank(true);
    help.paragraph(form::kMenuHelp);
    help.blank(true);
    help.paragraph(form::kDropHelp);
    help.blank();
    help.list("Dove vanno i file di squadra", {});
    help.note("nella cartella indicata con --cartella; altrimenti nella cartella del programma, quando il "
              "programma può scriverci e non è installato (una copia compilata o scompattata in una cartella "
              "dell'utente); altrimenti, come per una copia installata, nella cartella Rivlo dentro i documenti "
              "dell'utente, creata al primo salvataggio.");
    help.note("Questa copia li salva in: " + facts.folder);
    return std::move(help).text();
}

} // namespace rivlo::app
