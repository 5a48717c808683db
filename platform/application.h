// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "comapartment.h"

#include <QApplication>
#include <QPointer>

#include <exception>
#include <functional>

namespace platform {

// The application object. Every event handler of the program runs through runHandler: an
// error that escapes a handler ends it there and is shown in the error box, after which the
// event loop goes on. No exception ever crosses Qt's own code.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    static Application *instance() { return static_cast<Application *>(qApp); }

    template <typename Handler> void runHandler(Handler &&handler);

    bool isInHandler() const { return m_handlerDepth > 0; }

    // Closes window once the outermost running handler has returned, so that a close made
    // while a handler is on the stack lets it run to its end with the window on screen.
    void closeAfterHandlers(QWidget *window);

    // Where error texts go instead of the error box; tests count them with it.
    using ErrorReporter = std::function<void(const QString &text)>;
    void setErrorReporter(ErrorReporter reporter) { m_errorReporter = std::move(reporter); }

private:
    void enterHandler() { ++m_handlerDepth; }
    void leaveHandler();
    void showError(const QString &message);

    // For the shell calls of the user-interface thread (on Windows; Qt's own platform plugin
    // may have set up the same apartment already, which this then joins).
    ComApartment m_comApartment;
    // The caption of error boxes: see applicationTitleFor.
    const QString m_title;
    int m_handlerDepth = 0;
    QPointer<QWidget> m_windowToClose;
    ErrorReporter m_errorReporter;
};

// The application title made from the program file's path: the file name without its folder,
// cut before the first full stop, every character after the first in lower case
// ("/opt/DRAW.EXE" gives "Draw").
QString applicationTitleFor(const QString &programFilePath);

// The error box's text: the message, with a full stop added when its last character's code is
// above that of the full stop (so a message ending in a bracket or a quote gets none).
QString errorBoxText(const QString &message);

template <typename Handler> void Application::runHandler(Handler &&handler)
{
    enterHandler();
    try {
        handler();
    } catch (const std::exception &error) {
        // Our own errors carry their message as UTF-8.
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
    leaveHandler();
}

// Connects signal to a parameterless handler of receiver that runs through runHandler.
template <typename Sender, typename Signal, typename Receiver>
void connectHandler(Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*handler)())
{
    QObject::connect(sender, signal, receiver, [receiver, handler] {
        Application::instance()->runHandler([receiver, handler] { (receiver->*handler)(); });
    });
}

} // namespace platform
