// Every symbol the screen shows is drawn by a bundled face, never as a box.
#include "app/TavroApp.h"
#include "theme/Theme.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;

class TestGlyphs : public QObject
{
    Q_OBJECT

private:
    Theme theme;

    QString face(const QString& role) const { return theme.property(role.toLatin1()).toString(); }

private slots:
    void initTestCase() { Theme::install(); }

    void bundledFacesAreThere_data()
    {
        QTest::addColumn<QString>("family");
        for (const char* role : {"pixelFace", "bodyFace", "displayFace", "glyphFace"})
            QTest::newRow(role) << face(QString::fromLatin1(role));
    }

    void bundledFacesAreThere()
    {
        QFETCH(QString, family);
        QVERIFY(QFontDatabase::families().contains(family));
    }

    // Compressed, a face would be inflated into a heap copy of its own
    // (the glyph face alone is over 3 MB) instead of being read in place.
    void bundledFacesAreStoredUncompressed()
    {
        QDirIterator files(QStringLiteral(":/fonts"), QDir::Files);
        int faces = 0;
        for (; files.hasNext(); ++faces) {
            const QResource face(files.next());
            QVERIFY2(face.compressionAlgorithm() == QResource::NoCompression,
                     qPrintable(face.fileName()));
        }
        QCOMPARE(faces, 12);
    }

    void glyphFaceFileHoldsEverySymbol()
    {
        const QRawFont raw(QStringLiteral(":/fonts/Symbola_400Regular.ttf"), 16);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), face(QStringLiteral("glyphFace")));
        for (QChar c : QStringLiteral("▶⏸◀⇄↻¹≡♥♡◈⌕▦✕←"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }

    // Each text as a face draws it: the glyphs come from the face named, or
    // for symbols it lacks from the glyph face, and none is the missing glyph.
    void symbolsDrawInTheirFace_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("text");
        const QStringList glyphs = {u"▶"_s, u"⏸"_s, u"◀◀"_s, u"▶▶"_s, u"⇄"_s,
                                    u"↻"_s, u"↻¹"_s,  u"≡"_s,  u"♥"_s,  u"♡"_s};
        for (const QString& g : glyphs)
            QTest::addRow("glyph face %s", qPrintable(g)) << u"glyphFace"_s << g;
        for (const QString& g : {u"◈"_s, u"⌕"_s, u"▦"_s, u"✕"_s, u"←"_s, u"▶"_s, u"← ARTISTS"_s})
            QTest::addRow("pixel face %s", qPrintable(g)) << u"pixelFace"_s << g;
    }

    void symbolsDrawInTheirFace()
    {
        QFETCH(QString, role);
        QFETCH(QString, text);
        QFont font(face(role));
        font.setPixelSize(16);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QStringList allowed = {face(role), face(QStringLiteral("glyphFace"))};
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            QVERIFY2(allowed.contains(run.rawFont().familyName()),
                     qPrintable(run.rawFont().familyName()));
            for (quint32 index : run.glyphIndexes()) {
                QVERIFY(index != 0);
                ++glyphs;
            }
        }
        QVERIFY(glyphs >= 1);
    }

    void bodyFaceStopsAtBold()
    {
        QFont font(face(QStringLiteral("bodyFace")));
        font.setPixelSize(30);
        font.setWeight(QFont::ExtraBold);
        QCOMPARE(QFontInfo(font).styleName(), QStringLiteral("Bold"));
    }

    // The window's icon comes as pictures every Qt can read, in each size a
    // title bar or task switcher asks for.
    void windowIconIsThereInEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }

    void windowIconIsThereInEverySize()
    {
        QFETCH(int, size);
        const QImage image = TavroApp::windowIcon().pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Opaque in the middle, the station's dark ground.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 8)), 255);
    }
};

QTEST_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
