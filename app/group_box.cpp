// Subclassed BUTTON/BS_GROUPBOX forwarding WM_COMMAND and WM_CTLCOLOR* to the
// top-level window, so a button inside a box (or a box in a box) runs its action.
#include "app/group_box.h"

namespace {

// Each box keeps the procedure it replaced: a skin attached between two boxes
// may have given them different ones.
constexpr char kPreviousProcedure[] = "BoardGroupBoxPrevious";

LRESULT CALLBACK GroupBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(box, kPreviousProcedure));
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
        return SendMessageA(GetAncestor(box, GA_ROOT), message, wParam, lParam);
    case WM_NCDESTROY:
        RemovePropA(box, kPreviousProcedure);
        break;
    }
    return CallWindowProcA(previous, box, message, wParam, lParam);
}

}  // namespace

HWND CreateGroupBox(HWND parent, int id, int left, int top, int width, int height,
                    const char* caption)
{
    HWND box = CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | BS_CENTER,
                               left, top, width, height, parent,
                               reinterpret_cast<HMENU>(INT_PTR(id)),
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                               nullptr);
    if (!box)
        return nullptr;
    const LONG_PTR previous = GetWindowLongPtrA(box, GWLP_WNDPROC);
    if (!SetPropA(box, kPreviousProcedure, reinterpret_cast<HANDLE>(previous))) {
        DestroyWindow(box);
        return nullptr;
    }
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupBoxProcedure));
    return box;
}
