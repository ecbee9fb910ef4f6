#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class FrameTicker;

// Passes a value on at the ornaments' next frame instead of at once. A value
// that changes on its own rhythm, such as the playing position, then shares
// the frame the ornaments draw anyway rather than costing a frame of its own.
// While immediate holds (say, while the user drags), changes pass at once.
// With steps set, a number passes on only once it rounds to another of so
// many steps (the pixels of a track it fills): a finer move would redraw
// nothing yet still rebuild everything bound to it.
class FramePaced : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool immediate READ immediate WRITE setImmediate NOTIFY immediateChanged)
    Q_PROPERTY(double steps READ steps WRITE setSteps NOTIFY stepsChanged)
    // The value as last passed on.
    Q_PROPERTY(QVariant shown READ shown NOTIFY shownChanged)

public:
    explicit FramePaced(QObject* parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    bool immediate() const { return m_immediate; }
    void setImmediate(bool immediate);
    double steps() const { return m_steps; }
    void setSteps(double steps);
    QVariant shown() const { return m_shown; }

signals:
    void valueChanged();
    void immediateChanged();
    void stepsChanged();
    void shownChanged();

private:
    void show();
    bool showsValue() const;

    FrameTicker* m_ticker;
    QVariant m_value;
    QVariant m_shown;
    bool m_immediate = false;
    double m_steps = 0.0;
};
