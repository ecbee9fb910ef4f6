/*
 * Collects rows of finished text and prints them as a Markdown table. Both ways of adding a row
 * pass the value through figureText, which counts the absent ones, so the number missing is
 * complete once the last row is added, before any printing.
 */
#include "ReportTable.h"

#include <cstdio>

namespace {

QString number(double value)
{
    // Small CPU shares are read from 10 ms ticks: a third decimal still says something.
    return QString::number(value, 'f', value < 1 ? 3 : value < 10 ? 2 : 1);
}

void printLine(const QStringList& cells)
{
    std::printf("| %s |\n", qPrintable(cells.join(QLatin1StringView(" | "))));
}

} // namespace

QString ReportTable::figureText(std::optional<double> value, const QString& unit)
{
    if (!value) {
        ++m_missing;
        return QStringLiteral("not measured");
    }
    return number(*value) + QLatin1Char(' ') + unit;
}

void ReportTable::addAtMost(const QString& measure, std::optional<double> value,
                            const QString& unit, std::optional<double> limit,
                            const QString& reference, const QString& target)
{
    // Stays n/a unless both numbers exist. The unrounded numbers are compared, so 10.04 against a
    // limit of 10 is NOT met although both print as 10.0.
    QString verdict = QStringLiteral("n/a");
    if (value && limit)
        verdict = *value <= *limit ? QStringLiteral("met") : QStringLiteral("NOT met");
    QString targetText = target;
    if (limit) {
        const QString bound = QStringLiteral("≤ %1 %2").arg(number(*limit), unit);
        targetText = target.isEmpty() ? bound : QStringLiteral("%1: %2").arg(target, bound);
    } else if (!target.isEmpty()) {
        targetText += QStringLiteral(" (no reference measured)");
    }
    m_rows.append({measure, figureText(value, unit), reference, targetText, verdict});
}

void ReportTable::addInfo(const QString& measure, std::optional<double> value, const QString& unit,
                          const QString& reference)
{
    m_rows.append(
        {measure, figureText(value, unit), reference, QStringLiteral("—"), QStringLiteral("—")});
}

void ReportTable::print() const
{
    printLine({QStringLiteral("measure"), QStringLiteral("TAVRO FM (median)"),
               QStringLiteral("reference"), QStringLiteral("target"), QStringLiteral("")});
    // Markdown takes the lines for a table only with this row of dashes under the header.
    printLine({QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"),
               QStringLiteral("---"), QStringLiteral("---")});
    for (const Row& row : m_rows)
        printLine({row.measure, row.figure, row.reference, row.target, row.verdict});
}
