#pragma once

// The texts of the message boxes among a controller call's outputs, in order.

#include "rivlo/ui/form/controller.h"

#include <string>
#include <variant>
#include <vector>

namespace rivlo::ui::form {

inline std::vector<std::string> messagesIn(const Outputs& outputs)
{
    std::vector<std::string> texts;
    for (const Output& output : outputs) {
        if (const auto* effect = std::get_if<Effect>(&output)) {
            if (const auto* message = std::get_if<ShowMessage>(effect)) {
                texts.push_back(message->text);
            }
        }
    }
    return texts;
}

} // namespace rivlo::ui::form
