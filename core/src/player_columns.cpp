/*
 * Turns the headings and rows of a player table into player fields, and supplies the headings and
 * column order for writing such a table. readColumnNames first gives each heading a kind, by
 * position; readPlayerRow then walks a row's cells against that map, checks them through
 * cellProblem and stores their text. An overall value is handled last, because it needs the row's
 * role and ratings. Bad input does not stop the reading: problems pile up in the map or the row,
 * with columns counted from 1.
 */
#include "rivlo/core/player_columns.h"

#include "rivlo/core/codes.h"
#include "rivlo/core/numbers.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/ratings.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <unordered_map>

namespace rivlo::core {
namespace {

// What EncodePlayer says of this one field's text, with every other field left empty.
std::string encodingProblem(const PlayerFieldInfo& info, const std::string& text)
{
    PlayerFields fields;
    fields.*(info.text) = text;
    const auto result = EncodePlayer("1", fields);
    // An error that names another field is dropped, since the fields left empty here may be
    // refused for reasons that say nothing about this text.
    return result.error && result.error->field == info.field ? result.error->message : std::string{};
}

std::string listOf(std::span<const std::string_view> items)
{
    std::string list;
    for (const auto item : items) {
        list += (list.empty() ? "" : ", ") + core::quoted(item);
    }
    return list;
}

// Whether a whole number that EncodePlayer reads is empty, 0 or 12–19.
bool isRatingValue(std::string_view text)
{
    if (text.empty()) {
        return true;
    }
    // Text that is not a whole number gives false, as do 1 to 11 and 20 upwards.
    const auto value = wholeNumber<unsigned long long>(text);
    return value && (*value == 0 || (*value >= 12 && *value <= 19));
}

// Fills a row's ratings from its kColumnOverall cell `text` at `column`, or reports why not.
void ratingsOfOverall(PlayerRow& row, std::size_t column, const std::string& text)
{
    const std::string said = core::quoted(kColumnOverall) + " vale " + core::quoted(text) + ", ma ";
    const auto overall = wholeNumber<int>(text);
    // Both bounds are themselves accepted. Without a usable number nothing else can be worked out,
    // so this is the one problem that ends the function early.
    if (!overall || *overall < kLowestRating || *overall > kHighestRating) {
        row.problems.push_back({column, said + "deve essere un numero intero fra " + numberText(kLowestRating) + "÷" +
                                            numberText(kHighestRating)});
        return;
    }
    // From here on the checks only clear this flag, so one cell can report both filled ratings and
    // an empty role.
    bool sound = true;
    std::string written;
    std::size_t writtenCount = 0;
    for (const PlayerField field : kRatingFields) {
        // The test is on the text, not the number, so a rating cell holding "0" counts as filled
        // and clashes with the overall value.
        if (!textOf(row.fields, field).empty()) {
            written += (written.empty() ? "" : ", ") + core::quoted(fieldInfo(field).caption);
            ++writtenCount;
        }
    }
    if (writtenCount > 0) {
        row.problems.push_back({column, said +
                                            (writtenCount == 1 ? "anche " + written + " ha un valore"
                                                               : "anche " + written + " hanno un valore") +
                                            ": la media dà tutte le " + std::to_string(kRatingCount) +
                                            " valutazioni; lascia vuote le loro celle, o vuota la media"});
        sound = false;
    }
    const std::string& role = row.fields.cboRuolo;
    const RoleProfile* profile = profileOfRole(role);
    if (role.empty()) {
        row.problems.push_back({column, said + core::quoted(fieldInfo(PlayerField::cboRuolo).caption) +
                                            " è vuoto: le valutazioni da una media seguono il ruolo"});
        sound = false;
    } else if (profile == nullptr) {
        sound = false; // the role's own cell says why
    }
    if (sound) {
        // The profile can be dereferenced because both an empty role and an unknown one have
        // cleared the flag above.
        setRatingsFromOverall(row.fields, *profile, *overall);
        for (const PlayerField field : kRatingFields) {
            // The ratings have no text of their own, so each one points to the overall cell as its
            // source.
            row.columnOf[static_cast<std::size_t>(field)] = column;
        }
    }
}

} // namespace

// The name comes first, then the other fields in table order; the test in the loop keeps the name
// from appearing twice. The list is built on the first call and holds pointers, so the table
// entries must outlive it.
const std::vector<const PlayerFieldInfo*>& playerColumns()
{
    static const std::vector<const PlayerFieldInfo*> fields = [] {
        std::vector<const PlayerFieldInfo*> list{&fieldInfo(PlayerField::txtName)};
        for (const auto& info : playerFieldTable()) {
            if (info.field != PlayerField::txtName) {
                list.push_back(&info);
            }
        }
        return list;
    }();
    return fields;
}

// The order must stay the same as in writtenColumns: the player column, then playerColumns. The
// overall column is accepted when reading but is not among these names.
std::vector<std::string> playerColumnNames()
{
    std::vector<std::string> names{std::string(kColumnPlayer)};
    for (const auto* info : playerColumns()) {
        names.emplace_back(info->caption);
    }
    return names;
}

bool isRatingColumn(const PlayerFieldInfo& info)
{
    // Compares the address of the item list, not its contents: a field counts as a rating only if
    // its items refer to codes::kRatings itself, and an equal copy would not match.
    return info.items.data() == codes::kRatings.data();
}

bool isColumnName(std::string_view name)
{
    return name == kColumnPlayer || name == kColumnOverall || fieldByCaption(name) != nullptr;
}

PlayerColumnMap readColumnNames(std::span<const std::string> names)
{
    PlayerColumnMap map;
    // Where each name stands first, so that a repeated one is found without comparing every name
    // with every earlier one.
    std::unordered_map<std::string_view, std::size_t> firstColumn;
    // The keys are views into the caller's names, which stay in place for the whole call.
    firstColumn.reserve(names.size());
    for (std::size_t c = 0; c < names.size(); ++c) {
        const std::string& name = names[c];
        PlayerColumn column;
        if (name.empty()) {
            column.kind = PlayerColumn::Unnamed;
        } else if (name == kColumnPlayer) {
            column.kind = PlayerColumn::Player;
        } else if (name == kColumnOverall) {
            column.kind = PlayerColumn::Overall;
        } else if (const auto* info = fieldByCaption(name)) {
            column.kind = PlayerColumn::Field;
            column.info = info;
        } else if (name == kColumnFile) {
            map.problems.push_back({c + 1, "la colonna " + core::quoted(name) +
                                               " viene da un export di più file: si importa una squadra alla volta, "
                                               "senza questa colonna"});
        } else {
            map.problems.push_back(
                {c + 1,
                 "colonna sconosciuta " + core::quoted(name) + ": le colonne sono quelle che scrive rivlo-dat export",
                 true});
        }
        // Empty headings are left out of the duplicate check, so a table may have several of them.
        if (!name.empty()) {
            // try_emplace leaves an existing entry alone, so a third copy also refers to the
            // first. With headings A, B, A the problem is reported at column 3 and names column 1.
            const auto [first, isFirst] = firstColumn.try_emplace(name, c);
            if (!isFirst) {
                map.problems.push_back({c + 1, "la colonna " + core::quoted(name) +
                                                   " compare due volte (la prima in colonna " +
                                                   std::to_string(first->second + 1) + ")"});
                // An ignored column is skipped by readPlayerRow, so the repeated column cannot
                // overwrite the value taken from the first.
                column.kind = PlayerColumn::Ignored;
            }
        }
        // Pushed even for a heading with a problem, because readPlayerRow finds a cell's column by
        // the same index.
        map.columns.push_back(column);
    }
    return map;
}

PlayerColumnMap writtenColumns()
{
    PlayerColumnMap map;
    map.columns.push_back({PlayerColumn::Player, nullptr});
    for (const auto* info : playerColumns()) {
        map.columns.push_back({PlayerColumn::Field, info});
    }
    return map;
}

bool isTextColumn(const PlayerFieldInfo& info)
{
    return info.coding == Coding::Name;
}

// A row may be shorter or longer than the headings. Fields without a cell keep their initial
// state, while extra cells are treated as standing under an empty heading and are reported only if
// they hold text.
PlayerRow readPlayerRow(const PlayerColumnMap& columns, std::span<const std::string> cells, FormulaCells formulas)
{
    PlayerRow row;
    std::string unprotected;
    // 0 means that no overall column was met, which is unambiguous because columns count from 1.
    std::size_t overallColumn = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string* cell = &cells[c];
        const PlayerColumn column =
            c < columns.columns.size() ? columns.columns[c] : PlayerColumn{PlayerColumn::Unnamed, nullptr};
        if (column.kind == PlayerColumn::Unnamed && !cell->empty()) {
            row.problems.push_back({c + 1, "il valore " + core::quoted(*cell) + " sta in una colonna senza nome"});
        }
        if (column.kind == PlayerColumn::Overall) {
            overallColumn = c + 1;
        }
        if (column.kind != PlayerColumn::Field) {
            continue;
        }
        // Only name-coded columns have the formula protection undone; other cells are checked
        // exactly as they stand.
        if (formulas == FormulaCells::Protected && isTextColumn(*column.info)) {
            unprotected = readFormulaSafe(*cell);
            cell = &unprotected;
        }
        const std::string& text = *cell;
        row.columnOf[static_cast<std::size_t>(column.info->field)] = c + 1;
        if (std::string message = cellProblem(*column.info, text); !message.empty()) {
            row.problems.push_back({c + 1, std::move(message)});
        }
        // The text is stored even when it has a problem, so callers must look at row.problems
        // before using the fields.
        row.fields.*(column.info->text) = text;
    }
    // Done after the loop because the role and the ratings may stand to the right of the overall
    // column. An empty overall cell leaves the ratings as read.
    if (overallColumn > 0 && !cells[overallColumn - 1].empty()) {
        ratingsOfOverall(row, overallColumn, cells[overallColumn - 1]);
    }
    return row;
}

