// Group boxes: each box hands its own messages to the procedure it replaced, even
// when a later box replaced a different one (as when a skin hooks new buttons).
#include <gtest/gtest.h>

#include <windows.h>

#include "app/group_box.h"

namespace {

constexpr UINT kProbeMessage = WM_APP + 7;
WNDPROC buttonClassProcedure = nullptr;
HWND spiedBox = nullptr;  // the last window the spy saw kProbeMessage for

LRESULT CALLBACK SpyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProbeMessage)
        spiedBox = window;
    return CallWindowProcA(buttonClassProcedure, window, message, wParam, lParam);
}

struct Parent {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ~Parent() { DestroyWindow(window); }
};

}  // namespace

TEST(GroupBoxTest, EachBoxCallsTheProcedureItReplaced)
{
    Parent parent;
    ASSERT_NE(parent.window, nullptr);
    HWND before = CreateGroupBox(parent.window, 1, 0, 0, 100, 50, "a");
    ASSERT_NE(before, nullptr);
    // Buttons made from now on start with the spy, as a skin's hook would give them.
    buttonClassProcedure = reinterpret_cast<WNDPROC>(
        SetClassLongPtrA(before, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProcedure)));
    HWND after = CreateGroupBox(parent.window, 2, 0, 60, 100, 50, "b");
    SetClassLongPtrA(before, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonClassProcedure));
    ASSERT_NE(after, nullptr);

    SendMessageA(before, kProbeMessage, 0, 0);
    EXPECT_EQ(spiedBox, nullptr);  // the first box never had the spy
    SendMessageA(after, kProbeMessage, 0, 0);
    EXPECT_EQ(spiedBox, after);
}
