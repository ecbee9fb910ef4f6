/*
 * Passes bytes from append() to read() through one bounded array, under one lock. m_head marks
 * what was read already and m_position is the song offset there, so the next byte to fetch belongs
 * at position plus held bytes. Waiting readers are woken by new bytes, the end or a cancel; the
 * fetching side is told through the demand callback.
 */
#include "stream/StreamBuffer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <utility>

StreamBuffer::StreamBuffer(qsizetype capacity) : m_capacity(capacity)
{
    m_bytes.reserve(m_capacity);
}

bool StreamBuffer::waitOpened()
{
    QMutexLocker locker(&m_lock);
    while (!m_opened && !m_closed)
        m_changed.wait(&m_lock);
    return !m_closed;
}

qint64 StreamBuffer::read(char* into, qint64 size)
{
    QMutexLocker locker(&m_lock);
    // An empty window is not enough to return: unless the place is the verified end, the read
    // waits, so 0 cannot be taken for a stalled host.
    while (!m_closed && m_head == m_bytes.size() && m_position != m_endAt)
        m_changed.wait(&m_lock);
    if (m_closed)
        return -1;
    const qint64 count = std::min<qint64>(size, m_bytes.size() - m_head);
    std::memcpy(into, m_bytes.constData() + m_head, size_t(count));
    m_head += count;
    m_position += count;
    m_delivered += count;
    // Asking again waits until a quarter of the window is free, so small reads don't each wake the
    // fetcher: of 1,048,576 bytes, 262,144 must be free.
    if (m_full && m_capacity - heldLocked() >= m_capacity / 4) {
        m_full = false;
        demandLocked();
    }
    return count;
}

qint64 StreamBuffer::seek(qint64 offset)
{
    QMutexLocker locker(&m_lock);
    if (m_closed || offset < 0 || (m_total >= 0 && offset > m_total))
        return -1;
    // The end of the window counts as inside it: a seek there drops the held bytes but leaves the
    // fetch valid.
    if (offset >= m_position && offset <= endLocked()) {
        m_head += offset - m_position;
        m_position = offset;
        return offset;
    }
    if (!m_seekable)
        return -1;
    m_bytes.clear();
    m_head = 0;
    m_position = offset;
    // A seek to the exact length needs no more bytes, so the next read returns 0 at once.
    m_endAt = offset == m_total ? m_total : -1;
    ++m_seeks;
    m_full = false;
    demandLocked();
    return offset;
}

qint64 StreamBuffer::size() const
{
    QMutexLocker locker(&m_lock);
    return m_total;
}

qint64 StreamBuffer::delivered() const
{
    QMutexLocker locker(&m_lock);
    return m_delivered;
}

bool StreamBuffer::receivedAll() const
{
    QMutexLocker locker(&m_lock);
    return m_endAt >= 0 && !m_closed;
}

void StreamBuffer::cancel()
{
    QMutexLocker locker(&m_lock);
    m_closed = true;
    m_changed.wakeAll();
}

void StreamBuffer::setDemand(Demand demand)
{
    QMutexLocker locker(&m_lock);
    m_demand = std::move(demand);
}

qint64 StreamBuffer::wanted() const
{
    QMutexLocker locker(&m_lock);
    return endLocked();
}

quint64 StreamBuffer::seeks() const
{
    QMutexLocker locker(&m_lock);
    return m_seeks;
}

qsizetype StreamBuffer::room() const
{
    QMutexLocker locker(&m_lock);
    return m_capacity - heldLocked();
}

qsizetype StreamBuffer::buffered() const
{
    QMutexLocker locker(&m_lock);
    return heldLocked();
}

bool StreamBuffer::append(qint64 offset, QByteArrayView bytes)
{
    QMutexLocker locker(&m_lock);
    const qsizetype held = heldLocked();
    if (m_closed || offset != endLocked() || bytes.size() > m_capacity - held ||
        (m_total >= 0 && offset + bytes.size() > m_total))
        return false;
    // The window slides: what was read is dropped before the new bytes
    // would outgrow what was reserved.
    if (m_bytes.size() + bytes.size() > m_capacity) {
        // With a capacity of 100, 90 stored and 40 of them read, adding 30 drops those 40 and
        // leaves 80.
        m_bytes.remove(0, m_head);
        m_head = 0;
    }
    m_bytes.append(bytes.data(), bytes.size());
    m_full = held + bytes.size() == m_capacity;
    m_changed.wakeAll();
    return true;
}

void StreamBuffer::open(qint64 total, bool seekable)
{
    QMutexLocker locker(&m_lock);
    m_total = total;
    m_seekable = seekable;
    m_opened = true;
    m_changed.wakeAll();
}

void StreamBuffer::end()
{
    QMutexLocker locker(&m_lock);
    m_endAt = endLocked();
    // Also releases waitOpened() when the end comes without open().
    m_opened = true;
    m_changed.wakeAll();
}

bool StreamBuffer::closed() const
{
    QMutexLocker locker(&m_lock);
    return m_closed;
}

qint64 StreamBuffer::endLocked() const
{
    return m_position + heldLocked();
}

qsizetype StreamBuffer::heldLocked() const
{
    return m_bytes.size() - m_head;
}

void StreamBuffer::demandLocked()
{
    if (m_demand)
        m_demand();
}
