#include "engine/TrustBundle.h"

#include <QFile>

QString TrustBundle::write(const QString& caFile)
{
    if (caFile.isEmpty() || !m_file.open())
        return {};
    for (const QString& path : {QString::fromLatin1(kSystemStore), caFile}) {
        QFile part(path);
        if (part.open(QIODevice::ReadOnly)) {
            m_file.write(part.readAll());
            m_file.write("\n");
        }
    }
    m_file.flush();
    return m_file.fileName();
}
