// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "application.h"

#include <QStringList>

// Collects the texts the error box would show, instead of showing it, while it lives.
class ErrorRecorder
{
public:
    ErrorRecorder()
    {
        platform::Application::instance()->setErrorReporter(
            [this](const QString &text) { texts.append(text); });
    }
    ~ErrorRecorder() { platform::Application::instance()->setErrorReporter({}); }
    ErrorRecorder(const ErrorRecorder &) = delete;
    ErrorRecorder &operator=(const ErrorRecorder &) = delete;

    QStringList texts;
};
