#pragma once

#include <QColor>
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
    Q_PROPERTY(QColor schemeError MEMBER m_schemeError CONSTANT)
    Q_PROPERTY(double scrollBarThickness MEMBER m_scrollBarThickness CONSTANT)
    // Faces.
    Q_PROPERTY(QString pixelFace MEMBER m_pixelFace CONSTANT)
    Q_PROPERTY(QString bodyFace MEMBER m_bodyFace CONSTANT)
    Q_PROPERTY(QString displayFace MEMBER m_displayFace CONSTANT)
    Q_PROPERTY(QString glyphFace MEMBER m_glyphFace CONSTANT)

public:
    using QObject::QObject;

    // A role's colour with its alpha channel replaced.
    Q_INVOKABLE static QColor tint(const QColor& role, double opacity);

    // Registers the bundled faces, lets the glyph face stand in for symbols
    // the other faces lack and fixes the controls' style; once, before the
    // first window is loaded.
    static void install();

private:
    QColor m_accent{0xC2, 0xFF, 0x4D};
    QColor m_alert{0xFF, 0x2D, 0x6B};
    QColor m_signal{0x00, 0xE5, 0xFF};
    QColor m_text{0xEF, 0xEF, 0xEF};
    QColor m_muted{0x55, 0x55, 0x55};
    QColor m_rule{0x1C, 0x1C, 0x1C};
    QColor m_base{0x09, 0x09, 0x09};
    QColor m_well{0x10, 0x10, 0x10};
    QColor m_unlit{0x16, 0x16, 0x16};
    QColor m_sidebarSurface{0x0B, 0x0B, 0x0B};
    QColor m_mainSurface{0x0D, 0x0D, 0x0D};
    QColor m_queueSurface{0x06, 0x06, 0x06};
    QColor m_playerBarSurface{0x05, 0x05, 0x05};
    QColor m_trackRowLine{0x11, 0x11, 0x11};
    QColor m_queueRowLine{0x0F, 0x0F, 0x0F};
    QColor m_scrollThumb{0x2A, 0x2A, 0x2A};
    QColor m_themeText{0xFF, 0xFF, 0xFF};
    QColor m_schemeBackground{0x12, 0x12, 0x12};
    QColor m_schemeSecondary{0x03, 0xDA, 0xC6};
    QColor m_schemeError{0xCF, 0x66, 0x79};
    double m_scrollBarThickness = 3.0;
    QString m_pixelFace = QStringLiteral("VT323");
    QString m_bodyFace = QStringLiteral("Space Grotesk");
    QString m_displayFace = QStringLiteral("Syne");
    QString m_glyphFace = QStringLiteral("Symbola");
};
