#include "library/similar_survey.h"

#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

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

// Four times the hue-weighted distance before the per-bin truncation: a metric, so its
// differences to a fixed pivot bound the real distance from below and let most pairs
// be ruled out without comparing them.
int64_t PivotDistance(const ColorHistogram& a, const ColorHistogram& b)
{
    int64_t sum = 0;
    for (int k = 0; k < kHistogramBins; ++k)
        sum += int64_t(std::abs(int(a.bins[size_t(k)]) - int(b.bins[size_t(k)]))) * (k < 16 ? 6 : 3);
    return sum;
}

// Widest gap of pivot distances (times four) that can still hide a joining pair: the
// join bound 7 * 195840 / 200 above the leader's key, which is its distance to itself,
// 0, plus less than one unit of truncation for each of the 48 bins.
constexpr int64_t kPivotReach = 4 * (6855 + kHistogramBins);

constexpr int kPivots = 8;

// One candidate with its distances to the pivots; dead once it led or joined a group.
struct Candidate {
    std::array<int32_t, kPivots> pivot;
    int index;
};

// The candidates in slices of the widest-spread pivot's distance, one reach wide, each
// slice ordered by the next pivot's; a leader looks at three slices and within each only
// at the run near its own distance. Dead entries are swept out now and then.
class PivotIndex {
public:
    PivotIndex(const std::vector<int>& candidates, const PictureDb& db, int count, int64_t reach);

    template <typename Visit> void ForNear(int leader, Visit visit);
    void Remove(int index) { At(index).index = -1; }
    void Sweep();

private:
    struct Place {
        int slice = -1;
        int position = -1;
    };
    Candidate& At(int index)
    {
        const Place place = m_place[size_t(index)];
        return m_slices[size_t(place.slice)][size_t(place.position)];
    }

    int64_t m_reach;
    std::vector<std::vector<Candidate>> m_slices;
    std::vector<Place> m_place;
};

// Pivots spread apart: the first candidate, then each time the one farthest from those chosen.
std::vector<ColorHistogram> ChoosePivots(const std::vector<int>& candidates, const PictureDb& db)
{
    std::vector<ColorHistogram> pivots{db.Record(candidates.front()).histogram};
    std::vector<int64_t> nearest(candidates.size(), INT64_MAX);
    while (int(pivots.size()) < kPivots) {
        size_t farthest = 0;
        for (size_t c = 0; c < candidates.size(); ++c) {
            nearest[c] = std::min(nearest[c], PivotDistance(pivots.back(), db.Record(candidates[c]).histogram));
            if (nearest[c] > nearest[farthest])
                farthest = c;
        }
        pivots.push_back(db.Record(candidates[farthest]).histogram);
    }
    return pivots;
}

PivotIndex::PivotIndex(const std::vector<int>& candidates, const PictureDb& db, int count, int64_t reach)
    : m_reach(reach), m_place(static_cast<size_t>(count))
{
    if (candidates.empty())
        return;
    const std::vector<ColorHistogram> pivots = ChoosePivots(candidates, db);
    std::vector<Candidate> entries;
    std::array<double, kPivots> sum{};
    std::array<double, kPivots> squares{};
    for (int index : candidates) {
        Candidate candidate{{}, index};
        for (int p = 0; p < kPivots; ++p) {
            const int32_t distance = int32_t(PivotDistance(pivots[size_t(p)], db.Record(index).histogram));
            candidate.pivot[size_t(p)] = distance;
            sum[size_t(p)] += distance;
            squares[size_t(p)] += double(distance) * distance;
        }
        entries.push_back(candidate);
    }
    // The two pivots whose distances spread widest order the slices: their windows hold the fewest.
    std::array<int, kPivots> order;
    for (int p = 0; p < kPivots; ++p)
        order[size_t(p)] = p;
    const double n = double(candidates.size());
    auto variance = [&](int q) { return squares[size_t(q)] / n - (sum[size_t(q)] / n) * (sum[size_t(q)] / n); };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return variance(a) > variance(b); });
    int32_t widest = 0;
    for (Candidate& candidate : entries) {
        std::array<int32_t, kPivots> sorted;
        for (int p = 0; p < kPivots; ++p)
            sorted[size_t(p)] = candidate.pivot[size_t(order[size_t(p)])];
        candidate.pivot = sorted;
        widest = std::max(widest, candidate.pivot[0]);
    }
    m_slices.resize(size_t(widest / std::max<int64_t>(reach, 1)) + 1);
    for (const Candidate& candidate : entries)
        m_slices[size_t(candidate.pivot[0] / std::max<int64_t>(reach, 1))].push_back(candidate);
    for (std::vector<Candidate>& slice : m_slices)
        std::sort(slice.begin(), slice.end(),
                  [](const Candidate& a, const Candidate& b) { return a.pivot[1] < b.pivot[1]; });
    Sweep();
}

