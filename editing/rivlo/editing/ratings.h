#pragma once

// The player's sixteen ratings from one overall, by the role in the role box (core/ratings.h).

#include "rivlo/core/ratings.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

#include <string>
#include <string_view>

namespace rivlo::editing {

// Said when the role box is empty: the ratings follow the role.
inline constexpr std::string_view kMsgRatingsNeedRole =
    "Scegli prima il ruolo del giocatore: le valutazioni da una media seguono il ruolo.";

// Said when the role box holds a text that is none of the roles; names it.
std::string unknownRoleMessage(std::string_view role);

// Said of an overall outside 12–19.
std::string overallRangeMessage(int overall);

// Fills the sixteen rating boxes of the player shown from `overall` by the role in cboRuolo, as
// typing them would: nothing else changes. Without a role of the list, or with an overall that is
// not 12–19, it says why with the warning icon, moves the focus to the role box (for the role)
// and changes nothing. True when the boxes were filled.
bool fillRatingsFromOverall(WindowModel& model, WindowPort& port, int overall);

} // namespace rivlo::editing
