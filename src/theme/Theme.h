/*
 * Holds the colours, font faces and text styles that QML reads as constant properties of a
 * singleton. Each property is bound straight to a private member, whose initialiser below is the
 * one place its value is set. The styles are built by textStyle() from the face names, so the
 * faces have to be declared before them. install() makes a short-lived Theme of its own to read
 * those same names when it registers the glyph face as a substitute, so a renamed face is followed
 * there too.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The station's palette, surfaces and faces: constants, in one place.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Palette roles.
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
    Q_PROPERTY(QColor alert MEMBER m_alert CONSTANT)
    Q_PROPERTY(QColor signal MEMBER m_signal CONSTANT)
    Q_PROPERTY(QColor text MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor muted MEMBER m_muted CONSTANT)
    Q_PROPERTY(QColor rule MEMBER m_rule CONSTANT)
    Q_PROPERTY(QColor base MEMBER m_base CONSTANT)
    Q_PROPERTY(QColor well MEMBER m_well CONSTANT)
    Q_PROPERTY(QColor unlit MEMBER m_unlit CONSTANT)
    // Region surfaces and hairlines.
    Q_PROPERTY(QColor sidebarSurface MEMBER m_sidebarSurface CONSTANT)
    Q_PROPERTY(QColor mainSurface MEMBER m_mainSurface CONSTANT)
    Q_PROPERTY(QColor queueSurface MEMBER m_queueSurface CONSTANT)
    Q_PROPERTY(QColor playerBarSurface MEMBER m_playerBarSurface CONSTANT)
    Q_PROPERTY(QColor trackRowLine MEMBER m_trackRowLine CONSTANT)
    Q_PROPERTY(QColor queueRowLine MEMBER m_queueRowLine CONSTANT)
    Q_PROPERTY(QColor scrollThumb MEMBER m_scrollThumb CONSTANT)
    // The dark scheme's own roles, seen only where an element names no colour.
    Q_PROPERTY(QColor themeText MEMBER m_themeText CONSTANT)
    Q_PROPERTY(QColor schemeBackground MEMBER m_schemeBackground CONSTANT)
    Q_PROPERTY(QColor schemeSecondary MEMBER m_schemeSecondary CONSTANT)
    Q_PROPERTY(double scrollBarThickness MEMBER m_scrollBarThickness CONSTANT)
    // Faces.
    Q_PROPERTY(QString pixelFace MEMBER m_pixelFace CONSTANT)
    Q_PROPERTY(QString bodyFace MEMBER m_bodyFace CONSTANT)
    Q_PROPERTY(QString displayFace MEMBER m_displayFace CONSTANT)
    Q_PROPERTY(QString glyphFace MEMBER m_glyphFace CONSTANT)
    // Text styles: face, pixel size, weight and letter spacing, by role.
    // Headings.
    Q_PROPERTY(QFont viewTitle MEMBER m_viewTitle CONSTANT)
    Q_PROPERTY(QFont artistTitle MEMBER m_artistTitle CONSTANT)
    Q_PROPERTY(QFont panelTitle MEMBER m_panelTitle CONSTANT)
    Q_PROPERTY(QFont tagLabel MEMBER m_tagLabel CONSTANT)
    Q_PROPERTY(QFont sectionLabel MEMBER m_sectionLabel CONSTANT)
    Q_PROPERTY(QFont emptyNotice MEMBER m_emptyNotice CONSTANT)
    // Labels and glyphs of the frame and its controls.
    Q_PROPERTY(QFont plainLabel MEMBER m_plainLabel CONSTANT)
    Q_PROPERTY(QFont detailLabel MEMBER m_detailLabel CONSTANT)
    Q_PROPERTY(QFont backLabel MEMBER m_backLabel CONSTANT)
    Q_PROPERTY(QFont navLabel MEMBER m_navLabel CONSTANT)
    Q_PROPERTY(QFont navGlyph MEMBER m_navGlyph CONSTANT)
    Q_PROPERTY(QFont controlGlyph MEMBER m_controlGlyph CONSTANT)
    Q_PROPERTY(QFont playGlyph MEMBER m_playGlyph CONSTANT)
    Q_PROPERTY(QFont nowPlayingTitle MEMBER m_nowPlayingTitle CONSTANT)
    Q_PROPERTY(QFont fieldText MEMBER m_fieldText CONSTANT)
    Q_PROPERTY(QFont fieldHint MEMBER m_fieldHint CONSTANT)
    Q_PROPERTY(QFont searchGlyph MEMBER m_searchGlyph CONSTANT)
    Q_PROPERTY(QFont clearGlyph MEMBER m_clearGlyph CONSTANT)
    Q_PROPERTY(QFont closeGlyph MEMBER m_closeGlyph CONSTANT)
    // Rows and tiles.
    Q_PROPERTY(QFont trackMarker MEMBER m_trackMarker CONSTANT)
    Q_PROPERTY(QFont trackTitle MEMBER m_trackTitle CONSTANT)
    Q_PROPERTY(QFont trackArtist MEMBER m_trackArtist CONSTANT)
    Q_PROPERTY(QFont queueMarker MEMBER m_queueMarker CONSTANT)
    Q_PROPERTY(QFont compactTitle MEMBER m_compactTitle CONSTANT)
    Q_PROPERTY(QFont queueArtist MEMBER m_queueArtist CONSTANT)
    Q_PROPERTY(QFont libraryArtist MEMBER m_libraryArtist CONSTANT)
    Q_PROPERTY(QFont tileInitials MEMBER m_tileInitials CONSTANT)
    Q_PROPERTY(QFont tileName MEMBER m_tileName CONSTANT)
    // The station's word mark and the tag beside it.
    Q_PROPERTY(QFont logoWord MEMBER m_logoWord CONSTANT)
    Q_PROPERTY(QFont logoTag MEMBER m_logoTag CONSTANT)

public:
    using QObject::QObject;

    // A role's colour with its alpha channel replaced.
    Q_INVOKABLE static QColor tint(const QColor& role, double opacity);

    // Registers the bundled faces, lets the glyph face stand in for symbols
    // the other faces lack and fixes the controls' style; once, before the
    // first window is loaded.
    static void install();

private:
    // A face at a pixel size; weight and letter spacing are set only where a
    // style has its own, as a text that named just these would have it.
    static QFont textStyle(const QString& face, int pixelSize, QFont::Weight weight = QFont::Normal,
                           double letterSpacing = 0);

    // Red, green and blue from 0 to 255; with no fourth value a colour is opaque. A see-through
    // shade is made with tint(), which copies the colour and leaves the role as it is.
    QColor m_accent{0xC2, 0xFF, 0x4D};
    QColor m_alert{0xFF, 0x2D, 0x6B};
    QColor m_signal{0x00, 0xE5, 0xFF};
    QColor m_text{0xEF, 0xEF, 0xEF};
    // Three equal channels give a neutral grey: 0x55 is 85 of 255, a third of full brightness. A
    // change to just one channel would add a cast of colour.
    QColor m_muted{0x55, 0x55, 0x55};
    QColor m_rule{0x1C, 0x1C, 0x1C};
    QColor m_base{0x09, 0x09, 0x09};
    QColor m_well{0x10, 0x10, 0x10};
    QColor m_unlit{0x16, 0x16, 0x16};
    // The surfaces lie very close together: player bar 5, queue 6, base 9, sidebar 11 and main 13
    // of 255. A step of one or two is all that parts some of them, so a small change to one can
    // make it equal to its neighbour or swap their order.
    QColor m_sidebarSurface{0x0B, 0x0B, 0x0B};
    QColor m_mainSurface{0x0D, 0x0D, 0x0D};
    QColor m_queueSurface{0x06, 0x06, 0x06};
    QColor m_playerBarSurface{0x05, 0x05, 0x05};
    // The row lines are 17 here and 15 for the queue, against surfaces of 13 and 6, so both are
    // lighter than the surface of the same name.
    QColor m_trackRowLine{0x11, 0x11, 0x11};
    QColor m_queueRowLine{0x0F, 0x0F, 0x0F};
    QColor m_scrollThumb{0x2A, 0x2A, 0x2A};
    QColor m_themeText{0xFF, 0xFF, 0xFF};
    QColor m_schemeBackground{0x12, 0x12, 0x12};
    QColor m_schemeSecondary{0x03, 0xDA, 0xC6};
    double m_scrollBarThickness = 3.0;
    // These are family names, matched against the names inside the registered fonts and not
    // against file names. Members are initialised in the order they are declared, so moving a face
    // below the styles would have textStyle() read a string that is not yet constructed.
    QString m_pixelFace = QStringLiteral("VT323");
    QString m_bodyFace = QStringLiteral("Space Grotesk");
    QString m_displayFace = QStringLiteral("Syne");
    // Named directly by some styles, and set by install() as the substitute for the three faces
    // above when they lack a symbol.
    QString m_glyphFace = QStringLiteral("Symbola");
    // The arguments are face, height in pixels, weight and extra pixels of letter spacing. With a
    // spacing of 2, a title of ten letters runs about 20 pixels wider than the face alone would
    // make it.
    QFont m_viewTitle = textStyle(m_bodyFace, 28, QFont::Bold, 2);
    QFont m_artistTitle = textStyle(m_bodyFace, 26, QFont::Bold, 2);
    QFont m_panelTitle = textStyle(m_bodyFace, 16, QFont::Bold, 2);
    // Normal is spelled out just to reach the spacing argument after it: textStyle() skips
    // setWeight() for it, so the weight stays that of the default font.
    QFont m_tagLabel = textStyle(m_pixelFace, 14, QFont::Normal, 2);
    QFont m_sectionLabel = textStyle(m_pixelFace, 13, QFont::Normal, 2);
    QFont m_emptyNotice = textStyle(m_pixelFace, 22, QFont::Normal, 3);
    // The widest spacing of the styles here, 3 pixels a letter, so a longer notice grows quickly
    // in width: 20 letters add about 60 pixels.
    QFont m_plainLabel = textStyle(m_pixelFace, 13);
    QFont m_detailLabel = textStyle(m_pixelFace, 13, QFont::Normal, 1);
    QFont m_backLabel = textStyle(m_pixelFace, 15, QFont::Normal, 1);
    // Spacing may be a fraction of a pixel, as textStyle() takes it as a double.
    QFont m_navLabel = textStyle(m_bodyFace, 13, QFont::Medium, 0.5);
    // Asks for the pixel face, so a symbol which that face lacks comes through the substitution
    // made in install(); the two styles after it name the glyph face outright.
    QFont m_navGlyph = textStyle(m_pixelFace, 17);
    QFont m_controlGlyph = textStyle(m_glyphFace, 16);
    QFont m_playGlyph = textStyle(m_glyphFace, 17);
    // With no spacing given, the default of 0 leaves letter spacing unset on the font.
    QFont m_nowPlayingTitle = textStyle(m_bodyFace, 12, QFont::DemiBold);
    QFont m_fieldText = textStyle(m_bodyFace, 13);
    QFont m_fieldHint = textStyle(m_pixelFace, 14, QFont::Normal, 1);
    QFont m_searchGlyph = textStyle(m_pixelFace, 18);
    QFont m_clearGlyph = textStyle(m_pixelFace, 16);
    QFont m_closeGlyph = textStyle(m_pixelFace, 18);
    QFont m_trackMarker = textStyle(m_pixelFace, 15);
    QFont m_trackTitle = textStyle(m_bodyFace, 13, QFont::Medium);
    QFont m_trackArtist = textStyle(m_bodyFace, 11);
    QFont m_queueMarker = textStyle(m_pixelFace, 12);
    QFont m_compactTitle = textStyle(m_bodyFace, 12, QFont::Medium);
    QFont m_queueArtist = textStyle(m_pixelFace, 12, QFont::Normal, 1);
    QFont m_libraryArtist = textStyle(m_bodyFace, 10);
    QFont m_tileInitials = textStyle(m_bodyFace, 30, QFont::ExtraBold, 1);
    QFont m_tileName = textStyle(m_bodyFace, 11, QFont::Medium);
    // A negative spacing draws the letters together: at -1.5, a word of six letters is about 9
    // pixels narrower.
    QFont m_logoWord = textStyle(m_displayFace, 30, QFont::ExtraBold, -1.5);
    QFont m_logoTag = textStyle(m_pixelFace, 15, QFont::Normal, 2);
};
