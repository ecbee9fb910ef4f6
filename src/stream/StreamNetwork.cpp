#include "stream/StreamNetwork.h"

#include "stream/HttpsPolicy.h"

#include <QNetworkAccessManager>

#include <utility>

StreamNetwork::StreamNetwork(QString caFile) : m_caFile(std::move(caFile))
{
    m_thread.setObjectName(QStringLiteral("tavro-network"));
    m_thread.start();
}

StreamNetwork::~StreamNetwork()
{
    m_thread.quit();
    m_thread.wait();
}

QNetworkAccessManager& StreamNetwork::manager()
{
    Q_ASSERT(QThread::currentThread() == &m_thread);
    if (m_manager == nullptr) {
        m_manager = new QNetworkAccessManager;
        QObject::connect(&m_thread, &QThread::finished, m_manager, &QObject::deleteLater);
    }
    return *m_manager;
}

const QSslConfiguration& StreamNetwork::tls()
{
    Q_ASSERT(QThread::currentThread() == &m_thread);
    if (!m_tls)
        m_tls = HttpsPolicy::readTrust(m_caFile);
    return *m_tls;
}
