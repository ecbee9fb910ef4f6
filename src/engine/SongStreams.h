#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <memory>

struct mpv_handle;
class StreamBuffer;

// The songs libmpv reads through the program's own HTTPS client: each
// StreamBuffer is offered under an address of the `tavro` protocol, which
// libmpv opens on its demuxer thread. The buffer, not libmpv, decides when a
// read waits, fails or ends, so libmpv never sees an end that is not the
// song's own. Every member may be called from any thread.
class SongStreams
{
public:
    static constexpr const char* kProtocol = "tavro";

    // Makes the protocol known to libmpv; false when libmpv refused it.
    bool registerWith(mpv_handle* handle);

    // The address libmpv opens buffer by, until it is withdrawn.
    QByteArray offer(std::shared_ptr<StreamBuffer> buffer);
    // A stream libmpv already opened keeps its buffer until libmpv closes it.
    void withdraw(const QByteArray& address);

private:
    static int open(void* self, char* uri, struct mpv_stream_cb_info* info);
    std::shared_ptr<StreamBuffer> find(const QByteArray& address);

    QMutex m_lock;
    QHash<QByteArray, std::shared_ptr<StreamBuffer>> m_offered;
    quint64 m_last = 0;
};