// Reports one character at most, and control characters come before those that Windows-1252 lacks.
// An empty result means no problem.
std::string characterProblem(std::string_view what, std::string_view text)
{
    if (const auto c = firstControlCharacter(text)) {
        return std::string(what) + " " + core::quoted(text) + " contiene il carattere di controllo " +
               describeCharacter(*c) + ", che la finestra non può mostrare";
    }
    if (const auto c = firstUnmappable(text)) {
        return std::string(what) + " " + core::quoted(text) + " contiene " + describeCharacter(*c) +
               std::string(kNotInWindows1252);
    }
    return {};
}

std::string lengthProblem(std::string_view what, std::string_view text, std::size_t limit)
{
    const std::size_t count = characterCount(text);
    // A text of exactly the limit passes: with a limit of 20, 20 characters are accepted and 21
    // are reported.
    if (count <= limit) {
        return {};
    }
    return std::string(what) + " " + core::quoted(text) + " ha " + std::to_string(count) +
           " caratteri: la finestra ne tiene al massimo " + std::to_string(limit);
}

std::string columnRange(const PlayerFieldInfo& info)
{
    if (info.field != PlayerField::cboAttacco) {
        return acceptedRange(info);
    }
    // Works on a copy, so the shared table entry keeps its own number rule.
    PlayerFieldInfo held = info;
    held.number = fields::kRatingRule;
    return acceptedRange(held);
}

