#include "rivlo/core/player_line.h"

#include "rivlo/core/codes.h"

#include <array>
#include <charconv>
#include <limits>

namespace rivlo::core {
namespace {

namespace c = codes;
using F = PlayerField;

// The sixteen rating fields in the order their defaults are filled in.
constexpr std::array<std::string PlayerFields::*, 16> kRatingDefaultOrder{
    &PlayerFields::cboAcc,   &PlayerFields::cboAttacco, &PlayerFields::cboCurv,  &PlayerFields::cboDifesa,
    &PlayerFields::cboDribbl, &PlayerFields::cboElev,   &PlayerFields::cboEquil, &PlayerFields::cboPass,
    &PlayerFields::cboPosit, &PlayerFields::cboPot,     &PlayerFields::cboPrec,  &PlayerFields::cboReaz,
    &PlayerFields::cboRes,   &PlayerFields::cboTecn,    &PlayerFields::cboTesta, &PlayerFields::cboVel,
};

// A whole decimal number: digits only, at least one. Saturates far above any accepted value, so
// that a long run of digits reads as "too large" rather than wrapping around.
std::optional<std::uint64_t> readWhole(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        if (value < 1'000'000'000'000ULL) {
            value = value * 10 + static_cast<std::uint64_t>(ch - '0');
        }
    }
    return value;
}

FieldError fieldError(PlayerField field, std::string_view text, std::string_view accepted)
{
    std::string message = "Attenzione: \"";
    message += fieldInfo(field).caption;
    message += "\" vale \"";
    message += text;
    message += "\", ma deve essere ";
    message += accepted;
    return {field, std::move(message)};
}

// Packs codes into the three numbers, collecting the first field that cannot be read.
class Packer
{
public:
    explicit Packer(const PlayerFields& fields)
        : m_fields(fields)
    {
    }

    // A rating 12–19 (0 counts as 12) as its code 0–7.
    std::uint32_t rating(PlayerField field)
    {
        const std::string& text = textOf(m_fields, field);
        const auto r = readWhole(text);
        if (r && *r == 0) {
            return 0;
        }
        if (r && *r >= 12 && *r <= 19) {
            return static_cast<std::uint32_t>(*r - 12);
        }
        fail(field, text, "un numero intero fra 12÷19 (0 vale 12)");
        return 0;
    }

    // "Attacco": 13–19 give 1–7, every other whole number 0, negative ones included.
    std::uint32_t attacco()
    {
        std::string_view text = m_fields.cboAttacco;
        const bool negative = text.starts_with('-');
        if (negative) {
            text.remove_prefix(1);
        }
        const auto r = readWhole(text);
        if (!r) {
            fail(F::cboAttacco, m_fields.cboAttacco, "un numero intero");
            return 0;
        }
        return (!negative && *r >= 13 && *r <= 19) ? static_cast<std::uint32_t>(*r - 12) : 0;
    }

    std::uint32_t shirt()
    {
        const auto n = readWhole(m_fields.txtNum);
        if (!n || *n > 32) {
            fail(F::txtNum, m_fields.txtNum, "un numero intero fra 1÷32 (0 vale 1)");
            return 0;
        }
        return *n == 0 ? 0 : static_cast<std::uint32_t>(*n - 1);
    }

    std::uint32_t height()
    {
        const auto h = readWhole(m_fields.txtAlt);
        if (!h || *h > 211) {
            fail(F::txtAlt, m_fields.txtAlt, "un numero intero fino a 211 (sotto 155 vale 155)");
            return 7;
        }
        return *h < 155 ? 7 : static_cast<std::uint32_t>(*h - 148);
    }

    std::uint32_t age()
    {
        const auto a = readWhole(m_fields.txtEta);
        if (a && *a == 0) {
            return 0;
        }
        if (a && *a >= 15 && *a <= 46) {
            return static_cast<std::uint32_t>(*a - 15);
        }
        fail(F::txtEta, m_fields.txtEta, "un numero intero fra 15÷46 (0 vale 15)");
        return 0;
    }

    std::optional<FieldError> takeError() { return std::move(m_error); }

private:
    void fail(PlayerField field, std::string_view text, std::string_view accepted)
    {
        // The fields are read in player-line order, so the first failure is the one to report.
        if (!m_error) {
            m_error = fieldError(field, text, accepted);
        }
    }

    const PlayerFields& m_fields;
    std::optional<FieldError> m_error;
};

char* appendNumber(char* out, std::int32_t value)
{
    return std::to_chars(out, out + 12, value).ptr;
}

std::string_view pictureOrNone(bool show, std::string_view name) { return show ? name : std::string_view{}; }

} // namespace

