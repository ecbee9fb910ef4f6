#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The part of a resource a 206 answer says it carries ("bytes 100-199/1000"):
// its first and last byte and the whole's length, -1 when the host says "*".
struct ContentRange
{
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = -1;

    qint64 length() const { return last - first + 1; }

    // None for anything but a well-formed byte range whose last byte lies
    // within the total.
    static std::optional<ContentRange> parse(QByteArrayView header);
};
