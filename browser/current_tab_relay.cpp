/*
 * Passes one view's signals on as its own, without the leading int they carry. Follow drops the
 * stored connections of the previous view before making those of the next, so two views never
 * report through the relay at once.
 */
#include "browser/current_tab_relay.h"

#include "browser/html_view.h"

void CurrentTabRelay::Follow(HtmlView* view)
{
    if (view == m_view)
        return;
    for (const QMetaObject::Connection& link : m_links)
        disconnect(link);
    m_links.clear();
    m_view = view;
    if (view)
        Connect(*view);
    // Emitted last, so a receiver that calls View() already gets the new view, with its signals
    // connected.
    emit Switched(view);
}

void CurrentTabRelay::Connect(HtmlView& view)
{
    m_links = {
        connect(&view, &HtmlView::TitleChanged, this, [this](int, const std::string& title) { emit TitleChanged(title); }),
        connect(&view, &HtmlView::UrlChanged, this, [this](int, const std::string& url) { emit UrlChanged(url); }),
        connect(&view, &HtmlView::ProgressChanged, this, [this](int, int percent) { emit ProgressChanged(percent); }),
        connect(&view, &HtmlView::IconChanged, this, [this](int, const QImage& icon) { emit IconChanged(icon); }),
        connect(&view, &HtmlView::DocumentComplete, this,
                [this](int, const std::string& url) { emit DocumentComplete(url); }),
        connect(&view, &HtmlView::HistoryChanged, this,
                [this](int, bool back, bool forward) { emit HistoryChanged(back, forward); }),
        connect(&view, &HtmlView::StatusTextChanged, this,
                [this](int, const std::string& text) { emit StatusTextChanged(text); }),
    };
}

// Null also once the followed view has been destroyed, since QPointer clears itself.
HtmlView* CurrentTabRelay::View() const
{
    return m_view.data();
}
