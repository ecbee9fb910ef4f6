/*
 * Reads a Content-Range header by finding its dash and slash and taking the strictly checked
 * numbers around them.
 */
#include "stream/ContentRange.h"

#include <QByteArray>
#include <QList>

namespace {

// A run of decimal digits and nothing else, as the header's grammar has it;
// QByteArray::toLongLong would also take signs and spaces.
std::optional<qint64> digits(QByteArrayView text)
{
    // Eighteen digits stay below 10^18 and fit in a qint64; a nineteenth could overflow it.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<ContentRange> ContentRange::parse(QByteArrayView header)
{
    const QByteArray text = header.trimmed().toByteArray();
    if (!text.startsWith("bytes "))
        return std::nullopt;
    const qsizetype slash = text.indexOf('/');
    const qsizetype dash = text.indexOf('-');
    if (slash < 0 || dash < 0 || dash > slash)
        return std::nullopt;
    // In "bytes 100-199/1000" the dash is at 9 and the slash at 13: three digits from 6, three
    // from 10. The prefix holds no dash, so no length is negative.
    const auto first = digits(QByteArrayView(text).sliced(6, dash - 6));
    const auto last = digits(QByteArrayView(text).sliced(dash + 1, slash - dash - 1));
    const QByteArrayView whole = QByteArrayView(text).sliced(slash + 1);
    const auto total = whole == "*" ? std::optional<qint64>(-1) : digits(whole);
    if (!first || !last || !total || *last < *first || (*total >= 0 && *last >= *total))
        return std::nullopt;
    return ContentRange{*first, *last, *total};
}
