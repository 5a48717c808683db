// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

namespace platform {

// A push button that Enter presses on key-down, once more for each key repeat, as long as no
// Shift, Ctrl or Alt key is held. Space presses it on release, as for any Qt button.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
