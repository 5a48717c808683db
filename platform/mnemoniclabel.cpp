#include "mnemoniclabel.h"

#include "qtcompat.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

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

const MnemonicLabel::LaidOutText &MnemonicLabel::laidOut(const QString &text)
{
    if (const auto found = m_layouts.constFind(text); found != m_layouts.constEnd())
        return *found;
    // A bound on the memory, whatever the size of the name list: a few hundred bytes a text.
    if (m_layouts.size() >= MaxLaidOutTexts)
        m_layouts.clear();

    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    // One line whatever the text holds: separators that would break it show as spaces.
    QList<qsizetype> underlined;
    QString shown = withoutMnemonicMarks(text, &underlined);
    shown.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    QTextLayout layout(shown, font());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    LaidOutText result;
    result.glyphRuns = layout.glyphRuns();
    if (line.isValid()) {
        const QFontMetricsF metrics(font());
        const qreal top = line.ascent() + metrics.underlinePos();
        for (const qsizetype position : std::as_const(underlined)) {
            const qreal left = line.cursorToX(int(position));
            const qreal right = line.cursorToX(layout.nextCursorPosition(int(position)));
            result.underlines.append(QRectF(left, top, right - left, metrics.lineWidth()));
        }
    }
    return *m_layouts.insert(text, std::move(result));
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    const LaidOutText &text = laidOut(m_text);
    const QColor color = palette().color(foregroundRole());
    QPainter painter(this);
    m_glyphs.prepare(color, devicePixelRatioF());
    for (const QGlyphRun &run : text.glyphRuns)
        m_glyphs.draw(painter, run, QPointF());
    for (const QRectF &underline : text.underlines)
        painter.fillRect(underline, color);
}

void MnemonicLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_layouts.clear();
        m_glyphs.clear();
        update();
    }
    QWidget::changeEvent(event);
}

void MnemonicLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(qtcompat::position(event)))
        Q_EMIT clicked();
}

QString withoutMnemonicMarks(const QString &text, QList<qsizetype> *underlined)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (++i == text.size())
                break;
            if (underlined && text.at(i) != u'&')
                underlined->append(shown.size());
        }
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace platform
