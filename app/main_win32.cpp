// rivlo.exe: builds WE2K2 team files. One window; the program ends when it closes.

#include "rivlo/ui/win32/frm_rivlo.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int show)
{
    return rivlo::ui::win32::runFrmRivlo(instance, rivlo::ui::win32::programFolder(), show);
}
