// libFuzzer target: a file name as UTF-8 text, encoded as a URI component.
#include "catalogue/UriComponent.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString encoded = encodeUriComponent(text);
    // One path segment of plain ASCII that decodes back to the same bytes.
    for (const QChar c : encoded) {
        if (c.unicode() > 0x7e || c == u'/' || c == u'?' || c == u'#' || c == u' ')
            std::abort();
    }
    if (QByteArray::fromPercentEncoding(encoded.toLatin1()) != text.toUtf8())
        std::abort();
    return 0;
}
