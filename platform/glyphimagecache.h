// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <utility>

class QGlyphRun;
class QPainter;

namespace platform {

// Glyphs drawn once by Qt into images, and drawn as images afterwards. Qt's raster engine
// caches glyphs only up to 64 pixels; larger text is filled from its outlines at every
// paint, which at the name display's size costs most of a spin tick. Qt itself draws each
// glyph into its image, so colour glyphs keep their colours and synthesised bold its weight.
class GlyphImageCache
{
public:
    // Forgets every glyph when the colour or the device pixel ratio changes.
    void prepare(const QColor &color, qreal devicePixelRatio);
    void clear();
    // Each glyph is drawn at its place to a quarter of a device pixel, as Qt would draw it.
    void draw(QPainter &painter, const QGlyphRun &run, QPointF origin);

private:
    struct Glyph
    {
        QImage image; // null for a blank such as a space
        QPointF offset; // from the whole pixel before the glyph's place to the image's top left
    };
    // key: the glyph's index and the quarters of a device pixel its place lies past a whole
    // pixel, across and down.
    const Glyph &glyph(const QGlyphRun &run, QHash<quint32, Glyph> &glyphs, quint32 key);
    QHash<quint32, Glyph> &glyphsOf(const QRawFont &font);

    // The display's face and the fallbacks for what it lacks, in the few sizes names are
    // drawn in.
    QList<std::pair<QRawFont, QHash<quint32, Glyph>>> m_fonts;
    QColor m_color;
    qreal m_devicePixelRatio = 1;
    qsizetype m_bytes = 0;
};

} // namespace platform
