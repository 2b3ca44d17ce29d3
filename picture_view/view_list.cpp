#include "picture_view/view_list.h"

#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "picture_view/group_label.h"
#include "picture_view/item_texts.h"
#include "resources/command_ids.h"

#include <algorithm>
#include <ctime>
#include <string_view>

namespace {

constexpr int kUiSearching = 62279;
constexpr int kUiBuildingSubIndex = 62073;

// The folder part that groups the directory view, where the library last split the
// path (finding the last backslash again would walk every path): a file directly in
// the library folder has none and falls under "ROOT".
std::string_view FolderKey(const PictureRecord& record)
{
    const std::string_view folder = record.FolderPart();
    return folder.empty() ? std::string_view("ROOT") : folder.substr(0, folder.size() - 1);
}

// The header of a list grouped by folder: the last folder name, as GetFolderLabel
// finds it in the path, taken from where the library split the path. A key typed
// into the search bar groups every record again, so the label is not copied out.
std::string_view FolderLabelOf(const PictureRecord& record)
{
    const std::string_view folder = record.FolderPart();
    if (folder.empty())
        return "ROOT";
    const std::string_view name = folder.substr(0, folder.size() - 1);
    return name.substr(size_t(FindLastBackslash(name) + 1));
}

// Each record's place in its group, where a group is a run of records with equal
// keys, for the first `count` records. The paths lie apart from the records: fetched
// a few records ahead, their cache misses overlap.
template <typename KeyOf>
void CountGroupOrdinals(const PictureDb& db, std::vector<int>& ordinals, KeyOf keyOf, int count)
{
    constexpr int kAhead = 8;
    std::string_view previous;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(db.Record(i + kAhead).path.data());
        const std::string_view key = keyOf(db.Record(i));
        ordinals[size_t(i)] = (i == 0 || key != previous) ? 0 : ordinals[size_t(i - 1)] + 1;
        previous = key;
    }
}

// The folder with its trailing "\", as the folder pane names it.
std::string_view FolderWithSlash(std::string_view path)
{
    const int slash = FindLastBackslash(path);
    return path.substr(0, size_t(slash + 1));
}

}  // namespace

double SimilarityScore(uint32_t similarityKey)
{
    return (double(kNoHistogramKey) - double(similarityKey)) * 200.0 / double(kNoHistogramKey) - 100.0;
}

ViewList::ViewList(const ViewState& state, ViewListHost& host) : m_state(state), m_host(host)
{
}

bool ViewList::IsGroupedView() const
{
    const int mode = Mode();
    return mode == kViewFolder || mode == kViewNewest || mode == kViewOldest || mode == kViewSearch;
}

bool ViewList::IsStickyNote(int index) const
{
    return m_state.db.Record(index).entry.kind == kKindFusen;
}

// --- Switching modes ---------------------------------------------------------------

bool ViewList::SwitchMode(int mode)
{
    if (mode == Mode() && mode != kViewColorSimilar)
        return false;
    const int oldMode = Mode();
    m_state.settings.PictureDrawMode = mode;
    if (Count() == 0) {
        m_state.camera.centerX = double(std::time(nullptr)) / 86400.0;
        m_state.camera.centerY = 0.0;
        m_state.camera.zoom = 1.0;
        StartIndex() = 0;
        m_state.startOffset = 0.0;
        return true;
    }
    const bool keepsSelection = MarkRecordThatStays(oldMode);
    ArrangeForMode(mode);
    if (keepsSelection)
        m_state.db.GetSelectMarks(m_state.selection);
    return true;
}

// With a selection every selected record is carried across the new order; without
// one, the record at the top of the old list (or, leaving the free view, the one
// near the left of its time window).
bool ViewList::MarkRecordThatStays(int oldMode)
{
    const std::vector<int> selected = SelectionInRange();
    if (!selected.empty()) {
        m_state.db.Setselectmarkvector(selected);
        return true;
    }
    m_state.db.ClearSelectMarks();
    m_state.db.SetSelectMark(oldMode != kViewFree ? StartIndex() : RecordNearFreeViewLeft());
    return false;
}

