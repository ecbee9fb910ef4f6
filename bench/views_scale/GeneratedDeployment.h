#pragma once

#include <QString>
#include <QStringList>

// A station's catalogue as nobody here would have written it: artist labels
// and titles in many scripts, with brackets, quotes, slashes, semicolons and
// backslashes, collaborations, second separators, very long names, labels
// that differ only in case, and station songs without an artist. Most labels
// have one or two songs and a few have hundreds. Sorted by UTF-16 code units,
// each entry once.
QStringList generatedEntries(int count, int labels, unsigned seed = 7);

// Writes songs.txt and base-url.txt into folder; false if it cannot.
bool writeDeployment(const QString& folder, const QStringList& entries, const QString& baseUrl);
