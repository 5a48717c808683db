// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "glyphimagecache.h"

#include <QGlyphRun>
#include <QPainter>

namespace platform {

namespace {

// A bound on the memory, whatever the names hold. About 30 KiB a Chinese character at 96
// pixels, four times that at twice the pixels: room for the characters of a class list, and
// for its long names in the sizes of their own that each is drawn in.
constexpr qsizetype MaxBytes = 32 * 1024 * 1024;
constexpr qsizetype MaxFonts = 256;

// What antialiasing and synthesised bold draw beyond a glyph's bounding box: up to 2 device
// pixels at 150 %, measured over a dozen scripts.
constexpr qreal Margin = 2;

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
    m_bytes = 0;
}

void GlyphImageCache::draw(QPainter &painter, const QGlyphRun &run, QPointF origin)
{
    // Past the bound, start again with the glyphs the next names need.
    if (m_bytes > MaxBytes || m_fonts.size() > MaxFonts)
        clear();
    const auto indexes = run.glyphIndexes();
    const auto positions = run.positions();
    QHash<quint32, Glyph> &glyphs = glyphsOf(run.rawFont());
    const qreal ratio = m_devicePixelRatio;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const QPointF place = (origin + positions.at(i)) * ratio;
        const qint64 quartersAcross = qRound64(place.x() * 4);
        const qint64 quartersDown = qRound64(place.y() * 4);
        const quint32 key
            = indexes.at(i) << 4 | quint32(quartersDown & 3) << 2 | quint32(quartersAcross & 3);
        const Glyph &cached = glyph(run, glyphs, key);
        if (!cached.image.isNull()) {
            const QPointF pixel(qreal(quartersAcross >> 2), qreal(quartersDown >> 2));
            painter.drawImage(pixel / ratio + cached.offset, cached.image);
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
    const QGlyphRun &run, QHash<quint32, Glyph> &glyphs, quint32 key)
{
    if (const auto found = glyphs.constFind(key); found != glyphs.constEnd())
        return *found;

    Glyph drawn;
    const quint32 index = key >> 4;
    const QRectF bounds = run.rawFont().boundingRect(index);
    if (!bounds.isEmpty()) {
        // In device pixels from the whole pixel before the glyph's place.
        const qreal ratio = m_devicePixelRatio;
        const QPointF fraction((key & 3) / 4.0, (key >> 2 & 3) / 4.0);
        const QRect pixels
            = QRectF(fraction + bounds.topLeft() * ratio, bounds.size() * ratio)
                  .adjusted(-Margin * ratio, -Margin * ratio, Margin * ratio, Margin * ratio)
                  .toAlignedRect();
        drawn.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.image.fill(Qt::transparent);
        drawn.image.setDevicePixelRatio(ratio);
        drawn.offset = QPointF(pixels.topLeft()) / ratio;
        QGlyphRun single = run;
        single.setGlyphIndexes({ index });
        single.setPositions({ fraction / ratio - drawn.offset });
        QPainter painter(&drawn.image);
        painter.setPen(m_color);
        painter.drawGlyphRun(QPointF(), single);
        m_bytes += drawn.image.sizeInBytes();
    }
    return *glyphs.insert(key, std::move(drawn));
}

} // namespace platform
