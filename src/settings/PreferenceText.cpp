#include "settings/PreferenceText.h"

#include <QLocale>
#include <QStringEncoder>

namespace {

bool isHexDigit(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

void appendHex(QByteArray& out, char16_t ch)
{
    out += "\\x";
    out += QByteArray::number(ch, 16);
}

// One text as QSettings writes it: C escapes for control characters, a hex
// escape also for the hex digit that follows one (it would read as part of
// it), UTF-8 for the rest, and quotes around a text that holds a separator
// or starts or ends with a space.
void appendEscaped(QByteArray& out, const QString& text)
{
    const qsizetype start = out.size();
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    bool halfPending = false; // the encoder holds a surrogate half, waiting for its other
    for (const QChar qch : text) {
        const char16_t ch = qch.unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            appendHex(out, ch);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                appendHex(out, ch);
                escapeNextIfDigit = true;
            } else if (ch < 0x7F && !halfPending) {
                out += char(ch);
            } else {
                // One character at a time through one encoder, as QSettings
                // does, so a surrogate pair (or a lone half) comes out alike.
                out += toUtf8(QStringView(&qch, 1));
                halfPending = qch.isSurrogate();
            }
            break;
        }
    }
    if (needsQuotes ||
        (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// QSettings marks its own typed values with a leading "@": a text that starts
// with one is stored with it doubled, and one that holds a null character
// (which its reader would take for an end) is wrapped.
QString stored(const QString& text)
{
    if (text.contains(QChar::Null))
        return QStringLiteral("@String(") + text + u')';
    if (text.startsWith(u'@'))
        return u'@' + text;
    return text;
}

void appendList(QByteArray& out, const QStringList& texts)
{
    // An empty list must not read back as one empty text.
    if (texts.isEmpty()) {
        out += "@Invalid()";
        return;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendEscaped(out, stored(texts.at(i)));
    }
}

} // namespace

QByteArray preferenceText(const Preferences& preferences)
{
    QByteArray out;
    qsizetype estimate = 64;
    for (const QString& file : preferences.liked)
        estimate += file.size() * 3 / 2 + 4;
    out.reserve(estimate);
    // Keys in QSettings' order: sorted.
    out += "[General]\nbass=";
    out += QByteArray::number(preferences.bass);
    out += "\nliked=";
    appendList(out, preferences.liked);
    out += "\nvol=";
    out += QString::number(preferences.volume, 'g', QLocale::FloatingPointShortest).toLatin1();
    out += '\n';
    return out;
}
