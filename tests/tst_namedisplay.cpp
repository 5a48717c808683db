// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fittedline.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "qtcompat.h"
#include "support/formfixture.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

// The name display: each name drawn as Qt draws text, whole, at the design size when it fits
// and smaller when it does not, and cut with an ellipsis only below the smallest size.
class TestNameDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void drawnAsQtDrawsText_data();
    void drawnAsQtDrawsText();
    void namesFitTheDisplay_data();
    void namesFitTheDisplay();
};

namespace {

const QStringList SomeNames { u"甲"_s, u"乙"_s };

QImage render(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What Qt's own text drawing makes of the display's line: the same text, font and place.
QImage qtDrawing(platform::MnemonicLabel *label)
{
    const platform::FittedLine &line = label->shownLine();
    const qreal ratio = label->devicePixelRatioF();
    QImage image(label->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(label->palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(line.font);
    painter.setPen(label->palette().color(QPalette::WindowText));
    // A cut text has lost its marks; a whole one keeps them, for Qt to underline.
    const bool cut = line.text != platform::withoutMnemonicMarks(label->text());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
    painter.drawText(QRectF(line.rect.topLeft(), QSizeF(100000, line.rect.height())),
        cut ? flags : flags | Qt::TextShowMnemonic, cut ? line.text : label->text());
    return image;
}

// The pixels of shown that nothing in expected within radius pixels matches, each channel
// within 96 of it: antialiased edges differ by a shade where a glyph stands a fraction of a
// pixel apart.
QList<QPoint> unmatched(const QImage &shown, const QImage &expected, int radius)
{
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 96 && std::abs(qGreen(a) - qGreen(b)) <= 96
            && std::abs(qBlue(a) - qBlue(b)) <= 96;
    };
    QList<QPoint> points;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            bool matched = false;
            for (int dy = -radius; dy <= radius && !matched; ++dy) {
                for (int dx = -radius; dx <= radius && !matched; ++dx) {
                    const QPoint point(x + dx, y + dy);
                    matched
                        = expected.valid(point) && near(shown.pixel(x, y), expected.pixel(point));
                }
            }
            if (!matched)
                points.append({ x, y });
        }
    }
    return points;
}

QString describe(const QList<QPoint> &points, const QImage &shown, const QImage &expected)
{
    if (points.isEmpty())
        return {};
    const QPoint first = points.first();
    return u"%1 pixels, the first at (%2, %3): %4 where Qt draws %5"_s.arg(points.size())
        .arg(first.x())
        .arg(first.y())
        .arg(QColor(shown.pixel(first)).name(), QColor(expected.pixel(first)).name());
}

// Whether image holds a colour glyph: a pixel that is neither a shade of grey nor of fuchsia,
// in both of which red and blue are alike.
bool hasColourGlyph(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(qRed(image.pixel(x, y)) - qBlue(image.pixel(x, y))) > 64)
                return true;
        }
    }
    return false;
}

enum class Fit { Whole, Smaller, Cut };

} // namespace

Q_DECLARE_METATYPE(Fit)

void TestNameDisplay::drawnAsQtDrawsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inColour"); // Qt draws it in colours of its own
    QTest::addRow("Chinese") << u"张三丰"_s << false;
    QTest::addRow("Arabic") << u"مريم"_s << false;
    QTest::addRow("Uyghur") << u"ئەخمەت"_s << false;
    QTest::addRow("Hebrew") << u"שרה"_s << false;
    QTest::addRow("Thai") << u"สมชาย"_s << false;
    QTest::addRow("Devanagari") << u"राम"_s << false;
    QTest::addRow("Tibetan") << u"བཀྲ་ཤིས"_s << false;
    QTest::addRow("Korean") << u"김민준"_s << false;
    QTest::addRow("Vietnamese") << u"Lê Tố"_s << false;
    QTest::addRow("combining accents") << u"Zoe\u0308 A\u0301"_s << false;
    QTest::addRow("mnemonic underline") << u"李&四"_s << false;
    QTest::addRow("emoji") << u"🦊 Fox"_s << true;
    QTest::addRow("emoji sequences") << u"👨‍👩‍👧👍🏽"_s << true;
    QTest::addRow("tab") << u"x\ty"_s << false;
    QTest::addRow("drawn smaller") << u"欧阳明月"_s << false;
    QTest::addRow("drawn smaller, underlined") << u"阿不都热合曼·&买买提"_s << false;
    QTest::addRow("drawn smaller, right to left") << u"عبد الرحمن بن محمد"_s << false;
    QTest::addRow("cut with an ellipsis") << u"张三李四王五赵六钱七孙八周九吴十郑"_s << false;
}

