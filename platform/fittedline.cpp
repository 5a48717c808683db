// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fittedline.h"

#include "qtcompat.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

qreal pixelSizeOf(const QFont &font, const QPaintDevice *device)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device->logicalDpiY() / 72;
}

// QFont takes whole pixels only, but points in fractions.
QFont atPixelSize(QFont font, qreal pixels, const QPaintDevice *device)
{
    font.setPointSizeF(pixels * 72 / device->logicalDpiY());
    return font;
}

// One line laid out as Qt's label lays out plain text from the left.
class Line
{
public:
    Line(const QString &text, const QFont &font, QPaintDevice *device)
        : m_font(font)
        , m_layout(text, font, device)
        , m_metrics(font, device)
    {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTabStopDistance(8 * m_metrics.horizontalAdvance(u'x'));
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }

    qreal width() const { return m_line.isValid() ? m_line.naturalTextWidth() : 0; }
    qreal height() const { return m_line.isValid() ? m_line.height() : 0; }

    // Where the text can be cut without splitting a character, from its start.
    QList<int> cutPositions() const
    {
        QList<int> positions;
        for (int position = 0; position < m_layout.text().size();
             position = m_layout.nextCursorPosition(position))
            positions.append(position);
        return positions;
    }

    FittedLine placed(const QList<qsizetype> &underlined, qreal top = 0) const
    {
        FittedLine fitted;
        fitted.font = m_font;
        fitted.text = m_layout.text();
        fitted.glyphRuns = m_layout.glyphRuns();
        if (!m_line.isValid())
            return fitted;
        fitted.rect = QRectF(0, top, width(), m_line.height());

        // Where Qt's text drawing puts an underline: its offset rounded up, to keep it off the
        // text above, but within the descent.
        const qreal offset = m_metrics.underlinePos();
        qreal below = std::ceil(offset) + 0.5;
        if (offset <= m_metrics.descent())
            below = std::min(below, m_metrics.descent() - 0.5);
        const qreal y = top + m_line.ascent() + below;
        fitted.underlineWidth = m_metrics.lineWidth();
        for (const qsizetype position : underlined) {
            const qreal start = m_line.cursorToX(int(position));
            const qreal end = m_line.cursorToX(m_layout.nextCursorPosition(int(position)));
            fitted.underlines.append(
                QLineF(std::floor(std::min(start, end)), y, std::floor(std::max(start, end)), y));
        }
        return fitted;
    }

    FittedLine centredOn(qreal middle, const QList<qsizetype> &underlined) const
    {
        return placed(underlined, middle - height() / 2);
    }

private:
    QFont m_font;
    QTextLayout m_layout;
    QFontMetricsF m_metrics;
    QTextLine m_line;
};

} // namespace

FittedLine fitLine(const QString &text, const QList<qsizetype> &underlined, const QFont &font,
    qreal width, qreal smallestPixelSize, QPaintDevice *device)
{
    const Line whole(text, font, device);
    if (whole.width() <= width)
        return whole.placed(underlined);

    // Where the middle of the line would be at the font's own size, so that names of
    // different lengths stand at one height.
    const qreal middle = whole.height() / 2;
    const qreal designPixels = pixelSizeOf(font, device);
    const qreal smallest = std::min(smallestPixelSize, designPixels);
    // Widths follow the size closely but not exactly, as glyphs are fitted to the pixel grid:
    // a size that is still too wide is made smaller by what it missed, and always a little.
    for (qreal pixels = designPixels * width / whole.width(); pixels > smallest;) {
        const Line smaller(text, atPixelSize(font, pixels, device), device);
        if (smaller.width() <= width)
            return smaller.centredOn(middle, underlined);
        pixels = std::min(pixels * width / smaller.width(), pixels - 1.0 / 16);
    }

    const QFont smallestFont = atPixelSize(font, smallest, device);
    const Line atSmallest(text, smallestFont, device);
    if (atSmallest.width() <= width)
        return atSmallest.centredOn(middle, underlined);
    // Cut as Qt cuts text. Qt's cut does not measure tabs as the line expands them, so a text
    // with tabs, or one whose cut would still be too wide, is cut after the longest start
    // that fits with the ellipsis, in whole characters.
    QString cut = QFontMetricsF(smallestFont, device).elidedText(text, Qt::ElideRight, width);
    if (text.contains(u'\t') || Line(cut, smallestFont, device).width() > width) {
        const QString ellipsis = u"…"_s;
        const QList<int> starts = atSmallest.cutPositions();
        qsizetype fits = 0; // the ellipsis alone, even if it does not fit
        qsizetype tooWide = starts.size();
        while (tooWide - fits > 1) {
            const qsizetype half = (fits + tooWide) / 2;
            const QString tried = text.left(starts.at(half)) + ellipsis;
            (Line(tried, smallestFont, device).width() <= width ? fits : tooWide) = half;
        }
        cut = text.left(starts.at(fits)) + ellipsis;
    }
    const qsizetype kept
        = std::mismatch(cut.begin(), cut.end(), text.begin(), text.end()).first - cut.begin();
    QList<qsizetype> stillUnderlined;
    std::copy_if(underlined.begin(), underlined.end(), std::back_inserter(stillUnderlined),
        [kept](qsizetype position) { return position < kept; });
    return Line(cut, smallestFont, device).centredOn(middle, stillUnderlined);
}

} // namespace platform
