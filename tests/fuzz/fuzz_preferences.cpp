// libFuzzer target: the preference file's bytes, read as at start-up.
#include "settings/IniPreferenceStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A new name each time: QSettings keeps files it has read in a cache.
    static int run = 0;
    const QString path = folder->filePath(QStringLiteral("p%1.ini").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const std::optional<Preferences> read = IniPreferenceStore::read(path);
    QFile::remove(path);
    // Whatever the file holds, what comes out is in range.
    if (read &&
        (!(read->volume >= 0.0 && read->volume <= 1.0) || read->bass < 0 || read->bass > 10))
        std::abort();
    return 0;
}
