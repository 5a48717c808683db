// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include "qtcompat.h"
#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include "uianotification.h"
#endif

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A notification outside the window's tree of children: it has nothing to show on screen,
// only a name to be read out when it shows itself.
class AccessibleAnnouncer : public QAccessibleObject
{
public:
    explicit AccessibleAnnouncer(Announcer *announcer)
        : QAccessibleObject(announcer)
    {
    }

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    QString text(QAccessible::Text kind) const override
    {
        // The text is fetched from the announcer when asked for, so it is the latest message, not
        // one copied at construction.
        return kind == QAccessible::Name ? static_cast<Announcer *>(object())->message()
                                         : QString();
    }

    QAccessibleInterface *parent() const override
    {
        // The QObject parent is the window passed to the constructor, which gives clients walking
        // upwards a way into the application's tree.
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};
#endif

} // namespace

Announcer::Announcer(QWidget *window)
    : QObject(window)
{
}

void Announcer::announce(const QString &message)
{
    m_message = message;
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(parent(), message);
#else
    QAccessibleEvent event(this, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5.15's UI Automation bridge passes on no notification: the program raises its own.
    const auto *window = static_cast<QWidget *>(parent());
    if (window->testAttribute(Qt::WA_WState_Created))
        raiseUiaNotification(window->winId(), message);
#endif
}

QAccessibleInterface *accessibleAnnouncer(const QString &className, QObject *object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt asks the factory about other classes too, and a null answer lets it try its other
    // factories. A new interface passes to Qt, which deletes it.
    if (className == u"platform::Announcer"_s && object)
        return new AccessibleAnnouncer(static_cast<Announcer *>(object));
#else
    Q_UNUSED(className);
    Q_UNUSED(object);
#endif
    return nullptr;
}

} // namespace platform
