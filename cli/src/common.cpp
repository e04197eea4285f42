#include "common.h"

#include "rivlo/core/path_text.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <filesystem>
#include <ostream>

namespace rivlo::cli {

core::Result<ParsedArgs> parseArgs(Args args, std::span<const Option> options)
{
    using R = core::Result<ParsedArgs>;
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word == "-" || !word.starts_with('-')) {
            parsed.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "-h" || word == "--help") {
            parsed.help = true;
            continue;
        }
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const std::string_view name = std::string_view(word).substr(0, equals);
        const Option* option = nullptr;
        for (const auto& candidate : options) {
            if (candidate.name == name || (!candidate.shortName.empty() && candidate.shortName == name)) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            return R::failure("opzione sconosciuta \"" + std::string(name) + "\"");
        }
        const std::string key(option->name);
        if (parsed.has(key)) {
            return R::failure("l'opzione " + key + " è data due volte");
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                return R::failure("l'opzione " + key + " non prende un valore");
            }
            parsed.flags.insert(key);
            continue;
        }
        if (equals != std::string::npos) {
            parsed.values[key] = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            parsed.values[key] = args[++i];
        } else {
            return R::failure("manca il valore dell'opzione " + key);
        }
    }
    return R::success(std::move(parsed));
}

int usageError(std::ostream& err, std::string_view command, std::string_view message)
{
    err << kProgram;
    if (!command.empty()) {
        err << ' ' << command;
    }
    err << ": " << message << "\nPer l'aiuto: " << kProgram;
    if (!command.empty()) {
        err << ' ' << command;
    }
    err << " --help\n";
    return kExitError;
}

core::Result<std::string> readFileBytes(const std::string& path, std::size_t limit)
{
    using R = core::Result<std::string>;
    auto bytes = core::readFileBytes(core::pathFromUtf8(path), limit);
    if (bytes && bytes->size() > limit) {
        return R::failure("Il file \"" + path + "\" è troppo grande: più di " + std::to_string(limit / 1024) + " KB");
    }
    return bytes;
}

const std::vector<const core::PlayerFieldInfo*>& csvFields()
{
    static const std::vector<const core::PlayerFieldInfo*> fields = [] {
        std::vector<const core::PlayerFieldInfo*> list{&core::fieldInfo(core::PlayerField::txtName)};
        for (const auto& info : core::playerFieldTable()) {
            if (info.field != core::PlayerField::txtName) {
                list.push_back(&info);
            }
        }
        return list;
    }();
    return fields;
}

std::vector<std::string> csvHeader()
{
    std::vector<std::string> header{std::string(kColumnPlayer)};
    for (const auto* info : csvFields()) {
        header.emplace_back(info->caption);
    }
    return header;
}

std::string wrapList(const std::vector<std::string>& words, std::string_view separator, std::size_t indent,
                     std::size_t width)
{
    std::string text;
    std::size_t column = indent;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string piece = words[i] + (i + 1 < words.size() ? std::string(separator) : std::string{});
        while (!piece.empty() && i + 1 == words.size() && piece.back() == ' ') {
            piece.pop_back();
        }
        const std::size_t length = core::characterCount(piece);
        if (column > indent && column + length > width) {
            while (!text.empty() && text.back() == ' ') {
                text.pop_back();
            }
            text += '\n' + std::string(indent, ' ');
            column = indent;
        }
        text += piece;
        column += length;
    }
    return text;
}

std::string padRight(std::string_view text, std::size_t width)
{
    const std::size_t count = core::characterCount(text);
    return std::string(text) + std::string(count < width ? width - count : 0, ' ');
}

std::string padLeft(std::string_view text, std::size_t width)
{
    const std::size_t count = core::characterCount(text);
    return std::string(count < width ? width - count : 0, ' ') + std::string(text);
}

} // namespace rivlo::cli
