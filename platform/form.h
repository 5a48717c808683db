// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace platform {

// A main window with a fixed client size and a single fixed border, whose title bar has the
// system menu and the close box only, that stays on top of other windows and is centred on
// the desktop when it is first shown.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QSize clientSize, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    // A close while an event handler runs waits until the outermost handler has returned.
    void closeEvent(QCloseEvent *event) override;

private:
    void centreOnDesktop();

    bool m_centred = false;
};

// Where a window of the given outer size is centred on desktop, the rectangle spanning all
// monitors: never left of or above the desktop's edge.
QPoint centredPosition(const QRect &desktop, QSize windowSize);

} // namespace platform