void fillDefaults(PlayerFields& fields)
{
    if (fields.txtAlt.empty()) {
        fields.txtAlt = "155";
    }
    if (fields.txtEta.empty()) {
        fields.txtEta = "0";
    }
    if (fields.txtNum.empty()) {
        fields.txtNum = "0";
    }
    for (const auto member : kRatingDefaultOrder) {
        if ((fields.*member).empty()) {
            fields.*member = "12";
        }
    }
}

EncodeResult EncodePlayer(std::string_view counter, PlayerFields fields)
{
    fillDefaults(fields);
    EncodeResult result;

    Packer p(fields);
    std::uint32_t first = 0;
    first |= (fields.cboOutSide == c::kOutSideNo ? 0U : 1U) << 31;
    first |= p.shirt() << 26;
    first |= p.height() << 20;
    first |= c::codeIn(c::kColours7, fields.cboColBar) << 17;
    first |= c::codeIn(c::kColours7, fields.cboStlBar) << 13;
    first |= c::codeIn(c::kColours8, fields.cboColCap) << 9;
    first |= c::codeIn(c::kHairstyles, fields.cboCapelli) << 4;
    first |= c::roleCode(fields.cboRuolo);

    std::uint32_t second = 0;
    second |= p.attacco() << 29;
    second |= p.rating(F::cboAcc) << 26;
    second |= p.rating(F::cboVel) << 23;
    second |= p.rating(F::cboDribbl) << 20;
    second |= p.rating(F::cboRes) << 17;
    second |= p.rating(F::cboEquil) << 14;
    second |= p.rating(F::cboReaz) << 10;
    second |= p.age() << 5;
    second |= c::codeIn(c::kBuilds, fields.cboFisico) << 2;
    second |= c::codeIn(c::kSkins, fields.cboPelle);

    std::uint32_t third = 0;
    const unsigned foot = c::codeIn(c::kFeet, fields.cboPiede);
    third |= foot == 1 ? (1U << 30) : foot == 2 ? (1U << 31) : 0U;
    third |= c::codeIn(c::kColours8, fields.cboScarpa) << 27;
    third |= p.rating(F::cboPosit) << 24;
    third |= p.rating(F::cboCurv) << 21;
    third |= p.rating(F::cboElev) << 18;
    third |= p.rating(F::cboTesta) << 15;
    third |= p.rating(F::cboTecn) << 12;
    third |= p.rating(F::cboPass) << 9;
    third |= p.rating(F::cboPrec) << 6;
    third |= p.rating(F::cboPot) << 3;
    third |= p.rating(F::cboDifesa);

    result.error = p.takeError();
    if (!result.error) {
        result.numbers = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(second),
                          static_cast<std::int32_t>(third)};
        result.line = formatPlayerLine(counter, result.numbers, fields.txtName);
    }
    result.fields = std::move(fields);
    return result;
}

std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name)
{
    char buffer[3 * 12 + 3];
    char* end = appendNumber(buffer, numbers.first);
    *end++ = ',';
    end = appendNumber(end, numbers.second);
    *end++ = ',';
    end = appendNumber(end, numbers.third);
    *end++ = ',';

    std::string line;
    line.reserve(2 + counter.size() + static_cast<std::size_t>(end - buffer) + name.size());
    line += 'p';
    line += counter;
    line += '=';
    line.append(buffer, end);
    line += name;
    return line;
}

Result<PlayerLineCut> cutPlayerLine(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return Result<PlayerLineCut>::failure("manca il segno \"=\" dopo il numero del giocatore");
    }
    std::array<std::size_t, 3> commas{};
    std::size_t from = eq + 1;
    for (std::size_t k = 0; k < 3; ++k) {
        commas[k] = line.find(',', from);
        if (commas[k] == std::string_view::npos) {
            return Result<PlayerLineCut>::failure("dopo il segno \"=\" servono tre numeri e il nome, separati da "
                                                  "virgole");
        }
        from = commas[k] + 1;
    }
    PlayerLineCut cut;
    const std::size_t numberStart = line.starts_with('p') ? 1 : 0;
    cut.number = line.substr(numberStart, eq - numberStart);
    cut.text1 = line.substr(eq + 1, commas[0] - eq - 1);
    cut.text2 = line.substr(commas[0] + 1, commas[1] - commas[0] - 1);
    cut.text3 = line.substr(commas[1] + 1, commas[2] - commas[1] - 1);
    cut.name = line.substr(commas[2] + 1);
    return Result<PlayerLineCut>::success(cut);
}

