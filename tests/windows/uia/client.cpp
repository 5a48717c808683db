// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Turns on the UI Automation support of the Kestrune window as a screen reader does when it
// starts: sends the main window WM_GETOBJECT for its root object (UiaRootObjectId). Qt's bridge
// raises no event before a window has had that message.
//   uiaclient
// The main window is the first visible top-level window whose title begins with "Kestrune"
// (the error box is "kestrune"), of any process. Exits 0 once the window has answered; non-zero,
// saying why on standard error, if no such window shows within 30 s or it does not answer.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>

namespace {

// As in <uiautomationcoreapi.h>, which MinGW-w64 10 has in a form that does not compile as C++.
constexpr LPARAM UiaRootObjectId = -25;

constexpr DWORD WindowWaitMs = 30000;
constexpr DWORD PollMs = 100;
constexpr UINT AnswerWaitMs = 10000;

BOOL CALLBACK takeMainWindow(HWND window, LPARAM found)
{
    static const wchar_t prefix[] = L"Kestrune";
    wchar_t title[64] = {};
    GetWindowTextW(window, title, int(std::size(title)));
    if (!IsWindowVisible(window) || std::wcsncmp(title, prefix, std::size(prefix) - 1) != 0)
        return TRUE;
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
}

HWND mainWindow()
{
    HWND found = nullptr;
    EnumWindows(takeMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

int main()
{
    const DWORD start = GetTickCount();
    HWND window = mainWindow();
    while (!window && GetTickCount() - start < WindowWaitMs) {
        Sleep(PollMs);
        window = mainWindow();
    }
    if (!window) {
        std::fputs("uiaclient: no window titled Kestrune... within 30 s\n", stderr);
        return 1;
    }
    if (!SendMessageTimeoutW(
            window, WM_GETOBJECT, 0, UiaRootObjectId, SMTO_ABORTIFHUNG, AnswerWaitMs, nullptr)) {
        std::fprintf(stderr, "uiaclient: the window did not answer WM_GETOBJECT (error %lu)\n",
            GetLastError());
        return 2;
    }
    return 0;
}
