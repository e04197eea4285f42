#include "rivlo/core/team_check.h"

#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <algorithm>

namespace rivlo::core {
namespace {

std::string quote(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

void checkHeader(const std::vector<std::string>& lines, std::vector<Problem>& problems)
{
    const std::size_t count = std::min(lines.size(), kHeaderLineCount);
    if (count >= 1 && lines[0] != kHeaderData) {
        problems.push_back({1, "la prima riga dovrebbe essere " + quote(kHeaderData)});
    }
    for (std::size_t i = 1; i < count; ++i) {
        if (!lines[i].starts_with(kHeaderKeys[i])) {
            problems.push_back({i + 1, "la riga dovrebbe cominciare con " + quote(kHeaderKeys[i])});
        }
    }
    const auto tooLong = [&](std::size_t index, std::size_t limit, std::string_view what) {
        if (index >= count) {
            return;
        }
        const auto value = headerValue(index, lines[index]);
        if (value && characterCount(*value) > limit) {
            problems.push_back({index + 1,
                                std::string(what) + " " + quote(*value) + " supera " + std::to_string(limit) +
                                    " caratteri: la finestra lo accorcia",
                                Severity::Warning});
        }
    };
    tooLong(3, 15, "il nome della squadra");
    tooLong(4, 3, "l'abbreviazione");
}

void checkPlayerLine(std::size_t index, const std::string& line, std::vector<Problem>& problems)
{
    const std::size_t lineNumber = index + 1;
    const auto parsed = parsePlayerLine(line);
    if (!parsed) {
        problems.push_back({lineNumber, parsed.error()});
        return;
    }
    const std::string expected = std::to_string(index - kHeaderLineCount + 1);
    const auto cut = cutPlayerLine(line);
    if (!line.starts_with('p') || cut->number != expected) {
        const std::string_view prefix = std::string_view(line).substr(0, line.find('='));
        problems.push_back({lineNumber, "la riga comincia con " + quote(std::string(prefix) + "=") +
                                            " ma al suo posto sta il giocatore " + expected + " (" +
                                            quote("p" + expected + "=") + ")"});
    }
    // Leading zeros, "-0" and the like read fine but are written back differently: saving such a
    // file changes the line.
    const std::string canonical = formatPlayerLine(cut->number, parsed->numbers, parsed->name);
    if (line != canonical) {
        problems.push_back({lineNumber,
                            "i numeri non sono scritti nella forma usuale (zeri iniziali o segni): "
                            "salvando il file la riga diventa " +
                                quote(canonical),
                            Severity::Warning});
    }
    for (auto& message : unwrittenBits(parsed->numbers)) {
        problems.push_back({lineNumber, std::move(message), Severity::Warning});
    }
    if (characterCount(parsed->name) > kNameLength) {
        problems.push_back({lineNumber,
                            "il nome " + quote(parsed->name) + " supera " + std::to_string(kNameLength) +
                                " caratteri: la finestra ne mostra e ne salva solo i primi " +
                                std::to_string(kNameLength),
                            Severity::Warning});
    }
}

} // namespace

std::vector<std::string> unwrittenBits(PlayerNumbers numbers)
{
    const auto u = static_cast<std::uint32_t>(numbers.first);
    const auto v = static_cast<std::uint32_t>(numbers.second);
    const auto w = static_cast<std::uint32_t>(numbers.third);
    std::vector<std::string> found;
    const auto bit = [&](std::uint32_t n, unsigned b, std::string_view which) {
        if ((n >> b) & 1U) {
            found.push_back("il bit " + std::to_string(b) + " del " + std::string(which) +
                            " numero è acceso, ma non viene mai scritto");
        }
    };
    bit(u, 3, "primo");
    bit(u, 12, "primo");
    bit(u, 16, "primo");
    bit(v, 13, "secondo");
    if ((w >> 30) == 3U) {
        found.push_back("i bit 30 e 31 del terzo numero (piede preferito) sono accesi insieme, ma non vengono mai "
                        "scritti così");
    }
    const std::uint32_t height = (u >> 20) & 63U;
    if (height < 7) {
        found.push_back("l'altezza ha il codice " + std::to_string(height) +
                        ", sotto il 7 dei 155 cm, che non viene mai scritto");
    }
    if (((u >> 17) & 7U) == 7U) {
        found.push_back("il colore della barba ha il codice 7, che non viene mai scritto");
    }
    if (((u >> 13) & 7U) == 7U) {
        found.push_back("lo stile della barba ha il codice 7, che non viene mai scritto");
    }
    return found;
}

std::vector<Problem> checkTeamLines(const std::vector<std::string>& lines)
{
    std::vector<Problem> problems;
    if (lines.size() != kCompleteLineCount && lines.size() != kCompleteLineCount - 1) {
        problems.push_back({0, "il file ha " + std::to_string(lines.size()) +
                                   " righe: si possono modificare solo file di 27 righe (22 giocatori) o di 28 righe "
                                   "(23 giocatori)"});
    }
    checkHeader(lines, problems);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto c = firstControlCharacter(lines[i])) {
            problems.push_back({i + 1, "la riga contiene il carattere di controllo " + describeCharacter(*c) +
                                           ", che la finestra non può mostrare"});
        }
        if (i >= kHeaderLineCount) {
            checkPlayerLine(i, lines[i], problems);
        }
    }
    return problems;
}

std::vector<Problem> checkLineEnds(std::string_view bytes)
{
    struct Kind
    {
        std::string_view name;
        std::size_t firstLine = 0;
        std::size_t count = 0;
    };
    Kind lf{"LF"};
    Kind cr{"CR"};
    std::size_t line = 1;
    std::size_t start = 0;
    const auto note = [&](Kind& kind) {
        if (kind.count++ == 0) {
            kind.firstLine = line;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            } else {
                note(cr);
            }
        } else if (bytes[i] == '\n') {
            note(lf);
        } else {
            continue;
        }
        ++line;
        start = i + 1;
    }
    std::vector<Problem> problems;
    for (const Kind* kind : {&lf, &cr}) {
        if (kind->count == 0) {
            continue;
        }
        std::string message = "la riga finisce con " + std::string(kind->name) + " e non con CR LF";
        if (kind->count == 2) {
            message += " (come un'altra riga)";
        } else if (kind->count > 2) {
            message += " (come altre " + std::to_string(kind->count - 1) + " righe)";
        }
        message += ": l'editor del gioco legge righe che finiscono con CR LF";
        problems.push_back({kind->firstLine, std::move(message)});
    }
    if (start < bytes.size()) {
        problems.push_back({line, "l'ultima riga non finisce con CR LF: l'editor del gioco legge righe che finiscono "
                                  "con CR LF"});
    }
    std::sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}

} // namespace rivlo::core
