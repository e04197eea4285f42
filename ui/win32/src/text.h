#pragma once

// The model's UTF-8 text and the Windows API's UTF-16 text.

#include <string>
#include <string_view>
#include <windows.h>

namespace rivlo::ui::win32 {

std::wstring toWide(std::string_view text);
std::string toUtf8(std::wstring_view text);

// The text of a window or control, as UTF-8.
std::string windowText(HWND window);

} // namespace rivlo::ui::win32