void TestNameDisplay::drawnAsQtDrawsText()
{
    QFETCH(QString, name);
    QFETCH(bool, inColour);
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    platform::MnemonicLabel *const label = form.Label1;
    label->setText(name);

    const QImage shown = render(label);
    const QImage expected = qtDrawing(label);
    if (inColour && !hasColourGlyph(expected))
        QSKIP("No colour emoji font (Debian: fonts-noto-color-emoji): Qt draws this one in one "
              "colour");
    QCOMPARE(expected.size(), shown.size());
    // Within a pixel, and a pixel is devicePixelRatio pixels of the images.
    const int radius = int(std::ceil(label->devicePixelRatioF()));
    const QList<QPoint> extra = unmatched(shown, expected, radius);
    const QList<QPoint> missing = unmatched(expected, shown, radius);
    QVERIFY2(extra.isEmpty(),
        qPrintable(u"drawn where Qt draws otherwise: "_s + describe(extra, shown, expected)));
    QVERIFY2(missing.isEmpty(),
        qPrintable(u"not drawn as Qt draws: "_s + describe(missing, expected, shown)));
}

// A row's width that stands for the name's own width at the design size.
constexpr int ExactWidth = -1;

// How much of the display a shrunk name fills at least. Windows' font engines draw whole pixel
// sizes, so there the largest size that fits can fall a pixel size short of the display.
#ifdef Q_OS_WIN
constexpr double LargestFit = 0.95;
#else
constexpr double LargestFit = 0.97;
#endif

void TestNameDisplay::namesFitTheDisplay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<Fit>("fit");

    // At the design size of 96 pixels a Chinese character is 96 wide, a Latin letter about 48.
    const QString fifteen = u"张三李四王五赵六钱七孙八周九吴"_s;
    QTest::addRow("three characters in 325") << u"张三丰"_s << 325 << Fit::Whole;
    QTest::addRow("four characters in 325") << u"欧阳明月"_s << 325 << Fit::Smaller;
    QTest::addRow("four characters in 400") << u"欧阳明月"_s << 400 << Fit::Whole;
    // Exactly as wide as the name at the design size (4 x 96 here, a little more on Windows).
    QTest::addRow("four characters, exactly") << u"欧阳明月"_s << ExactWidth << Fit::Whole;
    QTest::addRow("four characters in 101") << u"欧阳明月"_s << 101 << Fit::Smaller;
    QTest::addRow("four characters in 90") << u"欧阳明月"_s << 90 << Fit::Cut;
    QTest::addRow("ten characters in 325") << u"阿不都热合曼·买买提"_s << 325 << Fit::Smaller;
    QTest::addRow("fifteen characters in 325") << fifteen << 325 << Fit::Cut;
    QTest::addRow("fifteen characters in 1000") << fifteen << 1000 << Fit::Smaller;
    QTest::addRow("Latin in 325") << u"Alexandra Hamilton-Smythe"_s << 325 << Fit::Smaller;
    QTest::addRow("Latin in 200") << u"Alexandra Hamilton-Smythe"_s << 200 << Fit::Cut;
    QTest::addRow("spaces at either end count") << u"  张三丰  "_s << 325 << Fit::Smaller;
    QTest::addRow("a spreadsheet line") << u"张三\t90\t85"_s << 325 << Fit::Smaller;
    QTest::addRow("a long spreadsheet line")
        << u"张三\t90\t85\t77\t66\t95\t80\t71"_s << 325 << Fit::Cut;
    QTest::addRow("right to left") << u"عبد الرحمن بن محمد"_s << 325 << Fit::Smaller;
    QTest::addRow("right to left, cut") << u"عبد الرحمن بن محمد بن عبد الله"_s << 150 << Fit::Cut;
    QTest::addRow("mnemonic mark") << u"欧阳&明月"_s << 325 << Fit::Smaller;
    QTest::addRow("mnemonic mark, cut") << u"欧阳&明月"_s << 90 << Fit::Cut;
    QTest::addRow("emoji") << u"🦊🦊🦊🦊"_s << 325 << Fit::Smaller;
    QTest::addRow("combining marks, cut")
        << u"Ze\u0301\u0302e\u0301\u0302e\u0301\u0302e\u0301\u0302e\u0301\u0302"_s << 60
        << Fit::Cut;
    QTest::addRow("empty") << QString() << 325 << Fit::Whole;
    QTest::addRow("twelve thousand characters")
        << u"张三李四王五"_s.repeated(2000) << 325 << Fit::Cut;
}