// Returns an empty string when the cell is acceptable. Names are checked for length and
// characters, ratings and fields without a list by a trial encoding, and the remaining fields
// against their list.
std::string cellProblem(const PlayerFieldInfo& info, const std::string& text)
{
    if (info.field == PlayerField::txtName) {
        // Length is checked first and hides any character problem, so a name gets one message at a
        // time.
        std::string problem = lengthProblem("il nome", text, kNameLength);
        return problem.empty() ? characterProblem("il nome", text) : problem;
    }
    // Ratings have an item list too but are checked as numbers, so they must be caught before the
    // list comparison below.
    if (isRatingColumn(info) || info.items.empty()) {
        std::string problem = encodingProblem(info, text);
        // The window codes any "Attacco" outside 13–19 as 12; from a spreadsheet that is a typing
        // error, so it is held to the range of the other ratings.
        if (problem.empty() && info.field == PlayerField::cboAttacco && !isRatingValue(text)) {
            problem = core::quoted(info.caption) + " vale " + core::quoted(text) +
                      ": la finestra lo scriverebbe come 12; i valori sono " + columnRange(info);
        }
        return problem;
    }
    // Any other text would silently become the first item ("no" would even mean "Si"), so only
    // the list's items are taken, written exactly, or nothing.
    if (text.empty() || std::find(info.items.begin(), info.items.end(), text) != info.items.end()) {
        return {};
    }
    return core::quoted(info.caption) + " vale " + core::quoted(text) +
           ", che non è fra i valori della lista: " + listOf(info.items);
}

} // namespace rivlo::core
