#include "library/similar_survey.h"

#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cmath>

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
// join bound 7 * 195840 / 200 above the leader's key, plus less than one unit of
// truncation for each of the 48 bins.
int64_t PivotReach(uint32_t leaderKey)
{
    return 4 * (int64_t(leaderKey) + 6855 + kHistogramBins);
}

constexpr int kPivots = 3;

struct Candidate {
    int index;
    std::array<int64_t, kPivots> pivot;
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

    std::vector<Candidate> byPivot;
    std::vector<int64_t> firstPivot;
    if (!candidateList.empty()) {
        const std::vector<ColorHistogram> pivots = ChoosePivots(candidateList, db);
        for (int index : candidateList) {
            Candidate candidate{index, {}};
            for (int p = 0; p < kPivots; ++p)
                candidate.pivot[size_t(p)] = PivotDistance(pivots[size_t(p)], db.Record(index).histogram);
            byPivot.push_back(candidate);
        }
        std::sort(byPivot.begin(), byPivot.end(),
                  [](const Candidate& a, const Candidate& b) { return a.pivot[0] < b.pivot[0]; });
        for (const Candidate& candidate : byPivot)
            firstPivot.push_back(candidate.pivot[0]);
    }
    std::vector<std::array<int64_t, kPivots>> pivotOf(static_cast<size_t>(count));
    for (const Candidate& candidate : byPivot)
        pivotOf[size_t(candidate.index)] = candidate.pivot;

    std::vector<Group> groups;
    for (int i = 0; i < count; ++i) {
        if (!isCandidate[size_t(i)])
            continue;
        isCandidate[size_t(i)] = 0;
        const ColorHistogram leader = db.Record(i).histogram;
        const uint32_t leaderKey = HistogramDistance(leader, leader);
        db.SetSimilarityKey(i, leaderKey);
        const int64_t reach = PivotReach(leaderKey);
        const std::array<int64_t, kPivots>& own = pivotOf[size_t(i)];
        Group group{i, {}};
        auto at = std::lower_bound(firstPivot.begin(), firstPivot.end(), own[0] - reach);
        auto end = std::upper_bound(firstPivot.begin(), firstPivot.end(), own[0] + reach);
        for (size_t k = size_t(at - firstPivot.begin()); k < size_t(end - firstPivot.begin()); ++k) {
            const Candidate& other = byPivot[k];
            const int j = other.index;
            if (j <= i || !isCandidate[size_t(j)])
                continue;
            bool far = false;
            for (int p = 1; p < kPivots && !far; ++p)
                far = std::llabs(other.pivot[size_t(p)] - own[size_t(p)]) > reach;
            if (far)
                continue;
            const uint32_t key = HistogramDistance(leader, db.Record(j).histogram);
            db.SetSimilarityKey(j, key);
            if (Joins(leaderKey, key)) {
                group.members.push_back(j);
                isCandidate[size_t(j)] = 0;
            }
        }
        if (!group.members.empty())
            groups.push_back(std::move(group));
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
