// How the survey stays fast on big libraries without changing a single group: the
// leaders keep their order and their greedy choice, and only the search for each
// leader's joiners is sped up. Every picture's close neighbours after it are listed
// first, on every core, and one thread then settles the leaders in index order, each
// keeping only the listed joiners no earlier leader took; the lists depend on the
// histograms alone, never on which thread made them or when, so the groups are those
// of comparing every pair. The search is a k-d tree over block sums of the histograms
// (see CoarseTree for why). Measured on libraries of 30 000 to 300 000 pictures, one
// picture's search walks about a thousand boxes to find less than one joiner, and the
// walk, a wait on memory and a guess of the branch at every box, was the whole cost.
// Searching the sixteen pictures of a leaf together walks about two and a half times
// the boxes one of them does, but each box is read once for all sixteen and tested
// against all of them in a few vector instructions, which took the survey's processor
// time down 2.5 times. Tighter bounds on each box (its 48 bins' own ranges, or a
// ball around its middle) ruled out up to a quarter more boxes but cost more than
// they saved, and leaves of 32 pictures walked nearly as many boxes for twice the
// arithmetic. A dual-tree join of boxes against boxes walked more boxes still (box against box is a
// looser bound than picture against box); here each picture keeps its own bound.
#include "library/similar_survey.h"

#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <numeric>
#include <thread>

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
constexpr int32_t kReach = 4 * (6855 + kHistogramBins);
// A leader's key: its distance to itself.
constexpr uint32_t kLeaderKey = 0;

// Sums of four neighbouring bins, weighted four times as the distance weighs them, in
// the signed reading of the bins that the distance uses. The L1 distance of two such
// sums never exceeds four times the real distance before its per-bin truncation, so a
// pair farther apart than kReach here can never join.
// The sums are kept in steps of kQuantum, rounded down, and clamped to a range no real
// thumbnail's sums leave, so that sixteen of them fill two 16-bit vectors: rounding
// two sums down moves their difference by less than one step, and clamping never
// widens a difference, so a difference of n steps means at least 16 n - 15 in units
// of four, and the reach in steps allows the 15 for each block.
constexpr int kBlocks = kHistogramBins / 4;
constexpr int kQuantum = 16;
constexpr int16_t kStepReach = (kReach + (kQuantum - 1) * kBlocks) / kQuantum;
constexpr int16_t kStepLimit = 8191;
// Where a vector lane holds no picture: out of reach of every sum.
constexpr int16_t kNowhere = 2 * kStepLimit + 1;
using Coarse = std::array<int16_t, kBlocks>;

Coarse CoarseOf(const ColorHistogram& histogram)
{
    std::array<int32_t, kBlocks> sums{};
    for (int k = 0; k < kHistogramBins; ++k)
        sums[size_t(k / 4)] += int16_t(histogram.bins[size_t(k)]) * (k < 16 ? 6 : 3);
    Coarse coarse;
    for (size_t d = 0; d < kBlocks; ++d) {
        const int32_t steps = sums[d] >= 0 ? sums[d] / kQuantum : -((kQuantum - 1 - sums[d]) / kQuantum);
        coarse[d] = int16_t(std::clamp<int32_t>(steps, -kStepLimit - 1, kStepLimit));
    }
    return coarse;
}

// Sixteen pictures' sums, block by block, as two vectors of eight lanes each. Each
// block's term is capped just past the reach before it is added, which decides the
// same as the full sum (every term is positive) and keeps the sum of twelve within
// 16 bits.
constexpr int kLanes = 16;
using Lanes = int16_t __attribute__((vector_size(16)));
struct LaneSums {
    Lanes half[kBlocks][2];

    int16_t At(int block, int lane) const { return half[block][lane / 8][lane % 8]; }
};

Lanes Capped(Lanes term)
{
    const Lanes cap = Lanes{} + int16_t(kStepReach + 1);
    return term < cap ? term : cap;
}

Lanes Positive(Lanes term)
{
    const Lanes zero{};
    return term > zero ? term : zero;
}

// The candidates in a k-d tree over their coarse sums, each box kept as tight as its
// points; a picture enters a box only when the box's gap to it, a lower bound of the
// coarse distance to anything inside, is within the reach. Why not a metric tree over
// the 48 bins themselves: in that many dimensions the distances to any vantage point
// crowd together (eight pivots ruled out 29 pairs in 30, and the rest still grew with
// the square of the count; a vantage-point tree did no better), while twelve block
// sums spread as widely as the histograms differ, so a near copy's neighbourhood
// touches few boxes. The tree never changes once built, so any number of threads may
// search it at once. The histograms and a leaf's sums are kept in tree order, so that
// a search reads one stretch of memory instead of a record scattered in the library
// for each candidate.
class CoarseTree {
public:
    // Tells the progress, at 0, while the tree is being built; Stopped() when it asked to stop.
    CoarseTree(const std::vector<int>& candidates, const PictureDb& db, int count,
               const std::function<bool(double)>& tell);

