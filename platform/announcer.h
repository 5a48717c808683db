// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;

namespace platform {

// Has a screen reader say a short message at once, wherever the keyboard focus is. With Qt 6.8
// and later that is Qt's own announcement. Before, Qt's AT-SPI bridge drops alerts and sends
// no text with a change of name or description, and screen readers speak such changes only
// for the focused object anyway; what they do speak from any object is a notification that
// shows itself, so the announcer is one, with the message as its name.
class Announcer : public QObject
{
    Q_OBJECT
public:
    // The announcer belongs to window, the object the screen reader hears it from.
    explicit Announcer(QWidget *window);

    void announce(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The accessibility factory that makes an Announcer read as a notification; the application
// installs it.
QAccessibleInterface *accessibleAnnouncer(const QString &className, QObject *object);

} // namespace platform
