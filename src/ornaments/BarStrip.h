#pragma once

#include "ornaments/EqBarsState.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The equaliser's bars as drawn: standing on a common bottom line, each with
// rounded top corners, the row as tall as its tallest bar and centred
// vertically, so the item keeps its size while the row grows and shrinks.
// One bar is drawn once, as tall as a bar can be; each bar shows as much of
// its top as it is tall. A frame then moves six rectangles and paints
// nothing, and the bars' heights reach it without a binding to evaluate.
class BarStrip : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(EqBarsState* bars READ bars WRITE setBars NOTIFY barsChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY lookChanged)
    // From the left edge of one bar to the next.
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY lookChanged)
    // The first bar's left edge.
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)

public:
    explicit BarStrip(QQuickItem* parent = nullptr);

    EqBarsState* bars() const { return m_bars; }
    void setBars(EqBarsState* bars);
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

signals:
    void barsChanged();
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    template <typename T> void change(T& field, const T& value);
    QImage drawBar(qreal ratio) const;

    QPointer<EqBarsState> m_bars;
    QMetaObject::Connection m_heightsWatch;
    double m_barWidth = 3.0;
    double m_pitch = 5.0;
    double m_inset = 0.0;
    double m_radius = 0.0;
    QColor m_color;
    bool m_stale = true;
    qreal m_drawnRatio = 0.0;
};