    bool Stopped() const { return m_stopped; }
    int LeafCount() const { return int(m_leaves.size()); }
    int PositionOf(int index) const { return m_position[size_t(index)]; }
    // Lists, for each picture of the leaf, the candidates after it that join its group,
    // at the picture's tree position; a list that would grow past limit is cut short
    // and its picture not marked complete.
    void ListLeaf(int leaf, size_t limit, std::vector<std::vector<int>>& joiners, std::vector<char>& complete) const;
    // All the candidates after the record that join its group, in no particular order.
    void JoinersOf(int index, std::vector<int>& joiners) const;

private:
    static constexpr int kLeafSize = kLanes;
    // Laid out as a heap, an inner node's children at 2 node + 1 and 2 node + 2, so
    // that threads can build the halves of the library at once; a leaf's child is
    // -1 - its number in m_leaves.
    struct alignas(64) Node {
        Coarse low;
        Coarse high;
        int child = 0;
        int begin = 0;
        int size = 0;
    };
    struct Leaf {
        int begin;
        int size;
        LaneSums sums;
    };
    struct Entry {
        Coarse coarse;
        int ordinal;  // in the candidates
    };

    void Build(std::vector<Entry>& entries, int node, int begin, int end, int depth);
    // Puts the sums, record indices and histograms in tree order and numbers the leaves.
    void Arrange(const std::vector<Entry>& entries, const std::vector<int>& candidates,
                 const std::vector<ColorHistogram>& histograms);
    LaneSums SumsAt(const int* positions, int size) const;
    // Searches up to sixteen pictures, given by tree position, in one walk.
    void Search(const int* positions, int size, size_t limit, std::vector<int>* joiners, char* complete) const;

    std::vector<Coarse> m_points;              // in tree order
    std::vector<ColorHistogram> m_histograms;  // in tree order
    std::vector<int> m_index;                  // record index at each position
    std::vector<int> m_position;               // position of each record index
    std::vector<Node> m_nodes;
    std::vector<Leaf> m_leaves;
    bool m_stopped = false;
};

