#pragma once

// The scripted sessions every view of the window must pass alike.

#include "parity_view.h"

#include <vector>

namespace rivlo::parity {

std::vector<Session> paritySessions();

} // namespace rivlo::parity
