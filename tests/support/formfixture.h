// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "namelistfile.h"
#include "scriptedrandom.h"
#include "unit1.h"

#include <QList>

#include <chrono>
#include <functional>
#include <memory>

// The entries of the window's pool, in order.
QStringList poolOf(const TForm1 &form);

// A main window on a name list of the test's own, with a scripted generator and a pause that
// does not sleep unless asked to. The pause calls onPause, if set, with the pause's number.
struct FormFixture
{
    explicit FormFixture(const QStringList &names);

    // The window is made on demand, so a test can set up the file and the generator first.
    TForm1 &form();
    void makeForm();

    NameListFile file;
    ScriptedRandom random;
    // The generator the window uses; the scripted one unless a test sets another.
    platform::RandomSource *generator = &random;
    int pauses = 0;
    std::chrono::milliseconds lastPauseLength {};
    bool realPause = false;
    std::function<void(int pause)> onPause;

private:
    std::unique_ptr<TForm1> m_form;
};
