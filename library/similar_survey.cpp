// How the survey stays fast on big libraries without changing a single group: the
// leaders keep their order and their greedy choice, and only the search for each
// leader's joiners is sped up. Measured on libraries of 30 000 to 300 000 pictures, the
// k-d tree over block sums lets through less than one needless candidate per picture,
// so a tighter bound has little left to save; the search's cost is the thousand or so
// boxes it walks, each a wait on memory, and that grows with the library. A dual-tree
// join of all close pairs at once was tried and walked more boxes still (box against
// box is a looser bound than picture against box). So the searches, which read only the
// tree, run on every core ahead of their leaders' turns, and one thread settles the
// leaders in order, which keeps the groups independent of thread timing.
#include "library/similar_survey.h"

#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Closeness on a scale of -100 (farthest) to 100 (the same histogram).
double Score(uint32_t key)
{
    return (195840.0 - double(key)) * 200.0 / 195840.0 - 100.0;
}

// A member joins when its score lies less than 7 below the leader's own.
bool Joins(uint32_t leaderKey, uint32_t key)
{
    return Score(leaderKey) - Score(key) < 7.0;
}

// Widest coarse distance (below) that can still hide a joining pair, in the coarse
// distance's units of four: the join bound 7 * 195840 / 200 above the leader's key,
// which is its distance to itself, 0, plus less than one unit of truncation for each
// of the 48 bins.
constexpr int64_t kReach = 4 * (6855 + kHistogramBins);

// Sums of four neighbouring bins, weighted four times as the distance weighs them, in
// the signed reading of the bins that the distance uses. The L1 distance of two such
// sums never exceeds four times the real distance before its per-bin truncation, so a
// pair farther apart than kReach here can never join.
constexpr int kBlocks = kHistogramBins / 4;
using Coarse = std::array<int32_t, kBlocks>;

Coarse CoarseOf(const ColorHistogram& histogram)
{
    Coarse coarse{};
    for (int k = 0; k < kHistogramBins; ++k)
        coarse[size_t(k / 4)] += int16_t(histogram.bins[size_t(k)]) * (k < 16 ? 6 : 3);
    return coarse;
}

int64_t CoarseDistance(const Coarse& a, const Coarse& b)
{
    int64_t sum = 0;
    for (int d = 0; d < kBlocks; ++d)
        sum += std::abs(int64_t(a[size_t(d)]) - b[size_t(d)]);
    return sum;
}

// The candidates in a k-d tree over their coarse sums, each box kept as tight as its
// points; a query enters a box only when the box's gap to it, a lower bound of the
// coarse distance to anything inside, is within kReach. Why not a metric tree over the
// 48 bins themselves: in that many dimensions the distances to any vantage point crowd
// together (eight pivots ruled out 29 pairs in 30, and the rest still grew with the
// square of the count; a vantage-point tree did no better), while twelve block sums
// spread as widely as the histograms differ, so a near copy's neighbourhood touches few
// boxes. Leaders and members are taken out as they go, and empty boxes are skipped.
// The histograms are kept in tree order beside their sums, so that a query reads one
// stretch of memory instead of a record scattered in the library for each candidate.
// Searches run on several threads while the settling thread takes candidates out, which
// it marks with relaxed atomic stores in place (the layout stays as compact as a single
// thread's): a search that sees a removal late lists a candidate the settling thread
// drops again, and never misses one still free.
// The searches' read of a live count or index that the settling thread may be lowering.
int ReadWhileTakenOut(const int& value)
{
    return std::atomic_ref<int>(const_cast<int&>(value)).load(std::memory_order_relaxed);
}

class CoarseTree {
public:
    CoarseTree(const std::vector<int>& candidates, const PictureDb& db, int count);

    // Lists the live candidates after the record that join its group, in no particular
    // order, none when the record itself is out. False, with the list cut short, once it
    // would grow past limit.
    bool JoinersOf(int index, size_t limit, std::vector<int>& joiners) const;
    void Remove(int index);

private:
    static constexpr int kLeafSize = 16;
    struct Node {
        int begin = 0;
        int end = 0;
        int parent = -1;
        int left = -1;  // -1 in a leaf
        int right = -1;
        int live = 0;
        Coarse low{};
        Coarse high{};
    };
    struct Query {
        int index;
        const Coarse& coarse;
        const ColorHistogram& histogram;
        uint32_t ownKey;
        size_t limit;
        std::vector<int>& joiners;
    };

    int Build(int begin, int end, int parent);
    bool Search(int node, Query& query) const;
    void RemoveAt(int position);

