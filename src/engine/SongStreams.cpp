#include "engine/SongStreams.h"

#include "engine/MpvApi.h"
#include "engine/MpvLibrary.h"
#include "stream/StreamBuffer.h"

#include <QMutexLocker>

namespace {

// What libmpv holds of an open stream: the buffer, shared with its reader,
// which may be gone before libmpv closes the stream.
struct OpenStream
{
    std::shared_ptr<StreamBuffer> buffer;
};

StreamBuffer& bufferOf(void* cookie)
{
    return *static_cast<OpenStream*>(cookie)->buffer;
}

int64_t readStream(void* cookie, char* into, uint64_t size)
{
    return bufferOf(cookie).read(into, qint64(std::min<uint64_t>(size, INT64_MAX)));
}

int64_t seekStream(void* cookie, int64_t offset)
{
    const qint64 at = bufferOf(cookie).seek(offset);
    return at < 0 ? int64_t(MPV_ERROR_GENERIC) : at;
}

int64_t sizeOfStream(void* cookie)
{
    const qint64 size = bufferOf(cookie).size();
    return size < 0 ? int64_t(MPV_ERROR_UNSUPPORTED) : size;
}

void cancelStream(void* cookie)
{
    bufferOf(cookie).cancel();
}

void closeStream(void* cookie)
{
    delete static_cast<OpenStream*>(cookie);
}

} // namespace

bool SongStreams::registerWith(mpv_handle* handle)
{
    return MpvLibrary::api().streamCbAddRo(handle, kProtocol, this, &SongStreams::open) >= 0;
}

QByteArray SongStreams::offer(std::shared_ptr<StreamBuffer> buffer)
{
    QMutexLocker locker(&m_lock);
    const QByteArray address = QByteArray(kProtocol) + "://" + QByteArray::number(++m_last);
    m_offered.insert(address, std::move(buffer));
    return address;
}

void SongStreams::withdraw(const QByteArray& address)
{
    QMutexLocker locker(&m_lock);
    m_offered.remove(address);
}

std::shared_ptr<StreamBuffer> SongStreams::find(const QByteArray& address)
{
    QMutexLocker locker(&m_lock);
    return m_offered.value(address);
}

// On libmpv's demuxer thread: waits for the host's first answer, since
// libmpv asks for the length and whether the stream seeks right away. The
// wait ends as soon as the reader is dropped (another song, quitting).
int SongStreams::open(void* self, char* uri, mpv_stream_cb_info* info)
{
    std::shared_ptr<StreamBuffer> buffer = static_cast<SongStreams*>(self)->find(uri);
    if (!buffer || !buffer->waitOpened())
        return MPV_ERROR_LOADING_FAILED;
    info->cookie = new OpenStream{std::move(buffer)};
    info->read_fn = readStream;
    info->seek_fn = seekStream;
    info->size_fn = sizeOfStream;
    info->close_fn = closeStream;
    info->cancel_fn = cancelStream;
    return 0;
}
