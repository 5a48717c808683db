// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVector>

class QPaintDevice;

namespace platform {

// One line of text laid out to be drawn from the left edge of a box.
struct FittedLine
{
    QFont font;
    // What is drawn: the text, or the start of one too wide even at the smallest size and an
    // ellipsis.
    QString text;
    // The line from the box's top left; its width counts the spaces at either end.
    QRectF rect;
    // Positioned from the line's top left.
    QList<QGlyphRun> glyphRuns;
    // Centre lines of the underlines, drawn with a pen of underlineWidth without
    // antialiasing, as Qt's text drawing draws them. A QVector, which Qt 5's drawLines takes.
    QVector<QLineF> underlines;
    qreal underlineWidth = 0;
};

// Lays text out on one line in font as Qt's label does, with tab stops every eight widths of
// x (the average character width of Windows' text drawing), and underlines the characters at
// the positions in underlined. A text wider than width is laid out in the largest size of the
// font that fits, but no smaller than smallestPixelSize, and centred on the middle of the
// line at the font's own size; one that does not fit even then is cut at the end as Qt cuts
// text, with an ellipsis. Sizes in points are converted at device's resolution.
FittedLine fitLine(const QString &text, const QList<qsizetype> &underlined, const QFont &font,
    qreal width, qreal smallestPixelSize, QPaintDevice *device);

} // namespace platform