void PivotIndex::Sweep()
{
    for (size_t s = 0; s < m_slices.size(); ++s) {
        std::vector<Candidate>& slice = m_slices[s];
        std::erase_if(slice, [](const Candidate& c) { return c.index < 0; });
        for (size_t k = 0; k < slice.size(); ++k)
            m_place[size_t(slice[k].index)] = Place{int(s), int(k)};
    }
}

// Visits every live candidate whose pivot distances all lie within reach of the
// leader's; a visit that returns true takes the candidate out.
template <typename Visit> void PivotIndex::ForNear(int leader, Visit visit)
{
    const std::array<int32_t, kPivots> own = At(leader).pivot;
    const int64_t width = std::max<int64_t>(m_reach, 1);
    const int64_t first = std::max<int64_t>(0, (own[0] - m_reach) / width);
    const int64_t last = std::min<int64_t>(int64_t(m_slices.size()) - 1, (own[0] + m_reach) / width);
    for (int64_t s = first; s <= last; ++s) {
        std::vector<Candidate>& slice = m_slices[size_t(s)];
        auto at = std::lower_bound(slice.begin(), slice.end(), int64_t(own[1]) - m_reach,
                                   [](const Candidate& c, int64_t bound) { return c.pivot[1] < bound; });
        for (; at != slice.end() && at->pivot[1] <= int64_t(own[1]) + m_reach; ++at) {
            if (at->index < 0)
                continue;
            bool far = false;
            for (int p = 0; p < kPivots && !far; ++p)
                far = p != 1 && std::abs(int64_t(at->pivot[size_t(p)]) - own[size_t(p)]) > m_reach;
            if (!far && visit(at->index))
                at->index = -1;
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

}  // namespace

uint32_t NoGroupKey(int count)
{
    return count >= int(kNoHistogramKey) ? uint32_t(count) + 1 : kNoGroupKey;
}

// Leaders are taken in index order; a picture that joined a group is out of the run.
int SurveySimilarThumbnails(PictureDb& db, const std::vector<int>& indices, const SurveyProgressCallback& progress)
{
    const int count = db.Count();
    const std::vector<int> candidateList = SurveyCandidates(db, indices);
    std::vector<char> isCandidate(size_t(count), 0);
    for (int index : candidateList)
        isCandidate[size_t(index)] = 1;

    PivotIndex near(candidateList, db, count, kPivotReach);
    const int sweepEvery = std::max(1000, int(candidateList.size()) / 16);
    int led = 0;

    std::vector<Group> groups;
    for (int i = 0; i < count; ++i) {
        if (!isCandidate[size_t(i)])
            continue;
        isCandidate[size_t(i)] = 0;
        near.Remove(i);
        const ColorHistogram leader = db.Record(i).histogram;
        const uint32_t leaderKey = HistogramDistance(leader, leader);
        db.SetSimilarityKey(i, leaderKey);
        Group group{i, {}};
        // Every earlier picture has led or joined already, so all those left come later.
        near.ForNear(i, [&](int j) {
            const uint32_t key = HistogramDistance(leader, db.Record(j).histogram);
            db.SetSimilarityKey(j, key);
            if (!Joins(leaderKey, key))
                return false;
            group.members.push_back(j);
            isCandidate[size_t(j)] = 0;
            return true;
        });
        if (!group.members.empty())
            groups.push_back(std::move(group));
        if (++led % sweepEvery == 0)
            near.Sweep();
        if (i % 10 == 0 && progress && !progress(i, count))
            return -1;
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