CoarseTree::CoarseTree(const std::vector<int>& candidates, const PictureDb& db, int count,
                       const std::function<bool(double)>& tell)
    : m_position(size_t(count), -1)
{
    if (candidates.empty())
        return;
    // The library is read here, on the thread that owns it, in its order; the rest of
    // the work runs on another while the window keeps painting (it cannot stop halfway).
    std::vector<ColorHistogram> histograms;
    std::vector<Entry> entries;
    histograms.reserve(candidates.size());
    entries.reserve(candidates.size());
    for (int index : candidates) {
        entries.push_back({CoarseOf(db.Record(index).histogram), int(histograms.size())});
        histograms.push_back(db.Record(index).histogram);
    }
    std::future<void> built = std::async(std::launch::async, [&] {
        int depth = 0;
        for (size_t size = candidates.size(); size > kLeafSize; size = (size + 1) / 2)
            ++depth;
        m_nodes.resize((size_t(2) << depth) - 1);
        Build(entries, 0, 0, int(entries.size()), 0);
        Arrange(entries, candidates, histograms);
    });
    while (built.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        m_stopped = m_stopped || !tell(0.0);
}

void CoarseTree::Arrange(const std::vector<Entry>& entries, const std::vector<int>& candidates,
                         const std::vector<ColorHistogram>& histograms)
{
    m_points.reserve(entries.size());
    m_index.reserve(entries.size());
    m_histograms.reserve(entries.size());
    for (const Entry& entry : entries) {
        const int index = candidates[size_t(entry.ordinal)];
        m_position[size_t(index)] = int(m_index.size());
        m_points.push_back(entry.coarse);
        m_index.push_back(index);
        m_histograms.push_back(histograms[size_t(entry.ordinal)]);
    }
    std::array<int, kLeafSize> positions;
    for (Node& node : m_nodes) {
        if (node.size == 0 || node.child != -1)
            continue;
        node.child = -1 - int(m_leaves.size());
        std::iota(positions.begin(), positions.end(), node.begin);
        m_leaves.push_back(Leaf{node.begin, node.size, SumsAt(positions.data(), node.size)});
    }
}

// Splits at the median of the coordinate that spreads widest in the box; the first
// few splits hand one half to a thread of its own.
void CoarseTree::Build(std::vector<Entry>& entries, int node, int begin, int end, int depth)
{
    constexpr int kThreadedDepth = 3;
    Node box{entries[size_t(begin)].coarse, entries[size_t(begin)].coarse, -1, begin, end - begin};
    for (int p = begin + 1; p < end; ++p)
        for (size_t d = 0; d < kBlocks; ++d) {
            box.low[d] = std::min(box.low[d], entries[size_t(p)].coarse[d]);
            box.high[d] = std::max(box.high[d], entries[size_t(p)].coarse[d]);
        }
    if (end - begin <= kLeafSize) {
        m_nodes[size_t(node)] = box;
        return;
    }
    size_t dimension = 0;
    for (size_t d = 1; d < kBlocks; ++d)
        if (box.high[d] - box.low[d] > box.high[dimension] - box.low[dimension])
            dimension = d;
    const int middle = begin + (end - begin) / 2;
    std::nth_element(entries.begin() + begin, entries.begin() + middle, entries.begin() + end,
                     [dimension](const Entry& a, const Entry& b) { return a.coarse[dimension] < b.coarse[dimension]; });
    box.child = 2 * node + 1;
    m_nodes[size_t(node)] = box;
    if (depth < kThreadedDepth) {
        std::thread right([&] { Build(entries, box.child + 1, middle, end, depth + 1); });
        Build(entries, box.child, begin, middle, depth + 1);
        right.join();
    } else {
        Build(entries, box.child, begin, middle, depth + 1);
        Build(entries, box.child + 1, middle, end, depth + 1);
    }
}

LaneSums CoarseTree::SumsAt(const int* positions, int size) const
{
    LaneSums sums;
    for (int d = 0; d < kBlocks; ++d)
        for (int lane = 0; lane < kLanes; ++lane)
            sums.half[d][lane / 8][lane % 8] = lane < size ? m_points[size_t(positions[lane])][size_t(d)] : kNowhere;
    return sums;
}

void CoarseTree::ListLeaf(int leaf, size_t limit, std::vector<std::vector<int>>& joiners,
                          std::vector<char>& complete) const
{
    const Leaf& pictures = m_leaves[size_t(leaf)];
    std::array<int, kLanes> positions;
    std::iota(positions.begin(), positions.end(), pictures.begin);
    Search(positions.data(), pictures.size, limit, &joiners[size_t(pictures.begin)], &complete[size_t(pictures.begin)]);
}

void CoarseTree::JoinersOf(int index, std::vector<int>& joiners) const
{
    const int position = m_position[size_t(index)];
    char complete;
    Search(&position, 1, SIZE_MAX, &joiners, &complete);
}

void CoarseTree::Search(const int* positions, int size, size_t limit, std::vector<int>* joiners, char* complete) const
{
    std::fill(complete, complete + size, 1);
    if (m_nodes.empty())
        return;
    const LaneSums queries = SumsAt(positions, size);
    // A child's box lies inside its parent's, so a lane out of reach of a box stays out
    // of reach below it; only the leaves ask which lanes are in reach.
    std::array<int, 64> stack;
    size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& box = m_nodes[size_t(stack[--top])];
        Lanes gap[2] = {};
        for (int d = 0; d < kBlocks; ++d)
            for (int h = 0; h < 2; ++h)
                gap[h] += Capped(Positive(box.low[size_t(d)] - queries.half[d][h]) +
                                 Positive(queries.half[d][h] - box.high[size_t(d)]));
        const Lanes inReach = (gap[0] <= kStepReach) | (gap[1] <= kStepReach);
        bool any = false;
        for (int lane = 0; lane < 8; ++lane)
            any = any || inReach[lane];
        if (!any)
            continue;
        if (box.child > 0) {
            stack[top++] = box.child + 1;
            stack[top++] = box.child;
            continue;
        }
        const Leaf& leaf = m_leaves[size_t(-1 - box.child)];
        for (int lane = 0; lane < size; ++lane) {
            if (gap[lane / 8][lane % 8] > kStepReach || !complete[lane])
                continue;
            Lanes distance[2] = {};
            for (int d = 0; d < kBlocks; ++d)
                for (int h = 0; h < 2; ++h) {
                    const Lanes difference = leaf.sums.half[d][h] - queries.At(d, lane);
                    distance[h] += Capped(difference > Lanes{} ? difference : -difference);
                }
            const int position = positions[lane];
            const int index = m_index[size_t(position)];
            const ColorHistogram& histogram = m_histograms[size_t(position)];
            for (int k = 0; k < leaf.size; ++k) {
                const int other = leaf.begin + k;
                if (distance[k / 8][k % 8] > kStepReach || m_index[size_t(other)] <= index ||
                    !Joins(kLeaderKey, HistogramDistance(histogram, m_histograms[size_t(other)])))
                    continue;
                if (joiners[lane].size() == limit) {
                    complete[lane] = 0;
                    break;
                }
                joiners[lane].push_back(m_index[size_t(other)]);
            }
        }
    }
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

// Listing takes nearly all of the survey's time, settling the leaders a quick pass
// after it; the progress shown gives each its share.
constexpr double kListingShare = 0.95;

// Lists every candidate's joiners, a leaf of the tree at a time, on the pool's threads
// and this one, which tells the progress after each leaf it lists. A list that meets
// more joiners than kListLimit stops there (a crowd of near-identical pictures would
// otherwise be listed again by each of its members) and is searched again when its
// picture leads, if it still does, when the crowd's earlier leaders have taken their
// share. False when the progress asked to stop.
bool ListJoiners(const CoarseTree& near, std::vector<std::vector<int>>& joiners, std::vector<char>& complete,
                 const std::function<bool(double)>& tell)
{
    constexpr size_t kListLimit = 64;
    const int leaves = near.LeafCount();
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    // Declared after the counters the helpers share, so that a helper still listing when
    // the user stops finishes its leaf before they go.
    QThreadPool pool;
    for (int helper = 1; helper < pool.maxThreadCount(); ++helper)
        pool.start([&] {
            for (int leaf = next++; leaf < leaves && !stopped; leaf = next++)
                near.ListLeaf(leaf, kListLimit, joiners, complete);
        });
    for (int leaf = next++; leaf < leaves; leaf = next++) {
        near.ListLeaf(leaf, kListLimit, joiners, complete);
        if (!tell(kListingShare * leaf / leaves)) {
            stopped = true;
            return false;
        }
    }
    // The helpers' last leaves are short, but Esc stays heard while they finish.
    while (!pool.waitForDone(10))
        if (!tell(kListingShare)) {
            stopped = true;
            return false;
        }
    return true;
}

}  // namespace

