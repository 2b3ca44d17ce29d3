#pragma once
// The list views' model: which records each view mode lists, in which order and
// under which group headers, and where the list starts. The views keep no list of
// their own: they re-sort the library and walk it from the start index, so every
// index here (the start, the selection, the group ordinals) holds only until the
// next sort.
#include "common/program_settings.h"
#include "library/color_histogram.h"
#include "library/picture_db.h"
#include "picture_view/group_label.h"
#include "picture_view/keyword_search.h"
#include "picture_view/list_layout.h"
#include "picture_view/view_camera.h"

#include <functional>
#include <string>
#include <vector>

// What the model needs of the window around it.
class ViewListHost {
public:
    virtual ~ViewListHost() = default;
    // The header text of a record under the current separator kind.
    virtual std::string GroupLabel(const PictureRecord& record) const = 0;
    // The times that share the record's header, where the labels come by time; false
    // when the host knows none and so every record's label must be formatted.
    virtual bool GroupSpan(const PictureRecord&, TimeGroupSpan&) const { return false; }
    // The message place of the status line; an empty text clears it.
    virtual void ShowStatus(const std::string& text) = 0;
};

// The picture window's state that the list operations read and move. The window
// owns every part; the model only holds on to them.
struct ViewState {
    PictureDb& db;
    ProgramSettings& settings;  // PictureDrawMode, ViewDivideMode, PicStartIndex, m_DETAIL_REPORT
    std::vector<int>& selection;
    std::vector<std::string>& queryKeywords;  // upper case
    int& searchMatchCount;
    double& startOffset;
    ViewCamera& camera;
};

// The colour-similar view's score: 100 for an identical histogram, -100 for none.
double SimilarityScore(uint32_t similarityKey);

class ViewList {
public:
    // What a drawing walk does with a record.
    enum class Listing { kListed, kSkipped, kEnd };

    ViewList(const ViewState& state, ViewListHost& host);

    int Mode() const { return m_state.settings.PictureDrawMode; }
    int& StartIndex() { return m_state.settings.PicStartIndex; }
    // Directory, newest, oldest and search views: the lists with group headers.
    bool IsGroupedView() const;

    // The switch between modes; false when nothing changed. The caller lays the
    // panes out afterwards.
    bool SwitchMode(int mode);
    bool SortViewList(int mode);
    bool RefreshListOrder() { return SortViewList(kViewSearch); }
    bool PrepareDirectoryView(bool markStale);
    void BuildGroupOrdinals();
    // The order of the current mode as the drawing and hit tests need it. When it
    // really reorders the library the selection is carried across by the select
    // marks; true tells the caller that the indices of its current and hot items
    // now name other records.
    bool RefreshOrderForDrawing();

    int GroupRowStep(int start, int direction);
    int AlignStartToRow();
    bool ScrollRows(int rows);
    void ScrollOneRow(int delta);
    // The first record at or after index (clamped into the library) that is not a
    // sticky note; 0 when none follows.
    int NextPictureIndex(int index) const;
    // The page commands, kCmdGoToStart to kCmdPreviousPage; false for any other id.
    bool RunPageCommand(int command);

    // Starts the directory view (already the current mode) at the folder.
    bool ShowFolderInDirectoryView(const std::string& path);

    bool IsFilteredOut(const PictureRecord& record);
    void ComputeSimilarityToSelection(const HistogramProgressCallback& progress);

    Listing ListingOf(const PictureRecord& record) const;
    std::string HeaderLabel(const PictureRecord& record) const;
    // One record as the layout walk sees it: whether it is listed, its header
    // text, whether its thumbnail is in memory (loading it when needed) and, in the
    // compact list, its favicon and the width of its title.
    ListEntry LayoutEntry(int index, ListStyle style, bool drawing, const TextWidth& titleWidth);

    std::vector<int> GroupOrdinals;  // per record its position in its group; empty until built
    int Columns = 5;
    int DrawnCount = 0;
    bool bNoKeywords = false;
    bool bSearchStale = false;
    bool bSuppressDrawing = false;
    ColorHistogram SimilarityReference;

private:
    int Count() const { return m_state.db.Count(); }
    bool IsStickyNote(int index) const;
    bool OrdinalsAreCurrent() const;
    void EnsureGroupOrdinals();
    bool MarkRecordThatStays(int oldMode);
    int RecordNearFreeViewLeft() const;
    void ArrangeForMode(int mode);
    void CenterFreeCameraOn(int index);
    bool SortBySeparator(int mode);
    int32_t SortKeyOfSeparator(int mode) const;
    bool SeparatorSorts(int mode) const;
    bool SortSearchView();
    bool OrderMayChange(int mode) const;
    bool SortForDrawing(int mode);
    bool MarkSearchMatches();
    int ListedCount() const;
    void RememberMarkedSearch();
    bool NarrowsMarkedSearch() const;
    void ClampStartToEnd(int limit);
    std::vector<int> SelectionInRange() const;

    ViewState m_state;
    ViewListHost& m_host;
    // The terms the records' search marks were last set for, and the library's content
    // change number then; a library changed since is searched whole.
    struct MarkedSearch {
        std::vector<std::string> terms;
        uint64_t changes = 0;
        bool valid = false;
    } m_markedSearch;
    // What the ordinals were counted for: a separator that changes without a re-sort
    // (month to year, both by time) must not leave the rows of the old groups.
    int m_ordinalsMode = -1;
    int m_ordinalsSeparator = -1;
};
