#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What of the player bar's right group fits in the width it is given. The
// time label and the queue button always stay; as the window narrows the bass
// bars with their label go first, then the volume slider shrinks to a short
// stub, and last the volume slider goes with its label.
class PlayerBarFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double available READ available WRITE setAvailable NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY changed)
    Q_PROPERTY(double timeWidth READ timeWidth WRITE setTimeWidth NOTIFY changed)
    Q_PROPERTY(
        double volumeLabelWidth READ volumeLabelWidth WRITE setVolumeLabelWidth NOTIFY changed)
    Q_PROPERTY(double bassWidth READ bassWidth WRITE setBassWidth NOTIFY changed)
    Q_PROPERTY(double queueWidth READ queueWidth WRITE setQueueWidth NOTIFY changed)
    Q_PROPERTY(bool showBass READ showBass NOTIFY changed)
    Q_PROPERTY(bool showVolume READ showVolume NOTIFY changed)
    Q_PROPERTY(double volumeWidth READ volumeWidth NOTIFY changed)

public:
    static constexpr double kFullVolumeWidth = 72;
    static constexpr double kShortVolumeWidth = 36;

    // The widths the group is made of. bassWidth is the "BASS" label, the
    // bars and the spacing between them, as one piece.
    struct Widths
    {
        double available = 0;
        double spacing = 0;
        double time = 0;
        double volumeLabel = 0;
        double bass = 0;
        double queue = 0;
    };
    struct Fit
    {
        bool showBass = true;
        bool showVolume = true;
        double volumeWidth = kFullVolumeWidth;
    };
    static Fit fit(const Widths& widths);

    using QObject::QObject;

    double available() const { return m_widths.available; }
    void setAvailable(double width) { set(m_widths.available, width); }
    double spacing() const { return m_widths.spacing; }
    void setSpacing(double width) { set(m_widths.spacing, width); }
    double timeWidth() const { return m_widths.time; }
    void setTimeWidth(double width) { set(m_widths.time, width); }
    double volumeLabelWidth() const { return m_widths.volumeLabel; }
    void setVolumeLabelWidth(double width) { set(m_widths.volumeLabel, width); }
    double bassWidth() const { return m_widths.bass; }
    void setBassWidth(double width) { set(m_widths.bass, width); }
    double queueWidth() const { return m_widths.queue; }
    void setQueueWidth(double width) { set(m_widths.queue, width); }

    bool showBass() const { return m_fit.showBass; }
    bool showVolume() const { return m_fit.showVolume; }
    double volumeWidth() const { return m_fit.volumeWidth; }

signals:
    void changed();

private:
    void set(double& field, double width);

    Widths m_widths;
    Fit m_fit;
};
