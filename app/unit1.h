// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dispatch.h"
#include "form.h"
#include "stringlist.h"

#include <QString>

#include <cstdint>
#include <optional>

class QTimer;

namespace platform {
class Announcer;
class MnemonicLabel;
class PushButton;
class RandomSource;
} // namespace platform

// The main window: a huge name display, one start/stop button, the spin timer and the
// elapsed-time timer, and the pool of names still to draw.
class TForm1 : public platform::Form
{
    Q_OBJECT
public:
    // What the window takes from outside; tests give it a scripted generator, a pause that
    // does not sleep and a name list of their own.
    struct Services
    {
        QString nameListPath;
        platform::RandomSource *random = nullptr;
        platform::Pause pause = platform::sleepFor;
    };

    // "名单.txt" in the folder of the running program file.
    static QString defaultNameListPath();

    explicit TForm1(Services services, QWidget *parent = nullptr);

    platform::MnemonicLabel *const Label1;
    platform::PushButton *const Button1;
    QTimer *const Timer1;
    QTimer *const Timer2;

    const namelist::StringList &nameList() const { return NameList; }
    std::int32_t elapsedSeconds() const { return ElapsedSeconds; }
    std::int32_t lastIndex() const { return LastIndex; }

Q_SIGNALS:
    // A stop has taken this name, the one on display, out of the pool.
    void nameDrawn(const QString &name);

private:
    void FormCreate();
    void Button1Click();
    void Timer1Timer();
    void Timer2Timer();
    void Label1Click();

    void settleDelay();
    void startSpin();
    void stopSpin();
    void showSpinState();
    enum class PoolLoad { AtStartUp, AfterTheLastDraw, BeforeASpin };
    void loadPool(PoolLoad moment);

    const Services m_services;
    // Tells a screen reader the drawn name: the focus stays on Button1, where it would
    // otherwise hear nothing of a change on the display.
    platform::Announcer *const m_drawAnnouncer;
    namelist::StringList NameList;
    std::int32_t ElapsedSeconds = 0;
    // Index of the entry the last tick put on display; kept across stops and spins.
    std::int32_t LastIndex = 0;
    // Whether a tick of the current spin has shown LastIndex, so that a stop removes only a
    // name that was on display.
    bool m_shownThisSpin = false;
    // The name the stop of the press being handled took out of the pool, told to a screen
    // reader when the press has been handled.
    std::optional<QString> m_nameToAnnounce;
};
