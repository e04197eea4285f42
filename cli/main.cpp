// rivlo-dat: the companion command-line tool. Everything happens in rivlo_cli; this only hands
// over the command line and the standard streams.

#include "rivlo/cli/commands.h"
#include "rivlo/core/console.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    rivlo::core::console::prepareStandardStreams();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args = rivlo::core::console::arguments(argc, argv);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    if (ec) {
        folder = ".";
    }
    const int code = rivlo::cli::run(args, std::cout, std::cerr, folder);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "rivlo-dat: " << rivlo::cli::kMsgOutputFailed << '\n';
        return rivlo::cli::kExitError;
    }
    return code;
}
