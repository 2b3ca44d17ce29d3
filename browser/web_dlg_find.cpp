// The search bar's page search and highlight toggle on the current tab.
#include "browser/html_view.h"
#include "browser/page_find.h"
#include "browser/web_dlg.h"
#include "platform/prompter.h"

#include <QPointer>
#include <QTimer>

bool WebDlg::callback_pagesearch()
{
    ReadSearchBar();
    HtmlView* view = CurrentView();
    if (!view) {
        Prompter().MessageBox("callback_pagesearch error", PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    const std::string word = FirstQueryWord(m_settings.Query);
    if (word.empty())
        return true;
    // The engine answers from inside its own call: the message waits for the event loop.
    // The answer may come after the window has gone.
    FindInPage(view->page(), word, [self = QPointer<WebDlg>(this), word] {
        if (!self)
            return;
        QTimer::singleShot(0, self, [word] {
            Prompter().MessageBox(NotFoundMessage(word), PromptButtons::kOk, PromptIcon::kNone);
        });
    });
    return true;
}

// Empty words mark nothing but keep their places, so each word keeps its id and colour.
bool WebDlg::callback_highlight()
{
    ReadSearchBar();
    HtmlView* view = CurrentView();
    if (!view)
        return false;
    if (bHighlight) {
        const std::vector<std::string> words = QueryWords(m_settings.Query);
        for (int i = 0; i < int(words.size()); ++i) {
            if (!words[size_t(i)].empty())
                HighlightInPage(view->page(), words[size_t(i)], HighlightStyle(i), HighlightId(i));
        }
        view->SetHighlightCount(int(words.size()));
    } else {
        for (int i = 0; i < view->HighlightCount(); ++i)
            RemoveHighlight(view->page(), HighlightId(i));
        view->SetHighlightCount(0);
    }
    return true;
}