    std::vector<Coarse> m_points;  // in tree order
    std::vector<ColorHistogram> m_histograms;  // in tree order
    std::vector<int> m_index;      // record index at each position, -1 once taken out
    std::vector<int> m_leafOf;     // leaf node of each position
    std::vector<int> m_position;   // position of each record index
    std::vector<Node> m_nodes;
};

CoarseTree::CoarseTree(const std::vector<int>& candidates, const PictureDb& db, int count)
    : m_index(candidates), m_leafOf(candidates.size()), m_position(size_t(count), -1)
{
    m_points.reserve(candidates.size());
    for (int index : candidates)
        m_points.push_back(CoarseOf(db.Record(index).histogram));
    m_nodes.reserve(4 * candidates.size() / kLeafSize + 1);
    if (!candidates.empty())
        Build(0, int(candidates.size()), -1);
    m_histograms.reserve(candidates.size());
    for (size_t p = 0; p < m_index.size(); ++p) {
        m_position[size_t(m_index[p])] = int(p);
        m_histograms.push_back(db.Record(m_index[p]).histogram);
    }
}

// Splits at the median of the coordinate that spreads widest in the box.
int CoarseTree::Build(int begin, int end, int parent)
{
    const int node = int(m_nodes.size());
    Node box{begin, end, parent, -1, -1, end - begin, m_points[size_t(begin)], m_points[size_t(begin)]};
    for (int p = begin + 1; p < end; ++p)
        for (size_t d = 0; d < kBlocks; ++d) {
            box.low[d] = std::min(box.low[d], m_points[size_t(p)][d]);
            box.high[d] = std::max(box.high[d], m_points[size_t(p)][d]);
        }
    m_nodes.push_back(box);
    if (end - begin <= kLeafSize) {
        for (int p = begin; p < end; ++p)
            m_leafOf[size_t(p)] = node;
        return node;
    }
    size_t dimension = 0;
    for (size_t d = 1; d < kBlocks; ++d)
        if (box.high[d] - box.low[d] > box.high[dimension] - box.low[dimension])
            dimension = d;
    // The points and their record indices move together.
    std::vector<int> order(size_t(end - begin));
    for (int p = begin; p < end; ++p)
        order[size_t(p - begin)] = p;
    const int middle = (end - begin) / 2;
    std::nth_element(order.begin(), order.begin() + middle, order.end(),
                     [&](int a, int b) { return m_points[size_t(a)][dimension] < m_points[size_t(b)][dimension]; });
    std::vector<Coarse> points(order.size());
    std::vector<int> indices(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        points[k] = m_points[size_t(order[k])];
        indices[k] = m_index[size_t(order[k])];
    }
    std::copy(points.begin(), points.end(), m_points.begin() + begin);
    std::copy(indices.begin(), indices.end(), m_index.begin() + begin);

    const int left = Build(begin, begin + middle, node);
    const int right = Build(begin + middle, end, node);
    m_nodes[size_t(node)].left = left;
    m_nodes[size_t(node)].right = right;
    return node;
}

void CoarseTree::Remove(int index)
{
    const int position = m_position[size_t(index)];
    if (position >= 0 && ReadWhileTakenOut(m_index[size_t(position)]) >= 0)
        RemoveAt(position);
}

