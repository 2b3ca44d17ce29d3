// The picture window's keyword search, its grouping and its keyword pane: the search
// terms that the search view filters by, the tags that the pane's presses mark, and
// the sort and search bar that starts both searches and groupings.
#include "common/sjis_text.h"
#include "common/ui_strings.h"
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
    SortSearchBarReports reports;
    reports.search = [this](const std::string& text) { SearchByKeywordText(text); };
    reports.edited = [this](const std::string& text) { SearchEditedText(text); };
    reports.group = [this](int code) { SetSeparatorKind(code); };
    reports.zoom = [this](int position) { SetZoomFromSlider(position); };
    m_searchBar = new SortSearchBarDlg(BandParent(),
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
    m_db.ClearSelectMarks();
    int anchor = -1;
    if (!m_selection.empty())
        anchor = m_selection.front();
    else if (m_db.Count() > 0)
        anchor = std::clamp(m_settings.PicStartIndex, 0, m_db.Count() - 1);
    if (anchor >= 0 && anchor < m_db.Count())
        m_db.SetSelectMark(anchor);
    m_view.GroupOrdinals.clear();
    m_view.bSearchStale = true;
    m_db.SetDirty();
    m_view.SortViewList(ViewMode());
    if (anchor >= 0) {
        m_settings.PicStartIndex = m_db.FindFirstSelectMark();
        m_picStartOffset = 0.0;
        m_selection.assign(1, m_settings.PicStartIndex);
    }
    UpdateScrollBar();
    update();
}

void PictureWnd::EnterSearchView()
{
    m_preciseSearch = false;
    UpdateBarStates();
    SetViewMode(kViewSearch);
    UpdateBarStates();
    setFocus();
}

// The terms are set before the switch to the search view, whose sort then searches
// for them; the switch draws nothing, so the list is searched and drawn once, from
// its top.
void PictureWnd::SearchByKeywordText(const std::string& text)
{
    WaitCursor wait;
    m_view.bNoKeywords = text == kNoKeywordsTerm;
    m_queryKeywords = SplitSearchTerms(text, UiString(kUiFullWidthBlank));
    m_searchMatchCount = 0;
    m_view.bSearchStale = true;
    m_db.SetDirty();
    if (ViewMode() != kViewSearch) {
        m_view.bSuppressDrawing = true;
        EnterSearchView();
        m_view.bSuppressDrawing = false;
        if (m_searchBar && m_searchBar->KeywordBox()) {
            QComboBox* box = m_searchBar->KeywordBox();
            box->setFocus();
            box->lineEdit()->deselect();
        }
    }
    m_selection.clear();
    ::MarkSelectionKeywords(m_keywordTags, m_db, m_selection);
    m_keywordTags.SetAllMarks(false);
    for (const std::string& term : m_queryKeywords)
        m_keywordTags.SetMarkByName(term, true);
    m_settings.PicStartIndex = 0;
    m_picStartOffset = 0.0;
    // The search runs here, as the scroll bar takes its range from the new list; the
    // list is then painted with the box's new text in one go, not twice over. The
    // scroll bar beside the list repaints itself when its range or place changed,
    // and is left out of the window's repaint.
    UpdateScrollBar();
    update(0, 0, m_freeCamera.clientWidth, height());
}

void PictureWnd::SearchEditedText(const std::string& text)
{
    if (ViewMode() == kViewSearch && (text == kNoKeywordsTerm) == m_view.bNoKeywords &&
        SplitSearchTerms(text, UiString(kUiFullWidthBlank)) == m_queryKeywords)
        return;
    SearchByKeywordText(text);
}

void PictureWnd::LeaveSearchView()
{
    if (ViewMode() != kViewSearch && ViewMode() != kViewColorSimilar)
        return;
    m_preciseSearch = false;
    UpdateBarStates();
    SetViewMode(kViewFolder);
    UpdateBarStates();
    setFocus();
}

void PictureWnd::SelectByKeywordFilter()
{
    m_selection.clear();
    for (int i = 0; i < m_db.Count(); ++i)
        if (PassesSearchFilter(m_db.Record(i), m_queryKeywords, m_view.bNoKeywords))
            m_selection.push_back(i);
}

void PictureWnd::SelectPicturesByMarkedKeywords(bool gather)
{
    m_selection.clear();
    for (const KeywordNode& tag : m_keywordTags.Nodes) {
        if (!tag.marked)
            continue;
        for (int index : m_drawnItems) {
            if (index < 0 || index >= m_db.Count())
                continue;
            if (m_db.Record(index).keywords.Contains(tag.name) &&
                std::find(m_selection.begin(), m_selection.end(), index) == m_selection.end())
                m_selection.push_back(index);
        }
    }
    if (gather) {
        GatherMarkedKeywords();
        repaint();
        m_view.bSearchStale = true;
        m_settings.PicStartIndex = 0;
        m_picStartOffset = 0.0;
    }
    update();
}

void PictureWnd::GatherMarkedKeywords()
{
    m_queryKeywords.clear();
    std::string shown;
    for (const KeywordNode& tag : m_keywordTags.Nodes) {
        if (!tag.marked)
            continue;
        m_queryKeywords.emplace_back(TrimAsciiSpace(SjisToUpper(tag.name)));
        shown += m_queryKeywords.back() + " ";
    }
    if (m_searchBar)
        m_searchBar->SetSearchText(shown);
}

void PictureWnd::MarkSelectionKeywords()
{
    ::MarkSelectionKeywords(m_keywordTags, m_db, m_selection);
}

// The pane's own coordinates scroll with it; the press is where the next new tag goes.
void PictureWnd::OnKeywordPaneMouseDown(Qt::KeyboardModifiers keys, const QPoint& point)
{
    m_lastPoint = point;
    const int paneX = int(point.x() + m_freeCamera.keywordPaneX);
    const int paneY = int(point.y() + m_freeCamera.keywordPaneY);
    m_keywordBand = BandCorners{paneX, paneY, paneX, paneY};
    m_nextKeywordY = paneY;
    if (!(keys & Qt::ControlModifier))
        m_keywordTags.SetAllMarks(false);
    m_mouseMode = kMouseKeywordBand;
    SelectPicturesByMarkedKeywords(false);
    update();
}
