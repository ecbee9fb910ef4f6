#include "catalogue/UriComponent.h"

#include <QUrl>

QString encodeUriComponent(const QString& text)
{
    // Qt leaves RFC 3986's unreserved characters as they are; the excluded
    // ones complete ECMAScript's set. Entries are read from UTF-8 text, so
    // they never hold a lone surrogate.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}
