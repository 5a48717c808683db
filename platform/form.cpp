// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form.h"

#include "application.h"

#include <QCloseEvent>
#include <QScreen>

#include <algorithm>

namespace platform {

Form::Form(QSize clientSize, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint
            // Windows: a border that cannot be dragged; Qt's own fixed size alone
            // keeps a sizing border, which Wine even lets the window manager use.
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setFixedSize(clientSize);
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
}

void Form::showEvent(QShowEvent *event)
{
    // Once only: afterwards the window stays where the user moves it.
    if (!m_centred) {
        m_centred = true;
        centreOnDesktop();
    }
    QWidget::showEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    Application *const app = Application::instance();
    if (app->isInHandler()) {
        event->ignore();
        app->closeAfterHandlers(this);
        return;
    }
    QWidget::closeEvent(event);
}

void Form::centreOnDesktop()
{
    move(centredPosition(screen()->virtualGeometry(), frameGeometry().size()));
}

QPoint centredPosition(const QRect &desktop, QSize windowSize)
{
    return { std::max(
                 desktop.left() + desktop.width() / 2 - windowSize.width() / 2, desktop.left()),
        std::max(desktop.top() + desktop.height() / 2 - windowSize.height() / 2, desktop.top()) };
}

} // namespace platform
