#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

struct Preferences
{
    QStringList liked; // file names, in the order they were liked
    double volume = 0.8;
    int bass = 0;
};

// Where the three user settings live between runs. Both operations return at
// once; loading answers later on the GUI thread.
class PreferenceStore : public QObject
{
    Q_OBJECT

public:
    // nullopt: the store could not be read and the defaults stay in force;
    // a store that could not be read is not written in this run either.
    using Loaded = std::function<void(std::optional<Preferences>)>;

    using QObject::QObject;

    virtual void load(Loaded loaded) = 0;
    virtual void save(const Preferences& preferences) = 0;
};
