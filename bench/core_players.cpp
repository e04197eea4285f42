#include "core_players.h"

#include <array>
#include <string_view>

namespace rivlo::bench {

using core::PlayerField;
using core::PlayerFields;

std::vector<PlayerFields> variedPlayers(std::size_t count)
{
    static constexpr std::array<std::string_view, 12> kNames{
        "Ugo Tenni", "Nicolò",    "Zé",    "ABCDEFGHIJ", "Rossi",     "",
        "De Rosa",   "Müller Jr", "Çelik", "Ødegård",    "O'Neill V", "Bianchi",
    };
    std::vector<PlayerFields> players;
    players.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        PlayerFields p;
        std::size_t f = 0;
        for (const auto& info : core::playerFieldTable()) {
            ++f;
            if (!info.items.empty()) {
                // A different stride per field, so that the fields do not move in step.
                const std::size_t pick = (k * (2 * f + 1) + f) % (info.items.size() + 1);
                // One pick in every list's size + 1 leaves the box empty: the default applies.
                p.*info.text = pick < info.items.size() ? std::string(info.items[pick]) : std::string();
            }
        }
        p.txtName = kNames[k % kNames.size()];
        p.txtNum = std::to_string(k % 33);                         // 0 to 32
        p.txtAlt = k % 7 == 0 ? "" : std::to_string(140 + k % 72); // empty, below 155, up to 211
        p.txtEta = k % 5 == 0 ? "0" : std::to_string(15 + k % 32); // 0 or 15 to 46
        players.push_back(std::move(p));
    }
    return players;
}

std::string counterText(std::size_t index)
{
    return std::to_string(index % 23 + 1);
}

} // namespace rivlo::bench
