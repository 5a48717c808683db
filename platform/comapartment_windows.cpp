// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "comapartment.h"

#include <objbase.h>

namespace platform {

ComApartment::ComApartment()
{
    // S_FALSE: already a single-threaded apartment; that too needs its CoUninitialize.
    // RPC_E_CHANGED_MODE: the thread is in another apartment, which stays as it is.
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_initialised = SUCCEEDED(result);
}

ComApartment::~ComApartment()
{
    if (m_initialised)
        CoUninitialize();
}

} // namespace platform