uint32_t NoGroupKey(int count)
{
    return count >= int(kNoHistogramKey) ? uint32_t(count) + 1 : kNoGroupKey;
}

// Leaders are taken in index order; a picture that joined a group is out of the run.
// Each leader keeps the joiners listed for it that no earlier leader took, which is
// what a search at its turn, among the pictures still free, would have found.
int SurveySimilarThumbnails(PictureDb& db, const std::vector<int>& indices, const SurveyProgressCallback& progress)
{
    const int count = db.Count();
    const std::function<bool(double)> tell = [&](double done) {
        return !progress || progress(std::min(count - 1, int(done * count)), count);
    };
    const std::vector<int> candidates = SurveyCandidates(db, indices);
    std::vector<char> isCandidate(size_t(count), 0);
    for (int index : candidates)
        isCandidate[size_t(index)] = 1;

    const CoarseTree near(candidates, db, count, tell);
    std::vector<std::vector<int>> joiners(candidates.size());
    std::vector<char> complete(candidates.size(), 0);
    if (near.Stopped() || !ListJoiners(near, joiners, complete, tell))
        return -1;

    constexpr size_t kLeadersBetweenProgress = 256;
    std::vector<int> ownList;
    std::vector<Group> groups;
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (k % kLeadersBetweenProgress == 0 &&
            !tell(kListingShare + (1.0 - kListingShare) * double(k) / double(candidates.size())))
            return -1;
        const int i = candidates[k];
        if (!isCandidate[size_t(i)])
            continue;
        const int position = near.PositionOf(i);
        const std::vector<int>* listed = &joiners[size_t(position)];
        if (!complete[size_t(position)]) {
            ownList.clear();
            near.JoinersOf(i, ownList);
            listed = &ownList;
        }
        isCandidate[size_t(i)] = 0;
        Group group{i, {}};
        for (int j : *listed) {
            if (!isCandidate[size_t(j)])
                continue;
            isCandidate[size_t(j)] = 0;
            group.members.push_back(j);
        }
        if (!group.members.empty())
            groups.push_back(std::move(group));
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