// The first record at or after the time 100 pixels left of the centre. The lower
// bound answers -1 both when every record is later and when none is, so either way
// the list starts at its first record.
int ViewList::RecordNearFreeViewLeft() const
{
    const ViewCamera& camera = m_state.camera;
    const int k = m_state.db.LowerBoundByDate(camera.centerX - camera.PixelsToWorldWidth(100)) + 1;
    return std::clamp(k, 0, Count() - 1);
}

// The directory view starts at the first marked record of its new order, as the
// other views do: a binary search by path would not find it in an order by folder
// and title.
void ViewList::ArrangeForMode(int mode)
{
    PictureDb& db = m_state.db;
    switch (mode) {
    case kViewFree:
        db.SortByDateIfNeeded();
        m_state.selection.assign(1, db.FindFirstSelectMark());
        CenterFreeCameraOn(m_state.selection.front());
        return;
    case kViewFolder:
        GroupOrdinals.clear();
        db.SortByFolderTitle(true);
        BuildGroupOrdinals();
        m_state.startOffset = 0.0;
        break;
    case kViewNewest:
    case kViewOldest:
        m_state.startOffset = 0.0;
        db.SetDirty();
        GroupOrdinals.clear();
        SortViewList(mode);
        break;
    case kViewSearch:
        m_state.startOffset = 0.0;
        StartIndex() = 0;
        bSearchStale = true;
        SortViewList(mode);
        break;
    case kViewColorSimilar:
        m_state.startOffset = 0.0;
        StartIndex() = 0;
        db.SortBySimilarity();
        break;
    default: return;
    }
    StartIndex() = db.FindFirstSelectMark();
    m_state.selection.assign(1, StartIndex());
}

void ViewList::CenterFreeCameraOn(int index)
{
    const DbIndexEntry& entry = m_state.db.Record(index).entry;
    m_state.camera.centerX = entry.time / 86400.0 + entry.dayOffset;
    m_state.camera.centerY = entry.y;
}

// --- Ordering and grouping -----------------------------------------------------------

bool ViewList::SortBySeparator(int mode)
{
    PictureDb& db = m_state.db;
    const bool dir = mode == kViewNewest || mode == kViewSearch;
    const int code = m_state.settings.ViewDivideMode;
    if (IsTimeSeparator(code))
        return dir ? db.SortByNewestIfNeeded() : db.SortByTimeIfNeeded();
    switch (code) {
    case kSeparatorRating: return db.SortByStars(dir);
    case kSeparatorFileSize: return db.SortByFileSize(dir);
    case kSeparatorPixelSize: return db.SortByPixels(dir);
    case kSeparatorFormat: return db.SortByExtension(dir);
    case kSeparatorOpenCount: return db.SortByOpenCount(dir);
    case kSeparatorAspect: return db.SortByAspect(dir);
    case kSeparatorFolder: return db.SortByFolderTitle(dir);
    case kSeparatorUrl: return db.SortByUrl(dir);
    default: return false;
    }
}

// The key SortBySeparator leaves the library in; kSortNone for a separator that
// sorts nothing.
int32_t ViewList::SortKeyOfSeparator(int mode) const
{
    const bool dir = mode == kViewNewest || mode == kViewSearch;
    const int code = m_state.settings.ViewDivideMode;
    if (IsTimeSeparator(code))
        return dir ? kSortNewest : kSortTime;
    switch (code) {
    case kSeparatorRating: return kSortStars;
    case kSeparatorFileSize: return kSortFileSize;
    case kSeparatorPixelSize: return kSortPixels;
    case kSeparatorFormat: return kSortExtension;
    case kSeparatorOpenCount: return kSortOpenCount;
    case kSeparatorAspect: return kSortAspect;
    case kSeparatorFolder: return dir ? kSortFolderTitleAscending : kSortFolderTitleDescending;
    case kSeparatorUrl: return dir ? kSortUrlAscending : kSortUrlDescending;
    default: return kSortNone;
    }
}

