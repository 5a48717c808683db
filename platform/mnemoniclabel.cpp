#include "mnemoniclabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int DrawFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine
    | Qt::TextShowMnemonic | Qt::TextExpandTabs;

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

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == u"platform::MnemonicLabel"_s && object && object->isWidgetType())
        return new AccessibleMnemonicLabel(static_cast<MnemonicLabel *>(object));
    return nullptr;
}

} // namespace

MnemonicLabel::MnemonicLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    static const bool accessibilityInstalled = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(accessibilityInstalled);
}

void MnemonicLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void MnemonicLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), DrawFlags, m_text);
}

void MnemonicLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

QString withoutMnemonicMarks(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (++i == text.size())
                break;
        }
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace platform
