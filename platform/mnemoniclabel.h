// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fittedline.h"
#include "glyphimagecache.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QAccessibleInterface;

namespace platform {

// A one-line text display. The text is drawn from the left edge, not wrapped, with tabs
// expanded, as Qt draws text. A text wider than the display is drawn in a smaller size of the
// font, as large as fits, down to a smallest size, below which its end is cut off and an
// ellipsis shows the cut. An ampersand is a mnemonic mark: a single & is not drawn and
// underlines the character after it, && draws one &. Assistive technology reads the whole text
// without its marks, as the name of a static text, and is told each change of it unless
// changes are held back.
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
    // In pixels, as font sizes are; 1 unless set.
    void setSmallestPixelSize(qreal pixels);
    // The text as drawn: in which size, cut or not, and where.
    const FittedLine &shownLine() { return laidOut(m_text); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shapes and sizes each text once: a spin shows the same few names again and again.
    const FittedLine &laidOut(const QString &text);
    void forgetLayouts();
    void tellNameChange();

    QString m_text;
    bool m_nameChangesHeld = false;
    bool m_nameChangedWhileHeld = false;
    qreal m_smallestPixelSize = 1;
    QHash<QString, FittedLine> m_layouts;
    GlyphImageCache m_glyphs;
};

// The accessibility factory that makes a MnemonicLabel read as a static text with its whole
// text, without the marks; the application installs it.
QAccessibleInterface *accessibleMnemonicLabel(const QString &className, QObject *object);

// The text as a mnemonic label shows it: single ampersands dropped, && made one &. With
// underlined, also the positions in that text of the characters a single & underlines.
QString withoutMnemonicMarks(const QString &text, QList<qsizetype> *underlined = nullptr);

} // namespace platform
