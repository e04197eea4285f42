#pragma once

// A team of 23 players made of the worked examples, with the file it must give, written down
// here by hand rather than computed by the code under test:
//  - every field empty but the name: "-2140143616,0,0";
//  - the worked example (hairstyle J1, role "Centrocampista Laterale", height 178…):
//    "31860084,1792252205,1223215576";
//  - the same with out of role "Si": "-2115623564,1792252205,1223215576".
// The 23rd player has an empty name, as Next allows once the counter reads 23.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <string>

namespace rivlo::testing {

struct TypedField
{
    QString control;
    QString text;
};

struct ExamplePlayer
{
    QString typedName;        // as the user types it
    QString shownName;        // as the name rule leaves it
    QList<TypedField> fields; // every other field the user fills, in the order typed
    QString numbers;          // the three numbers of its line
};

inline QList<TypedField> workedExampleFields(const QString& outOfRole)
{
    return {
        {"cboStlBar", "B"},         {"cboColBar", "D"},
        {"cboPelle", "B - Giallo"}, {"cboCapelli", "J1"},
        {"cboColCap", "C"},         {"cboCurv", "19"},
        {"cboPosit", "12"},         {"cboReaz", "18"},
        {"cboDribbl", "17"},        {"cboPot", "15"},
        {"cboElev", "14"},          {"cboTesta", "13"},
        {"cboTecn", "16"},          {"cboPrec", "19"},
        {"cboDifesa", "12"},        {"cboEquil", "18"},
        {"cboRes", "13"},           {"cboVel", "17"},
        {"cboAcc", "14"},           {"cboPass", "16"},
        {"cboAttacco", "15"},       {"cboOutSide", outOfRole},
        {"cboPiede", "Sinistro"},   {"cboScarpa", "B"},
        {"txtEta", "24"},           {"cboFisico", "D 70÷75 Kg"},
        {"txtAlt", "178"},          {"cboRuolo", "Centrocampista Laterale"},
    };
}

inline const QString kEmptyPlayerNumbers = QStringLiteral("-2140143616,0,0");
inline const QString kWorkedExampleNumbers = QStringLiteral("31860084,1792252205,1223215576");
inline const QString kWorkedExampleSiNumbers = QStringLiteral("-2115623564,1792252205,1223215576");

inline QList<ExamplePlayer> exampleTeam()
{
    const QList<QPair<QString, QString>> names{
        {"ugo tenni", "Ugo Tenni"},
        {"ROSSI", "Rossi"},
        {"mazzè", "Mazzè"},
        {"de la rosa", "De La rosa"},
        {"bianchi", "Bianchi"},
        {"verdi", "Verdi"},
        {"neri", "Neri"},
        {"gialli", "Gialli"},
        {"conti", "Conti"},
        {"galli", "Galli"},
        {"ricci", "Ricci"},
        {"costa", "Costa"},
        {"greco", "Greco"},
        {"bruno", "Bruno"},
        {"rizzo", "Rizzo"},
        {"fabbri", "Fabbri"},
        {"moretti", "Moretti"},
        {"barbieri", "Barbieri"},
        {"lombardi", "Lombardi"},
        {"marini", "Marini"},
        {"leone", "Leone"},
        {"serra", "Serra"},
        {"", ""},
    };
    QList<ExamplePlayer> team;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto& [typed, shown] = names[i];
        switch (i % 3) {
        case 0:
            team.push_back({typed, shown, workedExampleFields("No"), kWorkedExampleNumbers});
            break;
        case 1:
            team.push_back({typed, shown, {}, kEmptyPlayerNumbers});
            break;
        default:
            team.push_back({typed, shown, workedExampleFields("Si"), kWorkedExampleSiNumbers});
            break;
        }
    }
    // Player 23 has an empty name and nothing else.
    team.back() = {QString(), QString(), {}, kEmptyPlayerNumbers};
    return team;
}

// The header of the worked example of the team file.
struct ExampleHeader
{
    QString txtIntro = QStringLiteral("Squadra di prova");
    QString txtID = QStringLiteral("12");
    QString txtSquadra = QStringLiteral("Tigri");
    QString typedAbbr = QStringLiteral("tig");
    QString txtAbbr = QStringLiteral("TIG");
};

// The lines of the team file of the first `players` players of exampleTeam().
inline QStringList exampleTeamLines(qsizetype players)
{
    const ExampleHeader header;
    QStringList lines{"[data]", "intro=" + header.txtIntro, "id=n" + header.txtID, "longname=" + header.txtSquadra,
                      "shortname=" + header.txtAbbr};
    const auto team = exampleTeam();
    for (qsizetype i = 0; i < players; ++i) {
        lines.push_back(QStringLiteral("p%1=%2,%3").arg(i + 1).arg(team[i].numbers, team[i].shownName));
    }
    return lines;
}

// The file's bytes: Windows-1252 (the names hold only Latin-1 letters), CR LF after every line.
inline std::string teamFileBytes(const QStringList& lines)
{
    const QByteArray bytes = (lines.join("\r\n") + "\r\n").toLatin1();
    return bytes.toStdString();
}

} // namespace rivlo::testing
