// libFuzzer target: a file name as UTF-8 text, encoded as a URI component.
#include "catalogue/UriComponent.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// ECMAScript's encodeURIComponent leaves these bytes as they are.
bool isKept(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("-_.!~*'()", c) != nullptr);
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray encoded = encodeUriComponent(text).toLatin1();
    // Exactly the kept bytes stay as they are, every other one becomes an
    // upper-case escape: one path segment of plain ASCII, and the same
    // address as any other encoder of the same rules gives.
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            if (!isKept(encoded[i]))
                std::abort();
            continue;
        }
        if (i + 2 >= encoded.size() || !isUpperHex(encoded[i + 1]) || !isUpperHex(encoded[i + 2]))
            std::abort();
        const char byte = char(QByteArray::fromHex(encoded.mid(i + 1, 2)).at(0));
        if (isKept(byte))
            std::abort();
        i += 2;
    }
    if (QByteArray::fromPercentEncoding(encoded) != text.toUtf8())
        std::abort();
    return 0;
}
