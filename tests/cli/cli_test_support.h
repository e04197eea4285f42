#pragma once

// Runs rivlo-dat's commands in-process and keeps what they print.

#include "rivlo/cli/commands.h"
#include "test_support.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace rivlo::cli::testing {

struct Outcome
{
    int code = -1;
    std::string out;
    std::string err;
};

inline Outcome runCli(const std::vector<std::string>& args, const std::filesystem::path& folder = {})
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = run(args, out, err, folder);
    return {code, out.str(), err.str()};
}

// The same with `input` on standard input.
inline Outcome runCliWithInput(const std::vector<std::string>& args, std::string_view input,
                               const std::filesystem::path& folder = {})
{
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream err;
    const int code = run(args, in, out, err, folder);
    return {code, out.str(), err.str()};
}

// A test name from a case's description: its letters and digits, words joined by "_".
inline std::string caseName(std::string_view what)
{
    std::string name;
    for (const char ch : what) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (plain) {
            name += ch;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

// Names a parameterised test by its case's `what`.
inline constexpr auto kByWhat = [](const auto& info) { return caseName(info.param.what); };

// `text` with every "FILE" replaced by `path`: expected reports name files by their full path.
inline std::string withPath(std::string text, const std::string& path)
{
    for (std::size_t at = text.find("FILE"); at != std::string::npos; at = text.find("FILE", at + path.size())) {
        text.replace(at, 4, path);
    }
    return text;
}

// The team of the file-format example: header "Squadra di prova", 12, "Tigri", "TIG"; player 1
// "Rossi" with every field empty, player 2 the worked example "Ugo Tenni".
inline constexpr std::string_view kExampleTeam = "[data]\r\n"
                                                 "intro=Squadra di prova\r\n"
                                                 "id=n12\r\n"
                                                 "longname=Tigri\r\n"
                                                 "shortname=TIG\r\n"
                                                 "p1=-2140143616,0,0,Rossi\r\n"
                                                 "p2=31860084,1792252205,1223215576,Ugo Tenni\r\n";

inline constexpr std::string_view kExampleHeaderBytes = "[data]\r\n"
                                                        "intro=Squadra di prova\r\n"
                                                        "id=n12\r\n"
                                                        "longname=Tigri\r\n"
                                                        "shortname=TIG\r\n";

// Team bytes that begin with kExampleHeaderBytes given a header of their own: `name` as the team's
// name and number, the abbreviation empty. Files made so share no number, name or abbreviation,
// which check warns about when it is given several (`name` at most 15 characters).
inline std::string ownTeam(std::string bytes, const std::string& name)
{
    const std::string header =
        "[data]\r\nintro=Squadra di prova\r\nid=n" + name + "\r\nlongname=" + name + "\r\nshortname=\r\n";
    return header + bytes.substr(kExampleHeaderBytes.size());
}

// The header row export writes, columns joined by `separator`.
inline std::string exportHeader(char separator)
{
    std::string header = "Giocatore,Nome,Fuori ruolo,N° Maglia,Altezza,Colore Barba,Stile Barba,Colore Capelli,"
                         "Stile Capelli,Ruolo,Attacco,Accelerazione,Velocità,Dribbling,Resistenza,Equilibrio,"
                         "Reazione,Età,Corporatura,Colore Pelle,Piede preferito,Colore Scarpa,Positivo,Curvare "
                         "Tiri,Elevazione,Colpi di Testa,Tecnica,Passaggi,Precis. Tiro,Potenza Tiro,Difesa";
    for (char& ch : header) {
        if (ch == ',') {
            ch = separator;
        }
    }
    return header;
}

} // namespace rivlo::cli::testing
