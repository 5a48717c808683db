// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal windows that open while it lives, so that no exec() can wait forever:
// each message box is recorded and its OK pressed; any other modal window is recorded by
// class name and rejected or closed, which fails a test that compares what was seen.
class ModalBoxWatcher : public QObject
{
    Q_OBJECT
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    ModalBoxWatcher();

    QList<Box> boxes;
    QStringList otherModalWindows;
    // Called when a modal window is found, before it is answered.
    std::function<void()> onFound;

private:
    void answer();

    QTimer m_poll;
};
