#include "rivlo/core/console.h"

namespace rivlo::core::console {

std::vector<std::string> arguments(int argc, char** argv)
{
    // The terminal hands over the bytes the user typed: UTF-8 on every system Rivlo supports.
    if (argc <= 1 || argv == nullptr) {
        return {};
    }
    return std::vector<std::string>(argv + 1, argv + argc);
}

FileArgument fileArgument(const std::string& word)
{
    // The shell has expanded the patterns: a "*" still here is part of a name.
    return {{word}, {}};
}

void prepareStandardStreams() {}

} // namespace rivlo::core::console
