// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <chrono>

// The main window's design: what it shows, where, how fast its timers run and in which fonts.
// The window is built from these; tests and benchmarks take them from here too.
namespace Form1Design {

using namespace std::chrono_literals;

// Pixels at 96 dots per inch, relative to the client area.
constexpr QSize ClientArea { 325, 167 };
constexpr QRect Label1 { 0, 0, 325, 97 };
constexpr QRect Button1 { 136, 126, 73, 33 };

constexpr auto SpinInterval = 10ms;
constexpr auto TitleInterval = 1000ms;
constexpr auto SettlePause = 50ms;

inline const QString Caption = QStringLiteral("Kestrune");
inline const QString Placeholder = QStringLiteral("转转转");
inline const QString StartCaption = QStringLiteral("开始转动");
inline const QString StopCaption = QStringLiteral("停止转动");
inline const QColor NameColor = QColor(255, 0, 255); // fuchsia

// Long names are drawn smaller to fit the display, but no smaller than this, still readable
// across a classroom; below it their ends are cut off.
constexpr int SmallestNamePixelSize = 24;

QFont windowFont();
// A large bold Kai face able to show Chinese.
QFont nameDisplayFont();

// The publisher's home page, a build setting (KESTRUNE_HOME_PAGE).
QString homePage();

} // namespace Form1Design