bool ViewList::SeparatorSorts(int mode) const
{
    const int32_t key = SortKeyOfSeparator(mode);
    return key != kSortNone && (m_state.db.IsOrderStale() || m_state.db.CurrentSortKey() != key);
}

bool ViewList::SortViewList(int mode)
{
    const bool result = mode == kViewSearch ? SortSearchView() : SortBySeparator(mode);
    if (!result && OrdinalsAreCurrent())
        return false;
    BuildGroupOrdinals();
    return result;
}

// The matches are marked where the records stand, so that the separator's sort can
// put them in front in the same pass: a key typed into the search bar then moves
// each record once.
bool ViewList::SortSearchView()
{
    PictureDb& db = m_state.db;
    if (!SeparatorSorts(kViewSearch) && !bSearchStale)
        return false;
    bSearchStale = false;
    if (!MarkSearchMatches()) {
        const bool sorted = SortBySeparator(kViewSearch);
        RememberMarkedSearch();
        return sorted;
    }
    db.SetMatchesFirst(true);
    const bool sorted = SortBySeparator(kViewSearch);
    db.SetMatchesFirst(false);
    if (!sorted)
        db.SortMatchesFirst();
    RememberMarkedSearch();
    return true;
}

// The "__NOKEYWORDS__" search marks by another rule, so it is never narrowed.
void ViewList::RememberMarkedSearch()
{
    m_markedSearch = MarkedSearch{m_state.queryKeywords, m_state.db.ContentChangeCount(), !bNoKeywords};
}

bool ViewList::NarrowsMarkedSearch() const
{
    return m_markedSearch.valid && !bNoKeywords && m_markedSearch.changes == m_state.db.ContentChangeCount() &&
           NarrowsSearch(m_markedSearch.terms, m_state.queryKeywords);
}

// True when there are terms and so the matches must go to the front.
bool ViewList::MarkSearchMatches()
{
    PictureDb& db = m_state.db;
    if (m_state.queryKeywords.empty()) {
        for (int i = 0; i < Count(); ++i)
            db.SetSearchMatch(i, true);
        m_state.searchMatchCount = Count();
        return false;
    }
    m_host.ShowStatus(UiString(kUiSearching));
    // A key typed on can only drop matches, so only the records still marked are read.
    m_state.searchMatchCount = ::MarkSearchMatches(db, m_state.queryKeywords, bNoKeywords, NarrowsMarkedSearch());
    m_host.ShowStatus(std::string());
    return true;
}

bool ViewList::PrepareDirectoryView(bool markStale)
{
    if (markStale)
        m_state.db.SetDirty();
    const bool sorted = m_state.db.SortByFolderTitle(true);
    if (sorted || !OrdinalsAreCurrent())
        BuildGroupOrdinals();
    return sorted;
}

