// Sort orders of the record list and the lookups that rely on them. Every
// case-insensitive order and every bisection use the one CP932 comparison, so a
// bisection always agrees with the sort it searches.
#include "library/picture_db.h"

#include "app/sjis_text.h"
#include "library/db_messages.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool PathLess(const PictureRecord& a, const PictureRecord& b)
{
    return SjisCompareNoCase(a.path, b.path) < 0;
}

// A corrupted day offset must not make the order undefined (NaN compares false
// both ways and breaks the sort's invariants).
double DateOf(const PictureRecord& record)
{
    double date = record.Date();
    return std::isnan(date) ? 0.0 : date;
}

int32_t PixelsOf(const PictureRecord& record)
{
    return int32_t(int64_t(record.entry.sourceWidth) * record.entry.sourceHeight);
}

// Height over width; a record without a source size counts as 0.
double AspectOf(const PictureRecord& record)
{
    double aspect = double(record.entry.sourceHeight) / double(record.entry.sourceWidth);
    return std::isnan(aspect) ? 0.0 : aspect;
}

std::string_view ExtensionOf(const PictureRecord& record)
{
    std::string_view path = record.path;
    return path.size() < 3 ? path : path.substr(path.size() - 3);
}

// Ties of the rating and open-count orders go to the newer item.
bool NewerFirst(const PictureRecord& a, const PictureRecord& b)
{
    return a.entry.time > b.entry.time;
}

template <typename Key>
auto ByKey(Key key, bool descending)
{
    return [key, descending](const PictureRecord& a, const PictureRecord& b) {
        return descending ? key(b) < key(a) : key(a) < key(b);
    };
}

}  // namespace

void PictureDb::MarkSorted(int32_t key)
{
    m_sortKey = key;
    m_orderStale = false;
}

// Sorts a permutation and moves each record once, rather than moving whole
// records at every step of the sort.
template <typename Less>
void PictureDb::SortRecords(Less less, bool stable)
{
    std::vector<int> order(m_records.size());
    std::iota(order.begin(), order.end(), 0);
    auto byRecord = [&](int a, int b) { return less(m_records[size_t(a)], m_records[size_t(b)]); };
    if (stable)
        std::stable_sort(order.begin(), order.end(), byRecord);
    else
        std::sort(order.begin(), order.end(), byRecord);
    std::vector<PictureRecord> sorted;
    sorted.reserve(m_records.size());
    for (int from : order)
        sorted.push_back(std::move(m_records[size_t(from)]));
    m_records.swap(sorted);
}

// The skip rule: a request for the order the list is already in costs nothing.
template <typename Less>
bool PictureDb::SortWithKey(int32_t key, Less less, bool stable)
{
    bool sorts = NeedsSort(key);
    if (sorts)
        SortRecords(less, stable);
    MarkSorted(key);
    return sorts;
}

bool PictureDb::SortByDateIfNeeded()
{
    return SortWithKey(kSortDate, ByKey(DateOf, false), false);
}

bool PictureDb::SortByDate()
{
    SortRecords(ByKey(DateOf, false), false);
    MarkSorted(kSortDate);
    return true;
}

bool PictureDb::SortByTimeIfNeeded()
{
    return SortWithKey(kSortTime, ByKey([](const PictureRecord& r) { return r.entry.time; }, false), false);
}

bool PictureDb::SortByPath()
{
    return SortWithKey(kSortPath, PathLess, false);
}

bool PictureDb::FetchAllPaths(const SortProgressCallback& callback, void* context)
{
    bool sorts = NeedsSort(kSortPath);
    if (sorts)
        SortByPathWithProgress(callback, context);
    MarkSorted(kSortPath);
    return sorts;
}

void PictureDb::SortByPathWithProgress(const SortProgressCallback& callback, void* context)
{
    SortProgress progress;
    progress.total = uint32_t(Count());
    progress.context = context;
    for (int i = 0; i < Count(); ++i) {
        if (!m_records[size_t(i)].path.empty())
            continue;
        FillEmptyPathFromCarrier(i);
        if (callback && i % 100 == 0) {
            progress.current = i;
            progress.text = SjisTruncate(m_records[size_t(i)].path, 258);
            callback(progress);
        }
    }
    if (callback) {
        progress.current = int32_t(progress.total);
        progress.text = UiString(kUiSorting);
        callback(progress);
    }
    SortRecords(PathLess, false);
    if (callback) {
        progress.text = UiString(kUiSortDone);
        callback(progress);
    }
}

bool PictureDb::SortByOpenCount(bool descending)
{
    auto byCount = ByKey([](const PictureRecord& r) { return r.entry.openCount; }, descending);
    return SortWithKey(kSortOpenCount, [&](const PictureRecord& a, const PictureRecord& b) {
        return byCount(a, b) || (!byCount(b, a) && NewerFirst(a, b));
    }, true);
}

bool PictureDb::SortByNewestIfNeeded()
{
    return SortWithKey(kSortNewest, NewerFirst, false);
}

bool PictureDb::SortBySimilarity()
{
    return SortWithKey(kSortSimilarity, ByKey([](const PictureRecord& r) { return r.similarityKey; }, false), false);
}

