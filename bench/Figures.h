#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The samples a benchmark run collected, one "key value" line each; lines
// starting with '#' are notes. Several samples of a key are summarised by
// their median, so one slow round does not decide a figure.
class Figures
{
public:
    bool load(const QString& path);

    std::optional<double> median(const QString& key) const;
    std::optional<double> largest(const QString& key) const;
    qsizetype count(const QString& key) const { return m_samples.value(key).size(); }

private:
    QHash<QString, QList<double>> m_samples;
};