void ViewList::BuildGroupOrdinals()
{
    const PictureDb& db = m_state.db;
    GroupOrdinals.resize(size_t(Count()), 0);
    m_ordinalsMode = Mode();
    m_ordinalsSeparator = m_state.settings.ViewDivideMode;
    if (Mode() == kViewFolder) {
        CountGroupOrdinals(db, GroupOrdinals, FolderKey, Count());
        return;
    }
    if (Mode() != kViewNewest && Mode() != kViewOldest && Mode() != kViewSearch)
        return;
    const int listed = ListedCount();
    for (int i = listed; i < Count(); ++i)
        GroupOrdinals[size_t(i)] = i - listed;
    if (m_state.settings.ViewDivideMode == kSeparatorFolder) {
        CountGroupOrdinals(db, GroupOrdinals, FolderLabelOf, listed);
        return;
    }
    m_host.ShowStatus(UiString(kUiBuildingSubIndex));
    // A record inside the span of the last formatted label has that label, so a
    // library in time order formats one label per group rather than one per record.
    std::string previous;
    TimeGroupSpan span;
    for (int i = 0; i < listed; ++i) {
        const PictureRecord& record = db.Record(i);
        bool sameGroup = span.Holds(record.entry.time);
        if (!sameGroup) {
            std::string key = m_host.GroupLabel(record);
            sameGroup = i != 0 && key == previous;
            previous = std::move(key);
            if (!m_host.GroupSpan(record, span))
                span = TimeGroupSpan{};
        }
        GroupOrdinals[size_t(i)] = sameGroup ? GroupOrdinals[size_t(i - 1)] + 1 : 0;
    }
    m_host.ShowStatus(std::string());
}

// The search view lists its matches only, which lie in front, and the rest of the
// library is never drawn: only the matches are grouped, and the rest counts as one
// group, so that a scroll past the matches still steps by whole rows. The count
// from the last search is checked at its end, as records may have come or gone.
int ViewList::ListedCount() const
{
    if (Mode() != kViewSearch)
        return Count();
    int listed = std::clamp(m_state.searchMatchCount, 0, Count());
    while (listed < Count() && m_state.db.Record(listed).searchMatch)
        ++listed;
    return listed;
}

// Ordinals built before records were added or removed would be read past their
// end; those of another length, view or separator are built again.
bool ViewList::OrdinalsAreCurrent() const
{
    return !GroupOrdinals.empty() && GroupOrdinals.size() == size_t(Count()) && m_ordinalsMode == Mode() &&
           (Mode() == kViewFolder || m_ordinalsSeparator == m_state.settings.ViewDivideMode);
}

void ViewList::EnsureGroupOrdinals()
{
    if (!OrdinalsAreCurrent())
        BuildGroupOrdinals();
}

bool ViewList::OrderMayChange(int mode) const
{
    const PictureDb& db = m_state.db;
    int32_t key = db.CurrentSortKey();
    switch (mode) {
    case kViewFolder: key = kSortFolderTitleAscending; break;
    case kViewNewest:
    case kViewOldest:
    case kViewSearch:
        if (const int32_t separatorKey = SortKeyOfSeparator(mode); separatorKey != kSortNone)
            key = separatorKey;
        break;
    case kViewColorSimilar: key = kSortSimilarity; break;
    default: return false;
    }
    return db.IsOrderStale() || db.CurrentSortKey() != key || (mode == kViewSearch && bSearchStale);
}

bool ViewList::SortForDrawing(int mode)
{
    switch (mode) {
    case kViewFolder: return PrepareDirectoryView(false);
    case kViewNewest:
    case kViewOldest: return SortViewList(mode);
    case kViewSearch: return RefreshListOrder();
    case kViewColorSimilar: return m_state.db.SortBySimilarity();
    default: return false;
    }
}

// Marking costs a pass over the library, so it is done only when the sort will
// really run; the library's own skip rule decides that from the same key.
bool ViewList::RefreshOrderForDrawing()
{
    const int mode = Mode();
    const bool carriesSelection = OrderMayChange(mode) && !m_state.selection.empty();
    if (carriesSelection)
        m_state.db.Setselectmarkvector(SelectionInRange());
    const bool reordered = SortForDrawing(mode);
    if (reordered && carriesSelection)
        m_state.db.GetSelectMarks(m_state.selection);
    return reordered;
}

std::vector<int> ViewList::SelectionInRange() const
{
    std::vector<int> selected;
    selected.reserve(m_state.selection.size());
    for (int index : m_state.selection)
        if (index >= 0 && index < Count())
            selected.push_back(index);
    return selected;
}

// --- Start index and rows ----------------------------------------------------------------

