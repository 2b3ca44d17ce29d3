#pragma once
// What a window manager does to the program's windows on an X display, for the tests
// that close the real frame as a user does: with its close button.
#include <QElapsedTimer>
#include <QProcess>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The largest shown top-level window of the process: its frame, not a dialog over it.
inline xcb_window_t FrameWindowOf(xcb_connection_t* connection, qint64 pid)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return XCB_WINDOW_NONE;
    xcb_window_t best = XCB_WINDOW_NONE;
    int bestArea = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const XcbReply<xcb_get_property_reply_t> owner(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
            *static_cast<uint32_t*>(xcb_get_property_value(owner.get())) != uint32_t(pid))
            continue;
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr));
        const XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[i]), nullptr));
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const int area = geometry->width * geometry->height;
        if (area > bestArea) {
            bestArea = area;
            best = children[i];
        }
    }
    return best;
}

// What the window manager sends when the user clicks a window's close button. Returns
// once the X server has delivered it: a server drops the requests it has not yet
// carried out of a client that disconnects, so a helper that sent and left at once
// lost the request now and then on a busy machine.
inline bool SendCloseRequest(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const XcbReply<xcb_generic_error_t> error(xcb_request_check(
        connection,
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event))));
    return !error;
}

// Clicks the close button of the run's frame once the frame shows, as the window
// manager reports the click.
inline ::testing::AssertionResult ClickCloseButton(QProcess& run, int timeoutMs = 120000)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_window_t frame = XCB_WINDOW_NONE;
    QElapsedTimer clock;
    clock.start();
    while (!xcb_connection_has_error(connection) && run.state() == QProcess::Running && clock.elapsed() < timeoutMs &&
           (frame = FrameWindowOf(connection, run.processId())) == XCB_WINDOW_NONE)
        run.waitForFinished(20);
    const bool sent = frame != XCB_WINDOW_NONE && SendCloseRequest(connection, frame);
    xcb_disconnect(connection);
    if (frame == XCB_WINDOW_NONE)
        return ::testing::AssertionFailure() << "no frame of the program on the X display";
    if (!sent)
        return ::testing::AssertionFailure() << "the X server refused the close request";
    return ::testing::AssertionSuccess();
}
