/*
 * Fills the rating boxes from one overall value and the chosen role, or shows a warning and leaves
 * the model as it was when the value is out of range or the role has no profile.
 */
#include "rivlo/editing/ratings.h"

#include "rivlo/core/text.h"

namespace rivlo::editing {

std::string unknownRoleMessage(std::string_view role)
{
    return "Il ruolo " + core::quoted(role) +
           " non è fra quelli della lista: scegline uno, le valutazioni da una media seguono il ruolo.";
}

std::string overallRangeMessage(int overall)
{
    return "La media " + std::to_string(overall) + " non è fra i valori possibili: va da " +
           std::to_string(core::kLowestRating) + " a " + std::to_string(core::kHighestRating) + ".";
}

bool fillRatingsFromOverall(WindowModel& model, WindowPort& port, int overall)
{
    if (overall < core::kLowestRating || overall > core::kHighestRating) {
        port.showMessage(overallRangeMessage(overall), MessageIcon::Warning);
        return false;
    }
    const std::string& role = model.player.cboRuolo;
    const core::RoleProfile* profile = core::profileOfRole(role);
    if (profile == nullptr) {
        port.showMessage(role.empty() ? std::string(kMsgRatingsNeedRole) : unknownRoleMessage(role),
                         MessageIcon::Warning);
        port.setFocus(Control::cboRuolo);
        return false;
    }
    // The result is dereferenced without a test of its own, so the range and role checks have to
    // come first.
    const auto ratings = core::ratingsFromOverall(*profile, overall);
    for (std::size_t i = 0; i < core::kRatingCount; ++i) {
        // Rating i belongs to the field kRatingFields[i], so both must keep the same order.
        setText(model, controlOf(core::kRatingFields[i]), std::to_string((*ratings)[i]));
    }
    return true;
}

} // namespace rivlo::editing
