// The picture window's keyword search, its grouping and its keyword pane: the search
// terms that the search view filters by, the tags that the pane's presses mark, and
// the sort and search bar that starts both searches and groupings.
#include "app/lorix_app.h"
#include "app/main_frame.h"
#include "app/sjis_text.h"
#include "app/ui_strings.h"
#include "picture_view/keyword_search.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/pointer_rules.h"
#include "picture_view/separator_table.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "platform/wait_cursor.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

constexpr int kUiFullWidthBlank = 62054;

// The views that are sorted and divided by the grouping code.
bool IsGroupedList(int mode)
{
    return mode == kViewNewest || mode == kViewOldest || mode == kViewSearch;
}

}  // namespace

void PictureWnd::CreateSortSearchBar()
{
    QWidget* frame = theApp.MainWindow();
    SortSearchBarReports reports;
    reports.search = [this](const std::string& text) { SearchByKeywordText(text); };
    reports.group = [this](int code) { SetSeparatorKind(code); };
    reports.zoom = [this](int position) { SetZoomFromSlider(position); };
    m_searchBar = new SortSearchBarDlg(frame ? frame : static_cast<QWidget*>(this),
                                       m_settings.m_CHECK_QUERY_INCREMENTAL != 0, std::move(reports));
    // Hidden until the frame shows its bars: a child made before its parent is shown
    // would appear with it wherever it stands.
    m_searchBar->hide();
    m_searchBar->SelectSortCode(m_settings.ViewDivideMode);
    EnableSearchBarSort(ViewMode());
}

void PictureWnd::DestroySortSearchBar()
{
    delete m_searchBar.data();
}

QWidget* PictureWnd::SearchBar() const
{
    return m_searchBar.data();
}

SortSearchBarDlg* PictureWnd::SortSearchBar() const
{
    return m_searchBar.data();
}

void PictureWnd::EnableSearchBarSort(int mode)
{
    if (m_searchBar)
        m_searchBar->EnableSortCombo(IsGroupedList(mode));
}

// The anchor is the first selected item, else the first one listed: after the
// re-sort the list starts at it and it alone is selected, so the user keeps sight of
// where he was.
void PictureWnd::SetSeparatorKind(int code)
{
    WaitCursor wait;
    m_settings.ViewDivideMode = code;
    if (m_searchBar)
        m_searchBar->SelectSortCode(code);
    if (!IsGroupedList(ViewMode()))
        return;
    Db.ClearSelectMarks();
    int anchor = -1;
    if (!Selection.empty())
        anchor = Selection.front();
    else if (Db.Count() > 0)
        anchor = std::clamp(m_settings.PicStartIndex, 0, Db.Count() - 1);
    if (anchor >= 0 && anchor < Db.Count())
        Db.SetSelectMark(anchor);
    m_view.GroupOrdinals.clear();
    m_view.bSearchStale = true;
    Db.SetDirty();
    m_view.SortViewList(ViewMode());
    if (anchor >= 0) {
        m_settings.PicStartIndex = Db.FindFirstSelectMark();
        PicStartOffset = 0.0;
        Selection.assign(1, m_settings.PicStartIndex);
    }
    UpdateScrollBar();
    update();
}

void PictureWnd::EnterSearchView()
{
    bPreciseSearch = false;
    UpdateBarStates();
    SetViewMode(kViewSearch);
    UpdateBarStates();
    setFocus();
}

void PictureWnd::SearchByKeywordText(const std::string& text)
{
    WaitCursor wait;
    if (ViewMode() != kViewSearch) {
        EnterSearchView();
        if (m_searchBar && m_searchBar->KeywordBox()) {
            QComboBox* box = m_searchBar->KeywordBox();
            box->setFocus();
            box->lineEdit()->deselect();
        }
    }
    Selection.clear();
    ::MarkSelectionKeywords(KeywordTags, Db, Selection);
    m_view.bNoKeywords = text == kNoKeywordsTerm;
    QueryKeywords = SplitSearchTerms(text, UiString(kUiFullWidthBlank));
    KeywordTags.SetAllMarks(false);
    for (const std::string& term : QueryKeywords)
        KeywordTags.SetMarkByName(term, true);
    m_settings.PicStartIndex = 0;
    PicStartOffset = 0.0;
    SearchMatchCount = 0;
    m_view.bSearchStale = true;
    Db.SetDirty();
    repaint();
    UpdateScrollBar();
}

void PictureWnd::LeaveSearchView()
{
    if (ViewMode() != kViewSearch && ViewMode() != kViewColorSimilar)
        return;
    bPreciseSearch = false;
    UpdateBarStates();
    SetViewMode(kViewFolder);
    UpdateBarStates();
    setFocus();
}

void PictureWnd::SelectByKeywordFilter()
{
    Selection.clear();
    for (int i = 0; i < Db.Count(); ++i)
        if (PassesSearchFilter(Db.Record(i), QueryKeywords, m_view.bNoKeywords))
            Selection.push_back(i);
}

void PictureWnd::SelectPicturesByMarkedKeywords(bool gather)
{
    Selection.clear();
    for (const KeywordNode& tag : KeywordTags.Nodes) {
        if (!tag.marked)
            continue;
        for (int index : DrawnItems) {
            if (index < 0 || index >= Db.Count())
                continue;
            const std::vector<std::string>& keywords = Db.Record(index).keywords;
            if (std::find(keywords.begin(), keywords.end(), tag.name) != keywords.end() &&
                std::find(Selection.begin(), Selection.end(), index) == Selection.end())
                Selection.push_back(index);
        }
    }
    if (gather) {
        GatherMarkedKeywords();
        repaint();
        m_view.bSearchStale = true;
        m_settings.PicStartIndex = 0;
        PicStartOffset = 0.0;
    }
    update();
}

void PictureWnd::GatherMarkedKeywords()
{
    QueryKeywords.clear();
    std::string shown;
    for (const KeywordNode& tag : KeywordTags.Nodes) {
        if (!tag.marked)
            continue;
        QueryKeywords.emplace_back(TrimAsciiSpace(SjisToUpper(tag.name)));
        shown += QueryKeywords.back() + " ";
    }
    if (m_searchBar)
        m_searchBar->SetSearchText(shown);
}

void PictureWnd::MarkSelectionKeywords()
{
    ::MarkSelectionKeywords(KeywordTags, Db, Selection);
}

// The pane's own coordinates scroll with it; the press is where the next new tag goes.
void PictureWnd::OnKeywordPaneMouseDown(Qt::KeyboardModifiers keys, const QPoint& point)
{
    LastPoint = point;
    const int paneX = int(point.x() + FreeCamera.keywordPaneX);
    const int paneY = int(point.y() + FreeCamera.keywordPaneY);
    KeywordBand = BandCorners{paneX, paneY, paneX, paneY};
    NextKeywordY = paneY;
    if (!(keys & Qt::ControlModifier))
        KeywordTags.SetAllMarks(false);
    MouseMode = kMouseKeywordBand;
    SelectPicturesByMarkedKeywords(false);
    update();
}
