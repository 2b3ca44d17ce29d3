#pragma once
// The web window's small tools: the new-tab settings, the deletion of the visit
// history (on request and at exit when so set), and the favicon viewer.
#include "platform/dialog_builder.h"

#include <QObject>

#include <array>
#include <string>

class WebDlg;
struct WebDlgSettings;

// Moves the page and text caches under the program folder to the desktop's trash,
// where the user can still get them back. The favicon cache and the graph files stay.
void DeleteHistoryCaches(const std::string& programDir);

// The eight new-tab flags in the order of the dialog's checks: address bar, favourites,
// search bar and quick-link chips, each "activate" before "new tab".
class TabSettingsDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit TabSettingsDlg(QWidget* parent = nullptr);

    std::array<int, 8> flags{};

    int RunModal();

    static std::array<int, 8> FlagsOf(const WebDlgSettings& settings);
    static void StoreFlags(const std::array<int, 8>& flags, WebDlgSettings& settings);
};

class FaviconViewerDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit FaviconViewerDlg(QWidget* parent = nullptr);
};

class HistoryTools : public QObject {
    Q_OBJECT
public:
    explicit HistoryTools(WebDlg& web);

    void OnTabSettings();
    void OnDeleteHistory();
    void OnFaviconViewer();

private:
    void OnWindowClosing();

    WebDlg& m_web;
};
