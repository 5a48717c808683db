// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pushbutton.h"

#include <QKeyEvent>

namespace platform {

PushButton::PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier set, so the mask names just these three;
    // comparing modifiers() with none would shut that key out.
    const auto held
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (isEnter && !held) {
        click();
        // QPushButton clicks an auto-default button on Enter itself, so passing this on could
        // click twice.
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace platform
