// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "errors.h"

#include <QString>

#include <functional>

// The message of the name-list error that operation raises, or "" when it raises none.
inline QString errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const namelist::Error &error) {
        return error.message();
    }
    return {};
}
