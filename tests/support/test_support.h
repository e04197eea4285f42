#pragma once

// Small helpers for tests and benchmarks: a temporary folder that removes itself, and whole-file
// bytes in and out.

#include "rivlo/core/path_text.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rivlo::testing {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // `name` is UTF-8, as every text in the program.
    std::filesystem::path operator/(std::string_view name) const { return m_path / core::pathFromUtf8(name); }

private:
    std::filesystem::path m_path;
};

// The file's bytes exactly as stored; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);

void writeBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace rivlo::testing
