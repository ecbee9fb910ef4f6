/*
 * Posts calls to a fetcher on the network thread and takes its signals back on the reader's own
 * thread. State is recorded before a signal is passed on, so a slot that asks the reader sees the
 * new answer.
 */
#include "stream/SongReader.h"

#include "stream/StreamBuffer.h"
#include "stream/StreamNetwork.h"

SongReader::SongReader(StreamNetwork& network, const QUrl& address, QObject* parent)
    : QObject(parent), m_address(address), m_buffer(std::make_shared<StreamBuffer>()),
      m_fetcher(new SongFetcher(network, address, m_buffer))
{
    m_fetcher->moveToThread(network.thread());
    connect(m_fetcher, &SongFetcher::waiting, this, [this](bool waiting) {
        m_waiting = waiting;
        emit this->waiting(waiting);
    });
    connect(m_fetcher, &SongFetcher::failed, this,
            [this](SongFetcher::Failure failure, const QString& why) {
                m_waiting = false;
                m_failure = failure;
                m_failureReason = why;
                emit failed(failure, why);
            });
    // Posted after both connections are made, so no early signal is missed.
    QMetaObject::invokeMethod(m_fetcher, &SongFetcher::start, Qt::QueuedConnection);
}

SongReader::~SongReader()
{
    // Cancelled directly, so a blocked read returns without waiting for the network thread.
    m_buffer->cancel();
    m_fetcher->deleteLater();
}

void SongReader::holdTries(bool held)
{
    QMetaObject::invokeMethod(
        m_fetcher, [fetcher = m_fetcher, held] { fetcher->holdTries(held); }, Qt::QueuedConnection);
}
