#include "rivlo/core/team_file.h"

#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define RIVLO_HAVE_FSYNC 1
#endif

namespace rivlo::core {
namespace {

std::string pathText(const std::filesystem::path& path)
{
    const std::u8string u8 = path.u8string();
    return {reinterpret_cast<const char*>(u8.data()), u8.size()};
}

// What went wrong, in the words a user understands.
std::string reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "permesso negato";
    case ENOSPC: return "il disco è pieno";
#ifdef EDQUOT
    case EDQUOT: return "lo spazio concesso sul disco è esaurito";
#endif
    case EROFS: return "il disco è di sola lettura";
    case ENOENT: return "il file o la cartella non esiste";
    case ENOTDIR: return "la cartella non esiste";
    case EISDIR: return "è una cartella, non un file";
    case ENAMETOOLONG: return "il nome è troppo lungo";
    case EIO: return "errore di lettura o scrittura sul disco";
    default: return "errore di sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool isBinaryByte(unsigned char b) { return b < 0x20 && b != '\t' && b != '\r' && b != '\n'; }

std::string hexByte(unsigned char b)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

bool isReservedDeviceName(std::string_view name)
{
    // Windows reserves these names before any extension, whatever their case.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& ch : stem) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
        return true;
    }
    if (stem.size() >= 4 && (stem.starts_with("COM") || stem.starts_with("LPT"))) {
        const std::string_view tail = std::string_view(stem).substr(3);
        return (tail.size() == 1 && tail[0] >= '1' && tail[0] <= '9') || tail == "¹" || tail == "²" || tail == "³";
    }
    return false;
}

std::string temporaryName()
{
    static std::mt19937_64 generator{std::random_device{}()};
    char text[32];
    std::snprintf(text, sizeof text, "~rivlo-%08llx.tmp", static_cast<unsigned long long>(generator() & 0xFFFFFFFFULL));
    return text;
}

} // namespace

std::string headerLine(std::size_t index, const TeamHeader& header)
{
    switch (index) {
    case 1: return std::string(kKeyIntro) + header.txtIntro;
    case 2: return std::string(kKeyId) + header.txtID;
    case 3: return std::string(kKeyLongName) + header.txtSquadra;
    case 4: return std::string(kKeyShortName) + header.txtAbbr;
    default: return std::string(kHeaderData);
    }
}

std::array<std::string, kHeaderLineCount> headerLines(const TeamHeader& header)
{
    return {headerLine(0, header), headerLine(1, header), headerLine(2, header), headerLine(3, header),
            headerLine(4, header)};
}

Result<std::string> headerValue(std::size_t index, std::string_view line)
{
    const std::string_view key = kHeaderKeys[index < kHeaderKeys.size() ? index : 0];
    const auto value = dropCharacters(line, characterCount(key));
    if (!value) {
        return Result<std::string>::failure("la riga " + std::to_string(index + 1) + " \"" + std::string(line) +
                                            "\" è più corta della sua chiave \"" + std::string(key) + "\"");
    }
    return Result<std::string>::success(std::string(*value));
}

Result<std::string> encodeTeamFile(const std::vector<std::string>& lines)
{
    std::string bytes;
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    bytes.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Most lines are plain ASCII without line breaks: their bytes are the same in Windows-1252.
        if (std::all_of(line.begin(), line.end(), [](char ch) {
                const auto b = static_cast<unsigned char>(ch);
                return b < 0x80 && b != '\r' && b != '\n';
            })) {
            bytes += line;
            bytes += "\r\n";
            continue;
        }
        const auto where = [&] { return "La riga " + std::to_string(i + 1) + " \"" + line + "\" contiene "; };
        if (line.find_first_of("\r\n") != std::string::npos) {
            return Result<std::string>::failure(where() + "un a capo, che il file di squadra non può contenere");
        }
        const auto encoded = toWindows1252(line);
        if (!encoded) {
            return Result<std::string>::failure(where() + describeCharacter(firstUnmappable(line).value_or(0xFFFD)) +
                                                std::string(kNotInWindows1252));
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    return Result<std::string>::success(std::move(bytes));
}

namespace {

std::string tooLargeMessage()
{
    return "non è un file di squadra: è più grande di " + std::to_string(kMaxTeamFileBytes / 1024) + " KB";
}

} // namespace

Result<std::vector<std::string>> decodeTeamFile(std::string_view bytes)
{
    using R = Result<std::vector<std::string>>;
    if (bytes.size() > kMaxTeamFileBytes) {
        return R::failure(tooLargeMessage());
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    // A line without bytes above 0x7F is the same text in UTF-8: it is taken as it stands.
    const auto text = [](std::string_view line, bool ascii) {
        return ascii ? std::string(line) : fromWindows1252(line);
    };
    std::size_t start = 0;
    std::size_t i = 0;
    bool ascii = true;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' || b == '\n') {
            lines.push_back(text(bytes.substr(start, i - start), ascii));
            i += (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2U : 1U;
            start = i;
            ascii = true;
            continue;
        }
        if (isBinaryByte(b)) {
            return R::failure("non è un file di squadra: contiene dati binari (il byte " + hexByte(b) +
                              " alla riga " + std::to_string(lines.size() + 1) + ")");
        }
        ascii = ascii && b < 0x80;
        ++i;
    }
    if (start < bytes.size()) {
        lines.push_back(text(bytes.substr(start), ascii));
    }
    return R::success(std::move(lines));
}

Result<std::string> readTeamFileBytes(const std::filesystem::path& path)
{
    using R = Result<std::string>;
    // The messages are made only when something failed.
    const auto name = [&] { return "\"" + pathText(path) + "\""; };
    const auto folderFailure = [&] {
        return R::failure("Impossibile leggere il file " + name() + ": " + reason(EISDIR));
    };
    const auto isFolder = [&] {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
    };
    errno = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int error = errno;
        if (isFolder()) {
            return folderFailure();
        }
        return R::failure("Impossibile aprire il file " + name() + ": " + reason(error));
    }
    // No stream buffer: each read goes straight into `buffer`, and a team file takes one.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    std::string bytes;
    char buffer[16384];
    while (bytes.size() <= kMaxTeamFileBytes) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, n);
        if (n < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(file.get()) != 0) {
        // A folder opens like a file on some systems and fails only when read.
        const int error = errno;
        if (error == EISDIR || isFolder()) {
            return folderFailure();
        }
        return R::failure("Impossibile leggere il file " + name() + ": " + reason(error != 0 ? error : EIO));
    }
    if (bytes.size() > kMaxTeamFileBytes) {
        return R::failure("Il file " + name() + " " + tooLargeMessage());
    }
    return R::success(std::move(bytes));
}