void TestNameDisplay::namesFitTheDisplay()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(Fit, fit);
    FormFixture fixture(SomeNames);
    platform::MnemonicLabel *const label = fixture.form().Label1;
    label->setText(name);
    if (width == ExactWidth) {
        label->resize(100000, label->height());
        width = int(std::ceil(label->shownLine().rect.width()));
    }
    label->resize(width, label->height());
    const QString shown = platform::withoutMnemonicMarks(name);
    const QFont design = label->font();
    const platform::FittedLine line = label->shownLine();

    // Screen readers hear the whole name, however it is drawn.
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), shown);
    QCOMPARE(line.rect.left(), 0.0);
    QVERIFY2(line.rect.width() <= width, qPrintable(QString::number(line.rect.width())));
    if (fit == Fit::Whole) {
        QCOMPARE(line.font, design);
        QCOMPARE(line.rect.top(), 0.0);
        QCOMPARE(line.text, shown);
        return;
    }

    // As large as fits, never larger than the design size, never smaller than the smallest.
    const int pixels = QFontInfo(line.font).pixelSize();
    QVERIFY2(pixels < design.pixelSize(), qPrintable(QString::number(pixels)));
    QVERIFY2(pixels >= Form1Design::SmallestNamePixelSize, qPrintable(QString::number(pixels)));
    QCOMPARE(line.font.family(), design.family());
    QCOMPARE(line.font.bold(), design.bold());
    // Centred where the name's middle is when the display is wide enough for it.
    label->resize(100000, label->height());
    QCOMPARE(line.rect.center().y(), label->shownLine().rect.center().y());
    if (fit == Fit::Smaller) {
        QCOMPARE(line.text, shown);
        QVERIFY2(line.rect.width() >= LargestFit * width,
            qPrintable(QString::number(line.rect.width())));
        return;
    }

    // Cut at the smallest size with an ellipsis, as Qt cuts text (which would not measure tabs
    // as expanded).
    QCOMPARE(pixels, Form1Design::SmallestNamePixelSize);
    QVERIFY2(line.text.endsWith(u'…'), qPrintable(line.text));
    // The ellipsis at the right edge: less than a character and the ellipsis short of it, or
    // with tabs less than a tab stop (eight widths of "x") and the ellipsis.
    const qreal shortOfEdge = shown.contains(u'\t')
        ? 8 * QFontMetricsF(line.font, label).horizontalAdvance(u'x') + pixels
        : 2 * pixels;
    QVERIFY2(line.rect.width() > width - shortOfEdge,
        qPrintable(u"%1 wide: %2"_s.arg(line.rect.width()).arg(line.text)));
    if (!shown.contains(u'\t'))
        QCOMPARE(
            line.text, QFontMetricsF(line.font, label).elidedText(shown, Qt::ElideRight, width));
}

KESTRUNE_TEST_MAIN(TestNameDisplay)
#include "tst_namedisplay.moc"
