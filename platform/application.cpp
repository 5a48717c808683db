// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include "announcer.h"
#include "displayplatform.h"
#include "mnemoniclabel.h"
#include "qtcompat.h"

#include <QAccessible>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Runs before QApplication's constructor, which reads the environment and the scaling
// settings once. Without QT_NO_SYNTHESIZED_BOLD_LIMIT Qt draws no synthesised bold at 64
// pixels and above, while the Kai faces have no bold.
int &prepareEnvironment(int &argc)
{
    qtcompat::enableHighDpiScaling();
    qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
    preferXWaylandOnWayland();
    return argc;
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(prepareEnvironment(argc), argv)
    , m_title(applicationTitleFor(applicationFilePath()))
{
    QAccessible::installFactory(accessibleMnemonicLabel);
    QAccessible::installFactory(accessibleAnnouncer);
    warnIfOnWayland(platformName());
    restoreSessionPlatform();
}

void Application::closeAfterHandlers(QWidget *window)
{
    m_windowToClose = window;
}

void Application::leaveHandler()
{
    if (--m_handlerDepth > 0 || !m_windowToClose)
        return;
    QWidget *const window = m_windowToClose;
    m_windowToClose.clear();
    window->close();
}

void Application::showError(const QString &message)
{
    const QString text = errorBoxText(message);
    if (m_errorReporter) {
        m_errorReporter(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok, activeWindow());
    box.exec();
}

QString applicationTitleFor(const QString &programFilePath)
{
    const QString name = QFileInfo(programFilePath).fileName().section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace platform
