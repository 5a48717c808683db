// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modalboxwatcher.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

ModalBoxWatcher::ModalBoxWatcher()
{
    connect(&m_poll, &QTimer::timeout, this, &ModalBoxWatcher::answer);
    // Timers also fire in the nested event loop of an exec(), so the poll gets through while the
    // code that opened the window is blocked.
    m_poll.start(20);
}

void ModalBoxWatcher::answer()
{
    QWidget *const modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (onFound)
        onFound();
    if (auto *const box = qobject_cast<QMessageBox *>(modal)) {
        boxes.append({ box->windowTitle(), box->text(), box->icon(), box->standardButtons() });
        if (QAbstractButton *const ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return;
        }
    } else {
        otherModalWindows.append(QString::fromLatin1(modal->metaObject()->className()));
    }
    // A message box without an OK button gets here too, already recorded, and is rejected as a
    // dialog. A window that stays open is recorded again at the next timeout.
    if (auto *const dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
