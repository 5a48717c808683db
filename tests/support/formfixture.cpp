// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"

#include "dispatch.h"

QStringList poolOf(const TForm1 &form)
{
    return form.nameList().entries();
}

FormFixture::FormFixture(const QStringList &names)
    : file(names)
{
}

TForm1 &FormFixture::form()
{
    if (!m_form)
        makeForm();
    return *m_form;
}

void FormFixture::makeForm()
{
    auto pause = [this](std::chrono::milliseconds duration) {
        // Counted before onPause runs, so the first pause is number 1.
        ++pauses;
        lastPauseLength = duration;
        if (realPause)
            platform::sleepFor(duration);
        if (onPause)
            onPause(pauses);
    };
    // The path and generator are taken here, so a generator set later needs another makeForm().
    // The old window is destroyed after the new one is built.
    m_form = std::make_unique<TForm1>(TForm1::Services { file.path(), generator, pause });
}
