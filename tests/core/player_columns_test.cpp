/*
 * Pins down how a table of players maps to player fields, from the header to the single cell. The
 * column names become a map that tells what each column holds; a row is then read through that
 * map, and each cell is held to the rule of its field. Vectors index columns from 0, while
 * reported problems count them from 1.
 */
#include "rivlo/core/player_columns.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

using Names = std::vector<std::string>;

TEST(PlayerColumns, AreTheNumberTheNameAndTheOtherFieldsInLineOrder)
{
    const Names names = playerColumnNames();
    ASSERT_EQ(names.size(), 1 + kPlayerFieldCount);
    EXPECT_EQ(names[0], "Giocatore");
    EXPECT_EQ(names[1], "Nome");
    EXPECT_EQ(names[2], fieldInfo(PlayerField::cboOutSide).caption);
    EXPECT_EQ(names.back(), fieldInfo(PlayerField::cboDifesa).caption);
    const PlayerColumnMap written = writtenColumns();
    ASSERT_EQ(written.columns.size(), names.size());
    // Column 0 is the player number, which is not one of the fields, so captions are compared from
    // column 1.
    for (std::size_t c = 1; c < names.size(); ++c) {
        EXPECT_EQ(written.columns[c].info->caption, names[c]);
    }
}

TEST(PlayerColumns, NamesAreMappedAndTheirProblemsReportedByColumn)
{
    const PlayerColumnMap map = readColumnNames(Names{"Nome", "", "Colore", "File", "Nome", "Giocatore", "Velocità"});
    ASSERT_EQ(map.columns.size(), 7U);
    EXPECT_EQ(map.columns[0].kind, PlayerColumn::Field);
    EXPECT_EQ(map.columns[1].kind, PlayerColumn::Unnamed);
    EXPECT_EQ(map.columns[2].kind, PlayerColumn::Unknown);
    EXPECT_EQ(map.columns[3].kind, PlayerColumn::Unknown);
    EXPECT_EQ(map.columns[4].kind, PlayerColumn::Ignored);
    EXPECT_EQ(map.columns[5].kind, PlayerColumn::Player);
    EXPECT_EQ(map.columns[6].info, &fieldInfo(PlayerField::cboVel));
    // The empty name at index 1 gives no problem by itself, and the second "Nome" is ignored so
    // that the first keeps the field. "Colore", at index 2, is reported as column 3.
    const std::vector<CellProblem> problems{
        {3, "colonna sconosciuta \"Colore\": le colonne sono quelle che scrive rivlo-dat export", true},
        {4, "la colonna \"File\" viene da un export di più file: si importa una squadra alla volta, senza questa "
            "colonna"},
        {5, "la colonna \"Nome\" compare due volte (la prima in colonna 1)"},
    };
    EXPECT_EQ(map.problems, problems);
}

TEST(PlayerColumns, ARowGivesItsFieldsTheirColumnsAndEveryWrongCell)
{
    const PlayerColumnMap map = readColumnNames(Names{"Velocità", "Nome", "Piede preferito", ""});
    // Five cells meet four names. A wrong cell does not stop the reading: "25" is both stored and
    // reported, and "y", past the last name, is treated like "x" under the empty one.
    const PlayerRow row = readPlayerRow(map, Names{"25", "Rossi", "sinistro", "x", "y"});
    EXPECT_EQ(row.fields.txtName, "Rossi");
    EXPECT_EQ(row.fields.cboVel, "25");
    EXPECT_EQ(row.columnOf[static_cast<std::size_t>(PlayerField::txtName)], 2U);
    // 0 means that no column gives this field; counting columns from 1 leaves it free.
    EXPECT_EQ(row.columnOf[static_cast<std::size_t>(PlayerField::txtAlt)], 0U);
    ASSERT_EQ(row.problems.size(), 4U);
    EXPECT_EQ(row.problems[0].column, 1U);
    EXPECT_EQ(row.problems[0].message, cellProblem(fieldInfo(PlayerField::cboVel), "25"));
    EXPECT_EQ(row.problems[1].column, 3U);
    EXPECT_EQ(row.problems[2], (CellProblem{4, "il valore \"x\" sta in una colonna senza nome"}));
    EXPECT_EQ(row.problems[3], (CellProblem{5, "il valore \"y\" sta in una colonna senza nome"}));
}

TEST(PlayerColumns, CellRulesHoldEachFieldToWhatTheWindowTakes)
{
    struct Case
    {
        PlayerField field;
        std::string text;
        bool taken;
    };
    // Several cases sit on both sides of a limit: 10 and 11 characters for a name, 211 and 212 for
    // the height. List items must match in case, so "sinistro" fails where "Sinistro" passes.
    const Case cases[] = {
        {PlayerField::txtName, "Abcdefghij", true},
        {PlayerField::txtName, "Abcdefghijk", false},
        {PlayerField::txtName, "Bergè", true},
        {PlayerField::txtName, "☃", false},
        {PlayerField::txtAlt, "", true},
        {PlayerField::txtAlt, "211", true},
        {PlayerField::txtAlt, "212", false},
        {PlayerField::cboAttacco, "19", true},
        {PlayerField::cboAttacco, "25", false},
        {PlayerField::cboVel, "x", false},
        {PlayerField::cboPiede, "Sinistro", true},
        {PlayerField::cboPiede, "sinistro", false},
        {PlayerField::cboPiede, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellProblem(fieldInfo(c.field), c.text).empty(), c.taken)
            << fieldInfo(c.field).caption << " " << c.text << ": " << cellProblem(fieldInfo(c.field), c.text);
    }
}

} // namespace
} // namespace rivlo::core
