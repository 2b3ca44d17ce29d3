/*
 * Catches the X11 close request for a main window while a modal dialog is active, and calls the
 * given callback instead of letting Qt process it. Each native event passes through a filter on
 * the application, which narrows it by event type, then by protocol atoms, then by target window.
 * Whatever fails a test goes on to Qt untouched.
 */
#include "platform/blocked_close_request.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // Waits for the server's answer; the 0 has the atom created if it does not exist yet. The
    // reply is the caller's to free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool IsBlockedMainWindow(xcb_window_t id)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // The modal dialog itself is skipped, so its own close button keeps working. internalWinId
    // does not force a native window into being, as winId would.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != modal && widget->windowType() == Qt::Window && widget->internalWinId() == WId(id))
            return true;
    }
    return false;
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    explicit BlockedCloseFilter(std::function<void()> onRequest) : m_onRequest(std::move(onRequest)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, as a window manager's request is, so
        // it is masked off before comparing.
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (!IsCloseRequest(*client) || !IsBlockedMainWindow(client->window))
            return false;
        m_onRequest();
        return true;
    }

private:
    bool IsCloseRequest(const xcb_client_message_event_t& client)
    {
        // data32 is meaningful only in a message of 32-bit items.
        if (client.format != 32)
            return false;
        // The atoms are looked up once, at the first such message, and kept.
        if (m_protocols == XCB_ATOM_NONE) {
            auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            if (!x11)
                return false;
            m_protocols = InternAtom(x11->connection(), "WM_PROTOCOLS");
            m_deleteWindow = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
        }
        return client.type == m_protocols && client.data.data32[0] == m_deleteWindow;
    }

    std::function<void()> m_onRequest;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
};

}  // namespace

void WatchBlockedCloseRequests(std::function<void()> onRequest)
{
    // Needs the application object to exist already; Qt does not take ownership of the filter.
    qApp->installNativeEventFilter(new BlockedCloseFilter(std::move(onRequest)));
}