int ViewList::NextPictureIndex(int index) const
{
    const int count = Count();
    index = std::max(std::min(index, count - 1), 0);
    for (; index < count; ++index)
        if (!IsStickyNote(index))
            return index;
    return 0;
}

int ViewList::AlignStartToRow()
{
    if (!IsGroupedView() || Count() == 0)
        return 0;
    int& start = StartIndex();
    start = std::clamp(start, 0, Count() - 1);
    EnsureGroupOrdinals();
    const int ordinal = GroupOrdinals[size_t(start)];
    if (ordinal != 0)
        start -= ordinal % Columns;
    return ordinal / Columns;
}

int ViewList::GroupRowStep(int start, int direction)
{
    EnsureGroupOrdinals();
    const int count = Count();
    if (start >= count || start < 0)
        return 0;
    auto firstOfGroup = [this](int i) { return GroupOrdinals[size_t(i)] == 0; };
    if (direction == -1) {
        if (start == 0)
            return 1;
        int passed = 0;
        for (int i = start - 1; !firstOfGroup(i) && passed < Columns - 1 && i > 0; --i)
            ++passed;
        return 1 + passed;
    }
    if (direction == 1) {
        int step = 1;
        for (int i = start + 1; i < count && !firstOfGroup(i) && step < Columns; ++i)
            ++step;
        return step;
    }
    return 0;
}

bool ViewList::ScrollRows(int rows)
{
    if (rows == 0)
        return false;
    int& start = StartIndex();
    const int count = Count();
    if (IsGroupedView() && m_state.settings.m_DETAIL_REPORT) {
        start += rows * Columns;
    } else if (IsGroupedView()) {
        const int direction = rows > 0 ? 1 : -1;
        for (int n = std::abs(rows); n > 0 && count > 0; --n) {
            start = std::clamp(start, 0, count - 1);
            start += direction * GroupRowStep(start, direction);
            start = NextPictureIndex(start);
        }
    } else {
        start = ((rows * Columns + start) / Columns) * Columns;
    }
    ClampStartToEnd(count - count % (2 * Columns));
    return true;
}

void ViewList::ClampStartToEnd(int limit)
{
    int& start = StartIndex();
    if (start >= limit) {
        start = limit;
        m_state.startOffset = 0.0;
    }
    if (start <= 0) {
        start = 0;
        if (m_state.startOffset < 0.0)
            m_state.startOffset = 0.0;
    }
}

void ViewList::ScrollOneRow(int delta)
{
    int& start = StartIndex();
    double& offset = m_state.startOffset;
    if (start <= 0) {
        start = 0;
        offset = std::max(offset, 0.0);
    }
    ScrollRows(delta < 0 ? 1 : -1);
    const int count = Count();
    if (start == 0 && offset < 0.0)
        offset = 0.0;
    if (start != 0 && count > 0 && delta > 0 && IsStickyNote(start - 1))
        offset = 0.0;
    while (start < count && IsStickyNote(start)) {
        ++start;
        offset = 0.0;
    }
    const int limit = count - count % Columns;
    if (start >= limit) {
        start = limit;
        offset = 0.0;
    }
}

bool ViewList::RunPageCommand(int command)
{
    const int count = Count();
    const int limit = count - count % Columns;
    const bool freeView = Mode() == kViewFree;
    ViewCamera& camera = m_state.camera;
    switch (command) {
    case kCmdGoToStart:
    case kCmdGoToEnd: {
        if (count == 0)
            return true;
        const int index = command == kCmdGoToStart ? NextPictureIndex(0) : count - 1;
        if (freeView) {
            const DbIndexEntry& entry = m_state.db.Record(index).entry;
            camera.centerX = entry.time / 86400.0 + entry.dayOffset;
        } else {
            StartIndex() = std::min(index, limit);
            m_state.startOffset = 0.0;
        }
        return true;
    }
    case kCmdNextPage:
    case kCmdPreviousPage: {
        const int direction = command == kCmdNextPage ? 1 : -1;
        if (freeView)
            camera.centerX += direction * 0.9 * (camera.worldRight - camera.worldLeft);
        else
            ScrollRows(3 * direction);
        return true;
    }
    default: return false;
    }
}

