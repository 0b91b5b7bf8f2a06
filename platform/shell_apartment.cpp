// Enters a single-threaded apartment without OLE1 DDE, as the shell asks of its callers.
#include "platform/shell_apartment.h"

#include <windows.h>
#include <objbase.h>

ShellApartment::ShellApartment()
    : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
{
}

ShellApartment::~ShellApartment()
{
    if (entered_)
        CoUninitialize();
}
