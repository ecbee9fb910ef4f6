#include "engine/TrustBundle.h"

#include <QDir>
#include <QFile>

QString TrustBundle::write(const QString& caFile)
{
    if (caFile.isEmpty())
        return {};
    // Without it no song would ever play, and the failure would look like a
    // host that is down: a deployment fault is said at start-up instead.
    QFile ca(caFile);
    const QByteArray caText = ca.open(QIODevice::ReadOnly) ? ca.readAll() : QByteArray();
    if (ca.error() != QFileDevice::NoError) {
        m_problem = QStringLiteral("TAVRO FM cannot play music: the song server's certificate "
                                   "file %1 cannot be read (%2).")
                        .arg(QDir::toNativeSeparators(caFile), ca.errorString());
        return {};
    }
    if (!m_file.open())
        return {};
    QFile system(QString::fromLatin1(kSystemStore));
    if (system.open(QIODevice::ReadOnly)) {
        m_file.write(system.readAll());
        m_file.write("\n");
    }
    m_file.write(caText);
    m_file.write("\n");
    m_file.flush();
    return m_file.fileName();
}