std::optional<std::int32_t> parseInt32(std::string_view text)
{
    if (text.empty() || (text.size() == 1 && text[0] == '-')) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line)
{
    const auto cut = cutPlayerLine(line);
    if (!cut) {
        return Result<ParsedPlayerLine>::failure(cut.error());
    }
    static constexpr std::array<std::string_view, 3> kOrdinals{"primo", "secondo", "terzo"};
    const std::array<std::string_view, 3> texts{cut->text1, cut->text2, cut->text3};
    std::array<std::int32_t, 3> values{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto v = parseInt32(texts[k]);
        if (!v) {
            std::string message = "il ";
            message += kOrdinals[k];
            message += " numero \"";
            message += texts[k];
            message += "\" non è un numero intero fra -2147483648 e 2147483647";
            return Result<ParsedPlayerLine>::failure(std::move(message));
        }
        values[k] = *v;
    }
    return Result<ParsedPlayerLine>::success({{values[0], values[1], values[2]}, cut->name});
}

DecodedPlayer DecodePlayer(PlayerNumbers numbers)
{
    static constexpr std::array<std::string_view, 8> kBeardPictures{"AA", "BB", "CC", "DD", "EE", "FF", "GG", "AA"};
    static constexpr std::array<std::string_view, 8> kBeardColourPictures{"AA1", "BB1", "CC1", "DD1",
                                                                          "EE1", "FF1", "GG1", "AA1"};
    static constexpr std::array<std::string_view, 8> kShoePictures{"AS", "BS", "CS", "DS", "ES", "FS", "GS", "HS"};

    const auto u = static_cast<std::uint32_t>(numbers.first);
    const auto v = static_cast<std::uint32_t>(numbers.second);
    const auto w = static_cast<std::uint32_t>(numbers.third);
    const auto bits = [](std::uint32_t n, unsigned low, unsigned count) { return (n >> low) & ((1U << count) - 1U); };
    const auto rating = [&](std::uint32_t n, unsigned low) { return std::string(c::kRatings[bits(n, low, 3)]); };
    const auto beardText = [](std::uint32_t code) { return std::string(c::kColours7[code == 7 ? 0 : code]); };

    DecodedPlayer d;
    PlayerFields& f = d.fields;
    PreviewPictures& pic = d.pictures;

    f.cboOutSide = c::kOutSide[(u >> 31) != 0 ? 0 : 1];
    f.txtNum = std::to_string(bits(u, 26, 5) + 1);
    const std::uint32_t heightCode = bits(u, 20, 6);
    f.txtAlt = std::to_string((heightCode < 7 ? 7 : heightCode) + 148);
    const std::uint32_t beardColour = bits(u, 17, 3);
    const std::uint32_t beardStyle = bits(u, 13, 3);
    f.cboColBar = beardText(beardColour);
    f.cboStlBar = beardText(beardStyle);
    pic.imgColBar = pictureOrNone(beardColour != 0, kBeardColourPictures[beardColour]);
    pic.imgStBar = pictureOrNone(beardColour != 0 || beardStyle != 0, kBeardPictures[beardStyle]);
    f.cboColCap = c::kColours8[bits(u, 9, 3)];
    pic.imgColCap = f.cboColCap;
    f.cboCapelli = c::kHairstyles[bits(u, 4, 5)];
    pic.imgStile = f.cboCapelli;
    f.cboRuolo = c::roleText(bits(u, 0, 3));

    f.cboAttacco = rating(v, 29);
    f.cboAcc = rating(v, 26);
    f.cboVel = rating(v, 23);
    f.cboDribbl = rating(v, 20);
    f.cboRes = rating(v, 17);
    f.cboEquil = rating(v, 14);
    f.cboReaz = rating(v, 10);
    f.txtEta = std::to_string(bits(v, 5, 5) + 15);
    f.cboFisico = c::kBuilds[bits(v, 2, 3)];
    f.cboPelle = c::kSkins[bits(v, 0, 2)];

    f.cboPiede = c::kFeet[(w >> 31) != 0 ? 2 : bits(w, 30, 1)];
    const std::uint32_t shoe = bits(w, 27, 3);
    f.cboScarpa = c::kColours8[shoe];
    pic.imgScarpa = kShoePictures[shoe];
    f.cboPosit = rating(w, 24);
    f.cboCurv = rating(w, 21);
    f.cboElev = rating(w, 18);
    f.cboTesta = rating(w, 15);
    f.cboTecn = rating(w, 12);
    f.cboPass = rating(w, 9);
    f.cboPrec = rating(w, 6);
    f.cboPot = rating(w, 3);
    f.cboDifesa = rating(w, 0);
    return d;
}

} // namespace rivlo::core