bool PictureDb::SortByStars(bool descending)
{
    auto byStars = ByKey([](const PictureRecord& r) { return r.entry.flags & 0x0E; }, descending);
    return SortWithKey(kSortStars, [&](const PictureRecord& a, const PictureRecord& b) {
        return byStars(a, b) || (!byStars(b, a) && NewerFirst(a, b));
    }, true);
}

bool PictureDb::SortByFileSize(bool descending)
{
    return SortWithKey(kSortFileSize, ByKey([](const PictureRecord& r) { return r.entry.fileSize; }, descending), false);
}

bool PictureDb::SortByPixels(bool descending)
{
    return SortWithKey(kSortPixels, ByKey(PixelsOf, descending), false);
}

bool PictureDb::SortByExtension(bool ascending)
{
    return SortWithKey(kSortExtension, [ascending](const PictureRecord& a, const PictureRecord& b) {
        int order = SjisCompareNoCase(ExtensionOf(a), ExtensionOf(b));
        return ascending ? order < 0 : order > 0;
    }, false);
}

bool PictureDb::SortByAspect(bool descending)
{
    return SortWithKey(kSortAspect, ByKey(AspectOf, descending), false);
}

bool PictureDb::SortByFolderTitle(bool ascending)
{
    int32_t key = ascending ? kSortFolderTitleAscending : kSortFolderTitleDescending;
    return SortWithKey(key, [ascending](const PictureRecord& a, const PictureRecord& b) {
        int order = SjisCompareNoCase(a.folderPart, b.folderPart);
        if (order == 0)
            order = SjisCompareNoCase(a.title, b.title);
        return ascending ? order < 0 : order > 0;
    }, false);
}

bool PictureDb::SortByUrl(bool ascending)
{
    int32_t key = ascending ? kSortUrlAscending : kSortUrlDescending;
    return SortWithKey(key, [ascending](const PictureRecord& a, const PictureRecord& b) {
        return ascending ? a.url < b.url : b.url < a.url;
    }, false);
}

void PictureDb::SortMatchesFirst()
{
    SortRecords([](const PictureRecord& a, const PictureRecord& b) { return a.searchMatch > b.searchMatch; }, true);
}

int PictureDb::FindByPath(const std::string& path) const
{
    auto at = std::lower_bound(m_records.begin(), m_records.end(), path,
                               [](const PictureRecord& r, const std::string& p) { return SjisCompareNoCase(r.path, p) < 0; });
    if (at == m_records.end() || SjisCompareNoCase(at->path, path) != 0)
        return -1;
    return int(at - m_records.begin());
}

int PictureDb::FindInsertPosition(const std::string& path) const
{
    auto at = std::upper_bound(m_records.begin(), m_records.end(), path,
                               [](const std::string& p, const PictureRecord& r) { return SjisCompareNoCase(p, r.path) < 0; });
    return int(at - m_records.begin());
}

// The last record not greater than the path; 0 both when there is none and when
// every record qualifies, as the folder lookups expect.
int PictureDb::FindPathPosition(const std::string& path) const
{
    int after = FindInsertPosition(path);
    return after == Count() ? 0 : std::max(0, after - 1);
}

int PictureDb::LowerBoundByDate(double date) const
{
    auto at = std::lower_bound(m_records.begin(), m_records.end(), date,
                               [](const PictureRecord& r, double d) { return DateOf(r) < d; });
    if (at == m_records.begin() || at == m_records.end())
        return -1;
    return int(at - m_records.begin()) - 1;
}

int PictureDb::UpperBoundByDate(double date) const
{
    auto at = std::upper_bound(m_records.begin(), m_records.end(), date,
                               [](double d, const PictureRecord& r) { return d < DateOf(r); });
    return at == m_records.end() ? -1 : int(at - m_records.begin());
}

bool PictureDb::QueryDateRange(double start, double end, std::vector<int>& indices) const
{
    auto at = std::lower_bound(m_records.begin(), m_records.end(), start,
                               [](const PictureRecord& r, double d) { return DateOf(r) < d; });
    if (at == m_records.end())
        return false;
    for (; at != m_records.end() && DateOf(*at) <= end; ++at)
        indices.push_back(int(at - m_records.begin()));
    return true;
}

int PictureDb::FindPathLinear(const std::string& path) const
{
    auto at = std::find_if(m_records.begin(), m_records.end(), [&](const PictureRecord& r) { return r.path == path; });
    return at == m_records.end() ? -1 : int(at - m_records.begin());
}

// An exact match first; then the first item whose URL the page's URL begins with.
// An empty URL matches nothing: it would otherwise claim every page.
int PictureDb::FindByUrl(const std::string& url) const
{
    if (url.empty())
        return -1;
    for (int i = 0; i < Count(); ++i) {
        if (m_records[size_t(i)].url == url)
            return i;
    }
    for (int i = 0; i < Count(); ++i) {
        const std::string& prefix = m_records[size_t(i)].url;
        if (!prefix.empty() && url.compare(0, prefix.size(), prefix) == 0)
            return i;
    }
    return -1;
}
