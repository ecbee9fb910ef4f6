#pragma once

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A line of text drawn once and shown as a texture, blurred into a glow when
// blurRadius is above 0, so that pulsing it (through the item's opacity)
// redraws no pixels of its own. A glow is placed at (-padding, -padding) from
// the text it haloes; its baselineOffset is that of the text inside.
class GlowText : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged)
    Q_PROPERTY(int padding READ padding NOTIFY lookChanged)

public:
    explicit GlowText(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    int padding() const;

signals:
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void restyle();

    QString m_text;
    QFont m_font;
    QColor m_color;
    double m_blurRadius = 0.0;
    bool m_stale = true;
    qreal m_renderedRatio = 0.0;
};
