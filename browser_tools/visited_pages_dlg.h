#pragma once
// The visited pages window: the pages of the thumbnail cache newest first beside a
// time line of the last days, narrowed by a full-text search to the pages holding
// every word, best first. A click on a page ends the window with its URL.
#include "browser_tools/visited_search.h"
#include "platform/dialog_builder.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

class QScrollBar;

class VisitedPagesDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kRowStep = 53;
    static constexpr int kRowHeight = 48;
    // The histogram and the time line take this much of the right edge.
    static constexpr int kColumnsWidth = 75;

    // initialQuery is the search bar's query, empty when the window lists all pages.
    // englishUi: the English texts are in force, and the list draws in their font.
    VisitedPagesDlg(const std::string& programDir, const QRect& windowRect, const std::string& initialQuery,
                    QWidget* parent = nullptr, bool englishUi = false);

    // Shows the window, loads the list (and searches) and runs it modally.
    int Run();

    // The page a click chose; empty when the window closed otherwise.
    const std::string& ChosenUrl() const { return m_chosenUrl; }
    // The frame's screen rectangle as the window closed.
    const QRect& WindowRect() const { return m_windowRect; }
    const VisitedPageList& List() const { return m_list; }
    bool IsLoading() const { return m_loading; }
    int FirstVisible() const { return m_first; }
    // The index of the page drawn under the point; -1 for none.
    int HitTest(const QPoint& point) const;
    int ClientRight() const;
    int ListTop() const { return m_listTop; }
    // The day band counted back from today (0): its label ("14Mon"), the place the label
    // stands in, beside the hour ticks, and its font, narrowed so that every day's label fits.
    QString DayLabel(int band) const;
    QRect DayLabelCell(int band) const;
    const QFont& DayLabelFont() const { return m_dayFont; }

protected:
    void OnButton(int id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void OnInitDialog();
    bool LoadPages();
    bool LoadStep(int index, int count);
    void Search();
    void OnFullTextSearch();
    void ShowLoadingControls(bool loading);
    void SetStatus(const std::string& text);
    void SetScrollRange(int last);
    void OnScroll(int position);
    void DrawList(QPainter& painter);
    void DrawRow(QPainter& painter, const VisitedPage& page, int index, int top);
    void DrawTimeline(QPainter& painter);
    std::string InfoText(const VisitedPage& page) const;

    VisitedPageList m_list;
    QFont m_normalFont;
    QFont m_boldFont;
    QFont m_dayFont;
    int m_first = 0;
    int m_hover = -1;
    int m_pressed = -1;
    int m_listTop = 0;
    std::vector<std::string> m_words;
    int m_matchCount = 0;
    bool m_loading = false;
    std::string m_chosenUrl;
    QRect m_windowRect;
    std::string m_initialQuery;
    QScrollBar* m_scrollBar;
};
