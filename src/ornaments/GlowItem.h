#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft halo around a round button, or with no blur a plain disc. The
// blur is computed once into an image; showing and hiding the glow animates
// only the item's opacity, so no frame ever blurs again. It draws the same in
// every scene-graph backend, and a disc as round at every scale factor
// (the software renderer's rounded rectangle is lopsided at 1.25 and 1.5).
class GlowItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal diameter READ diameter WRITE setDiameter NOTIFY shapeChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shapeChanged)
    // How far the halo reaches beyond the disc; the item is the disc, in
    // whole logical pixels, plus this on every side.
    Q_PROPERTY(qreal reach READ reach NOTIFY shapeChanged)

public:
    explicit GlowItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal diameter() const { return m_diameter; }
    void setDiameter(qreal diameter);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);
    qreal reach() const;

    static QImage render(const QColor& color, qreal diameter, qreal blurRadius, qreal ratio = 1);

    void paint(QPainter* painter) override;

signals:
    void shapeChanged();

private:
    void reshape();

    QColor m_color = Qt::white;
    qreal m_diameter = 0;
    qreal m_blurRadius = 0;
    QImage m_image;
};
