#include "stream/StreamNetwork.h"

#include "stream/HttpsPolicy.h"

#include <QNetworkAccessManager>

#include <utility>

StreamNetwork::StreamNetwork(QString caFile, SystemStore systemStore)
    : m_caFile(std::move(caFile)),
      m_systemStore(systemStore ? std::move(systemStore) : &QSslConfiguration::systemCaCertificates)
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
        m_tls = HttpsPolicy::deploymentTrust(m_caFile);
    return *m_tls;
}

bool StreamNetwork::widenTrust()
{
    Q_ASSERT(QThread::currentThread() == &m_thread);
    if (m_caFile.isEmpty() || m_widened)
        return false;
    m_widened = true;
    tls();
    m_tls->setCaCertificates(m_tls->caCertificates() + m_systemStore());
    // Qt keeps the trust a connection was made with for as long as it caches
    // the connection, failed handshakes too: the next requests go through a
    // manager of their own. The old one ends with the thread, so replies
    // under way on it go on.
    m_manager = nullptr;
    return true;
}
