#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A row of bars standing on the item's bottom edge, each with rounded top
// corners, drawn as one picture. The equaliser changes every bar on every
// frame; as one item it is one shape for the renderer to visit, not twelve.
class BarStrip : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Bar heights, left to right, in logical pixels.
    Q_PROPERTY(QList<double> heights READ heights WRITE setHeights NOTIFY lookChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY lookChanged)
    // From the left edge of one bar to the next.
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY lookChanged)
    // The first bar's left edge.
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)

public:
    explicit BarStrip(QQuickItem* parent = nullptr);

    QList<double> heights() const { return m_heights; }
    void setHeights(const QList<double>& heights);
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);
    double pitch() const { return m_pitch; }
    void setPitch(double pitch);
    double inset() const { return m_inset; }
    void setInset(double inset);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    template <typename T> void change(T& field, const T& value);

    QList<double> m_heights;
    double m_barWidth = 3.0;
    double m_pitch = 5.0;
    double m_inset = 0.0;
    double m_radius = 0.0;
    QColor m_color;
};
