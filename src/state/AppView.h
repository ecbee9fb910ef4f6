#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the main area shows.
namespace AppView {
Q_NAMESPACE
QML_ELEMENT

enum Value
{
    Home,
    Search,
    Liked,
    Artists,
    ArtistDetail
};
Q_ENUM_NS(Value)

} // namespace AppView
