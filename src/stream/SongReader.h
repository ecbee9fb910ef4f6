#pragma once

#include "stream/SongFetcher.h"

#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class StreamBuffer;
class StreamNetwork;

// One song read through the program's own HTTPS client: made and told on
// the GUI thread, its fetcher working on the network thread, its bytes read
// by libmpv's demuxer thread from buffer(). Going, it cancels the buffer's
// reads and ends its fetcher.
class SongReader : public QObject
{
    Q_OBJECT

public:
    SongReader(StreamNetwork& network, const QUrl& address, QObject* parent = nullptr);
    ~SongReader() override;

    QUrl address() const { return m_address; }
    // Shared with libmpv's stream, which may outlive this reader by a read.
    std::shared_ptr<StreamBuffer> buffer() const { return m_buffer; }
    // While held no try is made for a host that is away (see SongFetcher).
    void holdTries(bool held);
    // What the fetcher said last, as its signals below arrived.
    bool isWaiting() const { return m_waiting; }
    std::optional<SongFetcher::Failure> failure() const { return m_failure; }
    const QString& failureReason() const { return m_failureReason; }

signals:
    void waiting(bool waiting);
    void failed(SongFetcher::Failure failure, const QString& why);

private:
    const QUrl m_address;
    std::shared_ptr<StreamBuffer> m_buffer;
    SongFetcher* m_fetcher; // lives on the network thread, deleted there
    bool m_waiting = false;
    std::optional<SongFetcher::Failure> m_failure;
    QString m_failureReason;
};
