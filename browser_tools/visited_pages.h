#pragma once
// Opens the visited pages window from the View menu, the picture bar's button and the
// search bar's full-text engine, and opens the page clicked in it in a new tab.
#include <QObject>

#include <string>

class GraphTools;
class WebDlg;

class VisitedPages : public QObject {
    Q_OBJECT
public:
    VisitedPages(WebDlg& web, GraphTools& graphs);

    // kCmdShowVisitedPages and button 19 of the picture bar.
    void ShowVisitedPages();
    // The search bar's query, searched at once.
    void SearchVisitedPages(const std::string& query);

private:
    void Run(const std::string& query);
    void WriteTabCaches();

    WebDlg& m_web;
    GraphTools& m_graphs;
};