// --- Folder jump ---------------------------------------------------------------------------

// Every folder of the directory order is a candidate, however many the library holds.
bool ViewList::ShowFolderInDirectoryView(const std::string& path)
{
    struct FolderStart {
        std::string_view folder;
        int index;
    };
    std::vector<FolderStart> folders;
    const PictureDb& db = m_state.db;
    for (int i = 0; i < Count(); ++i) {
        if (IsStickyNote(i))
            continue;
        const std::string_view folder = FolderWithSlash(db.Record(i).path);
        if (folders.empty() || folders.back().folder != folder)
            folders.push_back(FolderStart{folder, i});
    }
    std::string relative = path;
    db.MakeFavoritesRelative(relative);
    auto found = std::find_if(folders.begin(), folders.end(),
                              [&](const FolderStart& f) { return SjisCompareNoCase(f.folder, relative) == 0; });
    if (found == folders.end()) {
        const std::string upper = SjisToUpper(relative);
        found = std::find_if(folders.begin(), folders.end(),
                             [&](const FolderStart& f) { return SjisToUpper(f.folder).starts_with(upper); });
    }
    if (found == folders.end())
        return false;
    StartIndex() = found->index;
    m_state.startOffset = 0.0;
    m_state.selection.clear();
    return true;
}

// --- Search and similarity ----------------------------------------------------------------

bool ViewList::IsFilteredOut(const PictureRecord& record)
{
    return !PassesSearchFilter(record, m_state.queryKeywords, bNoKeywords);
}

void ViewList::ComputeSimilarityToSelection(const HistogramProgressCallback& progress)
{
    const int reference = m_state.selection.empty() ? StartIndex() : m_state.selection.front();
    m_state.db.ComputeHistogram(reference, &SimilarityReference);
    m_state.db.UpdateColorDistances(&SimilarityReference, progress, kDistanceHueWeighted, false);
}

// --- What the drawing walk lists -----------------------------------------------------------

ViewList::Listing ViewList::ListingOf(const PictureRecord& record) const
{
    // A note has its place on the free view's time axis only; without the axis
    // drawing the free view lists it, so that it can be seen and opened.
    if (record.entry.kind == kKindFusen)
        return Mode() == kViewFree ? Listing::kListed : Listing::kSkipped;
    if (Mode() == kViewSearch && !record.searchMatch)
        return Listing::kEnd;
    if (Mode() == kViewColorSimilar && SimilarityScore(record.similarityKey) < -1.0)
        return Listing::kSkipped;
    return Listing::kListed;
}

std::string ViewList::HeaderLabel(const PictureRecord& record) const
{
    if (Mode() == kViewFolder || (Mode() == kViewSearch && m_state.settings.ViewDivideMode == kSeparatorFolder))
        return std::string(FolderLabelOf(record));
    return m_host.GroupLabel(record);
}

ListEntry ViewList::LayoutEntry(int index, ListStyle style, bool drawing, const TextWidth& titleWidth)
{
    ListEntry entry;
    const PictureRecord& record = m_state.db.Record(index);
    switch (ListingOf(record)) {
    case Listing::kEnd: entry.kind = ListEntry::kEnd; return entry;
    case Listing::kSkipped: entry.kind = ListEntry::kSkipped; return entry;
    case Listing::kListed: break;
    }
    entry.grouped = IsGroupedView();
    if (entry.grouped)
        entry.label = HeaderLabel(record);
    entry.loaded = m_state.db.LoadThumbnail(index);
    if (style == ListStyle::kCompact) {
        if (drawing)
            m_state.db.LoadFavicon(index);
        entry.titleWidth = titleWidth(record.title);
    }
    return entry;
}
