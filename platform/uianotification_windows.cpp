// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uianotification.h"

#include <qt_windows.h>

#include <oleauto.h>

#include <cwchar>
#include <iterator>

namespace platform {

namespace {

// uiautomationcore.dll's functions, by the types its documentation gives them. The element
// provider is only passed on and released, so it is held as its IUnknown; the enumerations
// are passed as ints.
using ClientsAreListening = BOOL(WINAPI *)();
using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IUnknown **);
using RaiseNotificationEvent = HRESULT(WINAPI *)(IUnknown *, int, int, BSTR, BSTR);
constexpr int NotificationKindOther = 4;
constexpr int NotificationProcessingAll = 2;

struct UiaFunctions
{
    ClientsAreListening clientsAreListening = nullptr;
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;
};

// From the system folder by its full path, where Qt's own bridge loads it from: a DLL of that
// name beside the program or in the working folder is never taken. Kept loaded for the life
// of the program.
UiaFunctions loadUiaFunctions()
{
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    constexpr wchar_t Name[] = L"\\uiautomationcore.dll";
    if (length == 0 || length + std::size(Name) > MAX_PATH)
        return {};
    wcscpy(path + length, Name);
    const HMODULE module = LoadLibraryW(path);
    if (!module)
        return {};
    UiaFunctions functions;
    functions.clientsAreListening = reinterpret_cast<ClientsAreListening>(
        reinterpret_cast<void *>(GetProcAddress(module, "UiaClientsAreListening")));
    functions.hostProviderFromHwnd = reinterpret_cast<HostProviderFromHwnd>(
        reinterpret_cast<void *>(GetProcAddress(module, "UiaHostProviderFromHwnd")));
    functions.raiseNotificationEvent = reinterpret_cast<RaiseNotificationEvent>(
        reinterpret_cast<void *>(GetProcAddress(module, "UiaRaiseNotificationEvent")));
    return functions;
}

} // namespace

bool raiseUiaNotification(WId window, const QString &text)
{
    static const UiaFunctions uia = loadUiaFunctions();
    if (!uia.clientsAreListening || !uia.hostProviderFromHwnd || !uia.raiseNotificationEvent
        || !uia.clientsAreListening())
        return false;
    IUnknown *provider = nullptr;
    if (FAILED(uia.hostProviderFromHwnd(reinterpret_cast<HWND>(window), &provider)) || !provider)
        return false;
    BSTR displayString
        = SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.utf16()), UINT(text.size()));
    BSTR activityId = SysAllocString(L"Kestrune.draw");
    const HRESULT result = uia.raiseNotificationEvent(
        provider, NotificationKindOther, NotificationProcessingAll, displayString, activityId);
    SysFreeString(activityId);
    SysFreeString(displayString);
    provider->Release();
    return SUCCEEDED(result);
}

} // namespace platform
