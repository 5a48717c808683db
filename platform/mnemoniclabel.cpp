// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mnemoniclabel.h"

#include "qtcompat.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// On reaching this many entries, laidOut empties the whole cache before it adds the next one.
constexpr qsizetype MaxLaidOutTexts = 4096;

class AccessibleMnemonicLabel : public QAccessibleWidget
{
public:
    explicit AccessibleMnemonicLabel(MnemonicLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return withoutMnemonicMarks(static_cast<MnemonicLabel *>(widget())->text());
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

QAccessibleInterface *accessibleMnemonicLabel(const QString &className, QObject *object)
{
    // The name must match the one Q_OBJECT records, namespace included, because the cast below
    // relies on it. Null leaves the object to other factories.
    if (className == u"platform::MnemonicLabel"_s && object && object->isWidgetType())
        return new AccessibleMnemonicLabel(static_cast<MnemonicLabel *>(object));
    return nullptr;
}

MnemonicLabel::MnemonicLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
}

void MnemonicLabel::setText(const QString &text, Paint paint)
{
    if (text == m_text)
        return;
    // Stored before the paint and the notification: repaint() runs paintEvent at once, and a
    // client told of the change may ask for the name straight away.
    m_text = text;
    if (paint == Paint::Now)
        repaint();
    else
        update();
    if (m_nameChangesHeld)
        m_nameChangedWhileHeld = true;
    else
        tellNameChange();
}

void MnemonicLabel::setNameChangesHeld(bool held)
{
    m_nameChangesHeld = held;
    // The exchange clears the flag as it reads it, so three changes while held give one event at
    // the release and a second release gives none.
    if (!held && std::exchange(m_nameChangedWhileHeld, false))
        tellNameChange();
}

void MnemonicLabel::tellNameChange()
{
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void MnemonicLabel::setSmallestPixelSize(qreal pixels)
{
    m_smallestPixelSize = pixels;
    forgetLayouts();
}

// The key is the text with its marks; font, width and smallest size are not part of it, so a
// change of any of them must go through forgetLayouts. The returned reference points into the hash
// and holds only until the next insertion or clearing.
const FittedLine &MnemonicLabel::laidOut(const QString &text)
{
    if (const auto found = m_layouts.constFind(text); found != m_layouts.constEnd())
        return *found;
    // A bound on the memory, whatever the size of the name list: a few hundred bytes a text.
    if (m_layouts.size() >= MaxLaidOutTexts)
        m_layouts.clear();

    // One line whatever the text holds: separators that would break it show as spaces.
    QList<qsizetype> underlined;
    QString shown = withoutMnemonicMarks(text, &underlined);
    // Each separator gives way to exactly one character, so the positions in underlined still fit.
    shown.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    return *m_layouts.insert(
        text, fitLine(shown, underlined, font(), width(), m_smallestPixelSize, this));
}

void MnemonicLabel::forgetLayouts()
{
    m_layouts.clear();
    update();
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    const FittedLine &line = laidOut(m_text);
    const QColor color = palette().color(foregroundRole());
    QPainter painter(this);
    // Must come before the draws: the cached images hold one colour and one pixel ratio.
    m_glyphs.prepare(color, devicePixelRatioF());
    for (const QGlyphRun &run : line.glyphRuns)
        m_glyphs.draw(painter, run, line.rect.topLeft());
    // Flat caps end each underline exactly at its end points, where square ones would lengthen it
    // by half the pen's width at both ends.
    painter.setPen(QPen(color, line.underlineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(line.underlines);
}

void MnemonicLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_glyphs.clear();
        forgetLayouts();
    }
    QWidget::changeEvent(event);
}

void MnemonicLabel::resizeEvent(QResizeEvent *event)
{
    // Fitting depends on the width alone, so a change of height keeps the layouts.
    if (event->size().width() != event->oldSize().width())
        forgetLayouts();
    QWidget::resizeEvent(event);
}

void MnemonicLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(qtcompat::position(event)))
        Q_EMIT clicked();
}

// Takes the character after each & as it stands, whatever it is. "A&B&&C" gives "AB&C" with
// position 1 underlined.
QString withoutMnemonicMarks(const QString &text, QList<qsizetype> *underlined)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            // An & at the very end has nothing to mark and is dropped.
            if (++i == text.size())
                break;
            // Noted before the append, when the length of shown is the index the character is
            // about to get.
            if (underlined && text.at(i) != u'&')
                underlined->append(shown.size());
        }
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace platform
