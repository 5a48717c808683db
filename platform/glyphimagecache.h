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

// Glyphs rasterised once, in one colour, and drawn as images afterwards. Qt's raster engine
// caches glyphs only up to 64 pixels; larger text is filled from its outlines at every
// paint, which at the name display's size costs most of a spin tick.
class GlyphImageCache
{
public:
    // Forgets every glyph when the colour or the device pixel ratio changes.
    void prepare(const QColor &color, qreal devicePixelRatio);
    void clear();
    void draw(QPainter &painter, const QGlyphRun &run, QPointF origin);

private:
    struct Glyph
    {
        QImage image;
        QPointF offset; // from the glyph's origin on the baseline to the image's top left
        bool inked = false; // false for a blank such as a space
    };
    const Glyph &glyph(const QRawFont &font, QHash<quint32, Glyph> &glyphs, quint32 index);
    QHash<quint32, Glyph> &glyphsOf(const QRawFont &font);

    // A few fonts at most: the display's face and the fallbacks for what it lacks.
    QList<std::pair<QRawFont, QHash<quint32, Glyph>>> m_fonts;
    QColor m_color;
    qreal m_devicePixelRatio = 1;
    int m_glyphCount = 0;
};

} // namespace platform