void CoarseTree::RemoveAt(int position)
{
    std::atomic_ref<int>(m_index[size_t(position)]).store(-1, std::memory_order_relaxed);
    for (int node = m_leafOf[size_t(position)]; node >= 0; node = m_nodes[size_t(node)].parent) {
        std::atomic_ref<int> live(m_nodes[size_t(node)].live);
        live.store(live.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }
}

bool CoarseTree::JoinersOf(int index, size_t limit, std::vector<int>& joiners) const
{
    const int position = m_position[size_t(index)];
    if (ReadWhileTakenOut(m_index[size_t(position)]) < 0)
        return true;
    const ColorHistogram& histogram = m_histograms[size_t(position)];
    Query query{index, m_points[size_t(position)], histogram, HistogramDistance(histogram, histogram), limit, joiners};
    return m_nodes.empty() || Search(0, query);
}

bool CoarseTree::Search(int node, Query& query) const
{
    const Node& box = m_nodes[size_t(node)];
    if (ReadWhileTakenOut(box.live) == 0)
        return true;
    int64_t gap = 0;
    for (size_t d = 0; d < kBlocks; ++d)
        gap += std::max({0, box.low[d] - query.coarse[d], query.coarse[d] - box.high[d]});
    if (gap > kReach)
        return true;
    if (box.left >= 0)
        return Search(box.left, query) && Search(box.right, query);
    for (int p = box.begin; p < box.end; ++p) {
        const int index = ReadWhileTakenOut(m_index[size_t(p)]);
        if (index <= query.index || CoarseDistance(query.coarse, m_points[size_t(p)]) > kReach ||
            !Joins(query.ownKey, HistogramDistance(query.histogram, m_histograms[size_t(p)])))
            continue;
        if (query.joiners.size() == query.limit)
            return false;
        query.joiners.push_back(index);
    }
    return true;
}

std::vector<int> SurveyCandidates(PictureDb& db, const std::vector<int>& indices)
{
    std::vector<int> listed;
    if (indices.size() >= 2) {
        listed = indices;
    } else {
        listed.resize(size_t(db.Count()));
        for (int i = 0; i < db.Count(); ++i)
            listed[size_t(i)] = i;
    }
    std::vector<int> candidates;
    for (int index : listed) {
        if (index < 0 || index >= db.Count() || db.Record(index).entry.kind != kKindPicture)
            continue;
        if (db.Record(index).histogram.IsAbsent())
            db.ComputeHistogram(index, nullptr);
        // Without a histogram every distance is the no-histogram key, which would make
        // the picture join (or swallow) everything.
        if (!db.Record(index).histogram.IsAbsent())
            candidates.push_back(index);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

struct Group {
    int leader;
    std::vector<int> members;
};

// Ranked by size, largest first, and numbered from 0; everything else is ungrouped.
int NumberGroups(PictureDb& db, std::vector<Group>& groups)
{
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.members.size() > b.members.size(); });
    const uint32_t none = NoGroupKey(db.Count());
    for (int i = 0; i < db.Count(); ++i)
        db.SetSimilarityKey(i, none);
    int number = 0;
    for (const Group& group : groups) {
        if (group.members.empty())
            break;
        db.SetSimilarityKey(group.leader, uint32_t(number));
        for (int member : group.members)
            db.SetSimilarityKey(member, uint32_t(number));
        ++number;
    }
    return number;
}

// The searches of a stretch of leaders, run ahead of their turns by helper threads.
// A helper claims a leader by moving its state from kFree to kClaimed, and kListed
// publishes its list. The block outlives the survey's interest in it: a helper still
// searching when its leader's turn came is not waited for.
struct BlockSearch {
    static constexpr char kFree = 0;
    static constexpr char kClaimed = 1;
    static constexpr char kListed = 2;

    explicit BlockSearch(std::vector<int> blockLeaders)
        : leaders(std::move(blockLeaders)), joiners(leaders.size()), complete(leaders.size()),
          state(std::make_unique<std::atomic<char>[]>(leaders.size()))
    {
    }

    void Help(const CoarseTree& near, size_t limit)
    {
        for (size_t k = next++; k < leaders.size(); k = next++) {
            char expected = kFree;
            if (!state[k].compare_exchange_strong(expected, kClaimed, std::memory_order_relaxed))
                continue;
            complete[k] = near.JoinersOf(leaders[k], limit, joiners[k]);
            state[k].store(kListed, std::memory_order_release);
        }
    }

    // The leader's list when a helper finished it in full; nullptr when it is the
    // settling thread's to search, and then no helper will start it.
    const std::vector<int>* Listed(size_t k)
    {
        char seen = kFree;
        if (state[k].compare_exchange_strong(seen, kClaimed, std::memory_order_acquire))
            return nullptr;
        return seen == kListed && complete[k] ? &joiners[k] : nullptr;
    }

    void StopHelpers() { next = leaders.size(); }

    const std::vector<int> leaders;
    std::vector<std::vector<int>> joiners;
    std::vector<char> complete;
    std::unique_ptr<std::atomic<char>[]> state;
    std::atomic<size_t> next{0};
};

}  // namespace

uint32_t NoGroupKey(int count)
{
    return count >= int(kNoHistogramKey) ? uint32_t(count) + 1 : kNoGroupKey;
}

