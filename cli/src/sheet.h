#pragma once

// The first steps of reading a sheet of players for "import", with or without --teams.

#include "rivlo/cli/csv.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rivlo::cli {

inline constexpr std::string_view kMsgEmptySheet = "il file è vuoto: la prima riga deve portare i nomi delle colonne";

// Reports the CSV's own problems, and an empty sheet, through `problem(row, column, message)`;
// gives the row of the column names, or nullptr when the sheet has no row at all.
template <class Problem> const csv::Record* openSheet(const csv::Table& table, Problem&& problem)
{
    for (const auto& p : table.problems) {
        problem(p.row, p.column, p.message);
    }
    if (table.records.empty()) {
        problem(1, 1, std::string(kMsgEmptySheet));
        return nullptr;
    }
    return &table.records.front();
}

// Reports the problems of the column names at row `row`, each at its column; an unknown name
// says where the names are listed.
template <class Problem>
void reportColumnNames(const core::PlayerColumnMap& columns, std::size_t row, Problem&& problem)
{
    for (const auto& p : columns.problems) {
        problem(row, p.column, p.unknownName ? p.message + " (vedi rivlo-dat import --help)" : p.message);
    }
}

// The player line of a row read without problems, the `number`th of its team; nothing when a field
// cannot be packed, reported through `problem(column, message)` at that field's cell (the first
// cell when the sheet has no column for it).
template <class Problem>
std::optional<std::string> encodeRow(const core::PlayerRow& row, std::size_t number, Problem&& problem)
{
    auto encoded = core::EncodePlayer(std::to_string(number), row.fields);
    if (encoded.error) {
        const std::size_t column = row.columnOf[static_cast<std::size_t>(encoded.error->field)];
        problem(column > 0 ? column : 1, encoded.error->message);
        return std::nullopt;
    }
    return std::move(encoded.line);
}

} // namespace rivlo::cli
