// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1design.h"

#include "homepage.h"
#include "qtcompat.h"

using namespace Qt::StringLiterals;

namespace Form1Design {

QFont windowFont()
{
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    return font;
}

QFont nameDisplayFont()
{
    // The classic GB2312 name first (older Windows), then the Kai face of Windows 10 and 11
    // under its two names, then the Kai faces Debian ships, then CJK faces; for glyphs none
    // of them has, the system's own fallback.
    QFont font;
    font.setFamilies(
        { u"楷体_GB2312"_s, u"KaiTi"_s, u"楷体"_s, u"AR PL KaitiM GB"_s, u"AR PL UKai CN"_s,
            u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s, u"Microsoft YaHei"_s, u"SimSun"_s });
    font.setBold(true);
    font.setPixelSize(96);
    return font;
}

QString homePage()
{
    return QString::fromUtf16(HomePageAddress);
}

} // namespace Form1Design