// Leaders are taken in index order; a picture that joined a group is out of the run.
// Helper threads search the leaders of a block ahead of their turns, against the
// pictures still free then; the leaders are settled one after another in index order,
// each keeping only the joiners no earlier leader took, which is what the search would
// have found had it waited for its turn. A leader whose search is not finished when its
// turn comes is searched again then rather than waited for, so a helper the system put
// to sleep never holds up the survey, its progress or Esc. A helper's search that meets
// more joiners than kListLimit stops there (a crowd of near-identical pictures would
// otherwise be listed again by each of its members) and is also run again at its turn,
// when the crowd's earlier leaders have taken their share.
int SurveySimilarThumbnails(PictureDb& db, const std::vector<int>& indices, const SurveyProgressCallback& progress)
{
    constexpr size_t kBlock = 1024;
    constexpr size_t kListLimit = 64;
    const int count = db.Count();
    const std::vector<int> candidates = SurveyCandidates(db, indices);
    std::vector<char> isCandidate(size_t(count), 0);
    for (int index : candidates)
        isCandidate[size_t(index)] = 1;

    CoarseTree near(candidates, db, count);
    // Declared after the tree, so that helpers still searching finish before it goes.
    QThreadPool pool;
    // The next block's helpers queue behind the current one's, and take over as soon as
    // its last leader is claimed, while its tail is still being settled.
    const auto started = [&](size_t start) -> std::shared_ptr<BlockSearch> {
        if (start >= candidates.size())
            return nullptr;
        const auto first = candidates.begin() + ptrdiff_t(start);
        const auto search = std::make_shared<BlockSearch>(
            std::vector<int>(first, first + ptrdiff_t(std::min(kBlock, candidates.size() - start))));
        for (int helper = 1; helper < pool.maxThreadCount(); ++helper)
            pool.start([search, &near] { search->Help(near, kListLimit); });
        return search;
    };
    std::vector<int> ownList;
    std::vector<Group> groups;
    std::shared_ptr<BlockSearch> search = started(0);
    for (size_t start = 0; search; start += kBlock) {
        const std::shared_ptr<BlockSearch> upcoming = started(start + kBlock);
        for (size_t k = 0; k < search->leaders.size(); ++k) {
            const int i = search->leaders[k];
            if (!isCandidate[size_t(i)])
                continue;
            const std::vector<int>* listed = search->Listed(k);
            if (!listed) {
                ownList.clear();
                near.JoinersOf(i, SIZE_MAX, ownList);
                listed = &ownList;
            }
            isCandidate[size_t(i)] = 0;
            near.Remove(i);
            Group group{i, {}};
            for (int j : *listed) {
                if (!isCandidate[size_t(j)])
                    continue;
                isCandidate[size_t(j)] = 0;
                near.Remove(j);
                group.members.push_back(j);
            }
            if (!group.members.empty())
                groups.push_back(std::move(group));
            if (i % 10 == 0 && progress && !progress(i, count)) {
                search->StopHelpers();
                if (upcoming)
                    upcoming->StopHelpers();
                return -1;
            }
        }
        search->StopHelpers();
        search = upcoming;
    }
    const int numbered = NumberGroups(db, groups);
    db.SetDirty();
    db.SortBySimilarity();
    return numbered;
}

std::string AsctimeText(const std::tm& time)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d\n", kDays[(time.tm_wday % 7 + 7) % 7],
                  kMonths[(time.tm_mon % 12 + 12) % 12], time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec,
                  time.tm_year + 1900);
    return text;
}

bool WriteDupList(PictureDb& db, const std::string& path, const std::tm& now)
{
    SafeFileWriter file(NativePath(path));
    if (!file.IsOpen())
        return false;
    std::string asctimeText = AsctimeText(now);
    asctimeText.pop_back();
    std::string text = "LORIX_DUPLIST " + std::to_string(db.Count()) + " " + asctimeText + "\r\n\r\n";
    db.FixFusenNames();
    for (int i = 0; i < db.Count(); ++i) {
        const PictureRecord& record = db.Record(i);
        if (record.similarityKey < kNoHistogramKey)
            text += std::to_string(record.similarityKey) + " " + record.path + "\r\n";
    }
    return file.Write(text) && file.Commit();
}

bool ReadDupList(PictureDb& db, const std::string& path, std::string* headerLine)
{
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    auto readLine = [&file](std::string& line) {
        if (file.atEnd())
            return false;
        QByteArray bytes = file.readLine();
        while (!bytes.isEmpty() && (bytes.back() == '\n' || bytes.back() == '\r'))
            bytes.chop(1);
        line.assign(bytes.constData(), size_t(bytes.size()));
        return true;
    };
    std::string line;
    readLine(line);
    if (headerLine)
        *headerLine = line;
    readLine(line);
    db.SetDirty();
    db.SortByPath();
    for (int i = 0; i < db.Count(); ++i)
        db.SetSimilarityKey(i, kNoGroupKey);
    while (readLine(line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const int index = db.FindByPath(line.substr(blank + 1));
        if (index >= 0)
            db.SetSimilarityKey(index, uint32_t(std::strtoul(line.substr(0, blank).c_str(), nullptr, 10)));
    }
    return true;
}
