#include "glyphimagecache.h"

#include <QGlyphRun>
#include <QPainter>

namespace platform {

namespace {

// About 9 KiB a glyph at 96 pixels: a bound of a few MiB whatever the names hold.
constexpr int MaxGlyphs = 1024;

} // namespace

void GlyphImageCache::prepare(const QColor &color, qreal devicePixelRatio)
{
    if (color == m_color && devicePixelRatio == m_devicePixelRatio)
        return;
    clear();
    m_color = color;
    m_devicePixelRatio = devicePixelRatio;
}

void GlyphImageCache::clear()
{
    m_fonts.clear();
    m_glyphCount = 0;
}

void GlyphImageCache::draw(QPainter &painter, const QGlyphRun &run, QPointF origin)
{
    const QRawFont font = run.rawFont();
    const auto indexes = run.glyphIndexes();
    const auto positions = run.positions();
    QHash<quint32, Glyph> &glyphs = glyphsOf(font);
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const Glyph &cached = glyph(font, glyphs, indexes.at(i));
        if (!cached.image.isNull()) {
            painter.drawImage(origin + positions.at(i) + cached.offset, cached.image);
        } else if (cached.inked) {
            // No alpha map (a colour glyph, say): Qt draws this one itself.
            QGlyphRun single = run;
            single.setGlyphIndexes({ indexes.at(i) });
            single.setPositions({ positions.at(i) });
            painter.setPen(m_color);
            painter.drawGlyphRun(origin, single);
        }
    }
}

QHash<quint32, GlyphImageCache::Glyph> &GlyphImageCache::glyphsOf(const QRawFont &font)
{
    for (auto &[cachedFont, glyphs] : m_fonts) {
        if (cachedFont == font)
            return glyphs;
    }
    m_fonts.append({ font, {} });
    return m_fonts.last().second;
}

const GlyphImageCache::Glyph &GlyphImageCache::glyph(
    const QRawFont &font, QHash<quint32, Glyph> &glyphs, quint32 index)
{
    if (const auto found = glyphs.constFind(index); found != glyphs.constEnd())
        return *found;
    if (m_glyphCount >= MaxGlyphs) {
        for (auto &entry : m_fonts)
            entry.second.clear();
        m_glyphCount = 0;
    }

    // The alpha map's top left is the glyph's bounding box's, in device pixels.
    const QImage alpha = font.alphaMapForGlyph(index, QRawFont::PixelAntialiasing,
        QTransform::fromScale(m_devicePixelRatio, m_devicePixelRatio));
    Glyph rendered;
    const QRectF bounds = font.boundingRect(index);
    rendered.offset = bounds.topLeft();
    rendered.inked = !bounds.isEmpty();
    if (!alpha.isNull()) {
        rendered.image = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
        rendered.image.fill(m_color);
        QPainter tint(&rendered.image);
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, alpha.convertToFormat(QImage::Format_Alpha8));
        tint.end();
        rendered.image.setDevicePixelRatio(m_devicePixelRatio);
    }
    ++m_glyphCount;
    return *glyphs.insert(index, std::move(rendered));
}

} // namespace platform
