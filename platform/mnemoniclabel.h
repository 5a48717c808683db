#pragma once

#include "glyphimagecache.h"

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QWidget>

class QAccessibleInterface;

namespace platform {

// A one-line text display. The text is drawn from the left edge, not wrapped, with tabs
// expanded and clipped at the right edge. An ampersand is a mnemonic mark: a single & is not
// drawn and underlines the character after it, && draws one &. Assistive technology reads
// the text as shown, as the name of a static text, and is told each change of it unless changes
// are held back.
class MnemonicLabel : public QWidget
{
    Q_OBJECT
public:
    explicit MnemonicLabel(const QString &text, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    // Paint::Now paints a new text before returning, for a display that changes many times a
    // second: a paint left to the event loop would wake it once more at each change.
    enum class Paint { Later, Now };
    void setText(const QString &text, Paint paint = Paint::Later);
    // While held, changes of text are not told to assistive technology: a text that changes many
    // times a second is of no use to a listener, and telling it each change costs both sides.
    // Asked, the display still answers with the text shown, but a client that keeps what it has
    // read (as libatspi does in a screen reader) learns of the change at the release, which
    // tells one change if there was any.
    void setNameChangesHeld(bool held);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct LaidOutText
    {
        QList<QGlyphRun> glyphRuns;
        QList<QRectF> underlines;
    };
    // Shapes each text once: a spin shows the same few names again and again.
    const LaidOutText &laidOut(const QString &text);
    void tellNameChange();

    QString m_text;
    bool m_nameChangesHeld = false;
    bool m_nameChangedWhileHeld = false;
    QHash<QString, LaidOutText> m_layouts;
    GlyphImageCache m_glyphs;
};

// The text as a mnemonic label shows it: single ampersands dropped, && made one &. With
// underlined, also the positions in that text of the characters a single & underlines.
// The accessibility factory that makes a MnemonicLabel read as a static text with the text as
// shown; the application installs it.
QAccessibleInterface *accessibleMnemonicLabel(const QString &className, QObject *object);

QString withoutMnemonicMarks(const QString &text, QList<qsizetype> *underlined = nullptr);

} // namespace platform
