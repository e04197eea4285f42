// Types characters into the window that has the keyboard focus, as Unicode key presses (SendInput
// with KEYEVENTF_UNICODE): the end-to-end test of rivlo.exe types with it what the virtual
// display's key map has no key for, such as "è".
// Usage: rivlo_type_unicode HEX...   (each argument a character's code, e.g. e8 for "è")

#include <cstdlib>
#include <vector>
#include <windows.h>

int main(int argc, char* argv[])
{
    std::vector<INPUT> inputs;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const unsigned long code = std::strtoul(argv[i], &end, 16);
        if (end == argv[i] || *end != '\0' || code == 0 || code > 0xFFFF) {
            return 2;
        }
        for (const DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(code);
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size() ? 0 : 1;
}
