/*
 * Parses "key value" lines into a list of samples per key and answers queries from copies of those
 * lists. Each load adds to what is already held, so several files pool their samples.
 */
#include "Figures.h"

#include <QFile>

#include <algorithm>

bool Figures::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        bool ok = false;
        // Exactly two parts are needed: a doubled space makes an empty third one, and the line is
        // skipped without failing the load.
        const double value = parts.size() == 2 ? parts.at(1).toDouble(&ok) : 0;
        if (ok)
            m_samples[QString::fromUtf8(parts.at(0))].append(value);
    }
    return true;
}

std::optional<double> Figures::median(const QString& key) const
{
    QList<double> values = m_samples.value(key);
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // Of 4 sorted samples, those at 1 and 2 are averaged.
    const qsizetype middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values.at(middle);
    return (values.at(middle - 1) + values.at(middle)) / 2;
}

std::optional<double> Figures::largest(const QString& key) const
{
    const QList<double> values = m_samples.value(key);
    if (values.isEmpty())
        return std::nullopt;
    return *std::max_element(values.cbegin(), values.cend());
}
