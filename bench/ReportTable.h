#pragma once

#include <QList>
#include <QString>

#include <optional>

// The printed result of a benchmark run: one row per figure with its target
// and whether it was met. A missed target is reported, never an error; a
// figure that could not be measured is, so the run can say so in its status.
class ReportTable
{
public:
    // A figure judged against a limit it must not exceed. Without a limit
    // (no reference to derive it from) it is printed but not judged.
    void addAtMost(const QString& measure, std::optional<double> value, const QString& unit,
                   std::optional<double> limit, const QString& reference, const QString& target);
    // A figure printed for information.
    void addInfo(const QString& measure, std::optional<double> value, const QString& unit,
                 const QString& reference);

    void print() const;
    int missing() const { return m_missing; }

private:
    struct Row
    {
        QString measure, figure, reference, target, verdict;
    };

    QString figureText(std::optional<double> value, const QString& unit);

    QList<Row> m_rows;
    int m_missing = 0;
};
