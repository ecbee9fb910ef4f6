/*
 * Sends two client messages to the root window over the application's own xcb connection: a
 * request to activate the window, then the text that ends the launch, cut into fixed-size pieces.
 * One event structure is refilled for both, so the window id set for the first also marks the
 * pieces of the second. No answer from the window manager is awaited.
 */
#include "mpris/X11Launch.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qsizetype kPiece = 20; // bytes of text in one client message

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    // Waits for the server's answer. The reply is malloc'd and owned here, hence the free(), which
    // also accepts the null of a failed request.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t root, uint32_t mask,
                const xcb_client_message_event_t& event)
{
    xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char*>(&event));
}

} // namespace

quint32 X11Launch::launchTime(const QString& startupId)
{
    const qsizetype at = startupId.lastIndexOf(QLatin1String("_TIME"));
    bool ok = false;
    // An id ending in _TIME48213 gives 48213. A tail that is no number, or too big for 32 bits,
    // leaves ok false and gives XCB_CURRENT_TIME, as a missing marker does.
    const quint32 time = at < 0 ? 0 : startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : XCB_CURRENT_TIME;
}

QByteArray X11Launch::removeMessage(const QString& startupId)
{
    QByteArray message("remove: ID=\"");
    for (const char byte : startupId.toUtf8()) {
        if (byte == '"' || byte == '\\')
            message += '\\';
        message += byte;
    }
    return message + '"';
}

void X11Launch::activate(QWindow* window, const QString& startupId)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || window == nullptr || startupId.isEmpty())
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1; // asked for by an application
    event.data.data32[1] = launchTime(startupId);
    sendToRoot(connection, root,
               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, event);

    // The text goes in pieces, its closing NUL included: the first piece
    // under one type, the rest under another.
    const QByteArray text = removeMessage(startupId);
    const qsizetype length = text.size() + 1;
    event.format = 8;
    event.type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype sent = 0; sent < length; sent += kPiece) {
        // data8 shares its bytes with data32, so this wipes the activation values and pads the
        // last piece with NULs. A text of 40 bytes has length 41: the third piece starts at 40,
        // copies nothing and carries the closing NUL alone.
        std::memset(event.data.data8, 0, kPiece);
        std::memcpy(event.data.data8, text.constData() + sent,
                    size_t(std::min(kPiece, text.size() - sent)));
        sendToRoot(connection, root, XCB_EVENT_MASK_PROPERTY_CHANGE, event);
        event.type = more;
    }
    // xcb queues requests; without this they could sit in its buffer.
    xcb_flush(connection);
}