Result<std::vector<std::string>> readTeamFile(const std::filesystem::path& path)
{
    using R = Result<std::vector<std::string>>;
    auto bytes = readTeamFileBytes(path);
    if (!bytes) {
        return R::failure(bytes.error());
    }
    auto lines = decodeTeamFile(bytes.value());
    if (!lines) {
        return R::failure("Il file \"" + pathText(path) + "\" " + lines.error());
    }
    return lines;
}

Result<void> writeTeamFile(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    using R = Result<void>;
    const auto bytes = encodeTeamFile(lines);
    if (!bytes) {
        return R::failure(bytes.error() + ". Il file non è stato scritto.");
    }
    const auto name = [&] { return "\"" + pathText(path) + "\""; };
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // Write everything into a new file beside the target, then rename it over the target: the
    // target is either the earlier file or the complete new one, never a half-written one.
    std::filesystem::path temporary;
    FilePtr file;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = folder / temporaryName();
        errno = 0;
        file.reset(std::fopen(temporary.c_str(), "wbx"));
        openError = errno;
        if (!file && openError != EEXIST) {
            break;
        }
    }
    if (!file) {
        return R::failure("Impossibile salvare il file " + name() + ": " + reason(openError != 0 ? openError : EIO));
    }

    const auto fail = [&](int error) {
        file.reset();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return R::failure("Impossibile salvare il file " + name() + ": " + reason(error != 0 ? error : EIO) +
                          ". Il file precedente, se c'era, è rimasto com'era.");
    };

    // No stream buffer: the bytes go to the file in one write, with nothing to allocate first.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    errno = 0;
    if (std::fwrite(bytes->data(), 1, bytes->size(), file.get()) != bytes->size() || std::fflush(file.get()) != 0) {
        return fail(errno);
    }
#ifdef RIVLO_HAVE_FSYNC
    if (::fsync(::fileno(file.get())) != 0) {
        return fail(errno);
    }
#endif
    errno = 0;
    if (std::fclose(file.release()) != 0) {
        return fail(errno);
    }

    std::error_code ec;
    const auto existing = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_regular_file(existing)) {
        std::filesystem::permissions(temporary, existing.permissions(), ec);
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        return fail(ec.value());
    }
    return R::success();
}

std::string teamNameProblem(std::string_view teamName)
{
    if (teamName.empty()) {
        return std::string(kMsgTeamNameMissing);
    }
    const std::string start = "Il nome della squadra \"" + std::string(teamName) + "\" non si può usare come nome di file: ";
    static constexpr std::string_view kForbidden = "\\/:*?\"<>|";
    for (const char ch : teamName) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F || kForbidden.find(ch) != std::string_view::npos) {
            return start + "contiene " + describeCharacter(b) + ", che un nome di file non può contenere";
        }
    }
    if (teamName == "." || teamName == "..") {
        return start + "non può essere \".\" o \"..\"";
    }
    if (teamName.back() == '.' || teamName.back() == ' ') {
        return start + "non può finire con un punto o uno spazio";
    }
    if (isReservedDeviceName(teamName)) {
        return start + "è un nome riservato di Windows";
    }
    return {};
}

Result<std::filesystem::path> teamFilePath(const std::filesystem::path& folder, std::string_view teamName)
{
    const std::string problem = teamNameProblem(teamName);
    if (!problem.empty()) {
        return Result<std::filesystem::path>::failure(problem);
    }
    const std::string fileName = std::string(teamName) + std::string(kTeamFileExtension);
    const std::u8string u8(fileName.begin(), fileName.end());
    return Result<std::filesystem::path>::success(folder / std::filesystem::path(u8));
}

} // namespace rivlo::core
