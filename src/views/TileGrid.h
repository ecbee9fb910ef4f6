#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the artist tiles fill the width they are given: as many columns as
// needed to keep tiles near 160 wide, rows filled exactly, tiles taller than
// wide.
class TileGrid : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY layoutChanged)
    Q_PROPERTY(double tileHeight READ tileHeight NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap CONSTANT)

public:
    static constexpr double kTileStep = 160 + 10;
    static constexpr double kGap = 10;
    static constexpr double kAspect = 0.9; // width over height

    using QObject::QObject;

    double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);

    int columns() const;
    double tileWidth() const;
    double tileHeight() const { return tileWidth() / kAspect; }
    double gap() const { return kGap; }

signals:
    void layoutChanged();

private:
    double m_width = 0;
};
