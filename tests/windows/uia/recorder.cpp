// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for Windows' uiautomationcore.dll, for tests: it says a UI Automation client is
// listening and appends what the program tells it to notifications.txt beside itself, one line
// each: "root" when the program answers a client's first request for its window's object,
// "property=ID" and "event=ID" for property changes and other events, and for each
// notification "kind=K processing=P text=TEXT" (TEXT in UTF-8); the rest it answers as a
// system where no client is attached would. Qt 6.8's MinGW build loads the DLL by name when it
// first needs it (LoadLibraryA("uiautomationcore")), so a copy beside the program takes the
// place of Wine's; Qt 5.15, and the Qt 5.15 program for its own notifications, load it from
// the system folder only, so there it goes: system32, or syswow64 for a 32-bit program.
// WINEDLLOVERRIDES=uiautomationcore=n keeps Wine from falling back on its own. Built once
// more without the notification function (uiautomationcore-windows7.def), as Windows 7 has
// the DLL.
//
// The types are declared here, not taken from <uiautomation.h>: MinGW-w64 10's does not compile
// as C++ (a parameter named "new") and declares neither UiaClientsAreListening nor
// UiaRaiseNotificationEvent; later versions declare the second with enumerations of their own.
// An enumeration is passed as an int.

#include <windows.h>

#include <oleauto.h>

#include <string>

struct IRawElementProviderSimple; // the program's object, only passed through

extern "C" IMAGE_DOS_HEADER __ImageBase; // this DLL's module, from the linker

namespace {

// notifications.txt in the folder this DLL was loaded from: no environment variable has to
// reach the program through Wine.
std::wstring recordPath()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(
        reinterpret_cast<HMODULE>(&__ImageBase), path.data(), DWORD(path.size()));
    if (length == 0 || length == path.size())
        return {};
    path.resize(length);
    path.erase(path.find_last_of(L'\\') + 1);
    return path + L"notifications.txt";
}

std::string utf8(const wchar_t *text, int length)
{
    if (length == 0)
        return {};
    std::string bytes(
        WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, text, length, bytes.data(), int(bytes.size()), nullptr, nullptr);
    return bytes;
}

// One write of the whole line, so that a reader never sees half of one.
HRESULT appendLine(const std::string &line)
{
    const HANDLE file = CreateFileW(recordPath().c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    DWORD written = 0;
    HRESULT result = S_OK;
    if (!WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr))
        result = HRESULT_FROM_WIN32(GetLastError());
    else if (written != line.size())
        result = E_FAIL;
    CloseHandle(file);
    return result;
}

// The host provider UiaHostProviderFromHwnd hands out: it answers IUnknown and no other
// interface.
class HostProvider : public IUnknown
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        *object = iid == __uuidof(IUnknown) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};
HostProvider hostProvider;

} // namespace

extern "C" {

// Qt raises events only while a client listens; the recorder is that client.
BOOL WINAPI UiaClientsAreListening()
{
    return TRUE;
}

// Answers a window's WM_GETOBJECT. The real core hands the provider to the client that sent
// the message; the one sender here is the test client, which only wakes Qt's bridge and reads
// nothing back. 0 is the answer of a window that has no object to give.
LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple *)
{
    appendLine("root\n");
    return 0;
}

// A window's host provider: Qt passes a client's request for it on from
// get_HostRawElementProvider, and the Qt 5.15 program raises its notifications on it. Nothing
// here calls more of it than IUnknown: one object that lives as long as the DLL.
HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple **provider)
{
    if (!provider)
        return E_INVALIDARG;
    *provider = window ? reinterpret_cast<IRawElementProviderSimple *>(&hostProvider) : nullptr;
    return window ? S_OK : E_INVALIDARG;
}

// Property changes and other events go to the clients that subscribed to them; recorded by
// their numbers (UIA_NamePropertyId = 30005, UIA_AutomationFocusChangedEventId = 20005).
HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(
    IRawElementProviderSimple *, int property, VARIANT, VARIANT)
{
    return appendLine("property=" + std::to_string(property) + "\n");
}

HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *, int event)
{
    return appendLine("event=" + std::to_string(event) + "\n");
}

// What a screen reader would say, and how. NotificationKind and NotificationProcessing are
// recorded as their numbers (Other = 4, All = 2).
HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *, int kind, int processing,
    BSTR displayString, BSTR /* activityId */)
{
    return appendLine("kind=" + std::to_string(kind) + " processing=" + std::to_string(processing)
        + " text=" + utf8(displayString, int(SysStringLen(displayString))) + "\n");
}

} // extern "C"
