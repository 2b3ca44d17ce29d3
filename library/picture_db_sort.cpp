// Sort orders of the record list and the lookups that rely on them. Every
// case-insensitive order and every bisection use the one CP932 comparison, so a
// bisection always agrees with the sort it searches.
#include "library/picture_db.h"

#include "common/sjis_text.h"
#include "library/db_messages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>
#include <unordered_map>

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Folds the ASCII capitals of eight bytes below 0x80 at once: a byte has its high
// bit set after adding 0x3F exactly when it is at least "A", after adding 0x25
// when it is past "Z"; no sum can carry into the next byte.
uint64_t FoldAscii8(uint64_t bytes)
{
    uint64_t capitals = (bytes + 0x3F3F3F3F3F3F3F3Full) & ~(bytes + 0x2525252525252525ull) & kHighBits;
    return bytes | (capitals >> 2);
}

uint64_t Load8(const char* at)
{
    uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    return bytes;
}

// The order of paths, folders and captions: SjisCompareNoCase exactly, with a
// fast walk over the ASCII head that most paths share. Up to the first byte of
// 0x80 or above both texts stand on a character boundary, so the rest can be
// handed over as it is.
int CompareNoCase(std::string_view a, std::string_view b)
{
    size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    while (i + 8 <= common) {
        uint64_t x = Load8(a.data() + i);
        uint64_t y = Load8(b.data() + i);
        if (((x | y) & kHighBits) != 0 || FoldAscii8(x) != FoldAscii8(y))
            break;
        i += 8;
    }
    for (; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            return SjisCompareNoCase(a.substr(i), b.substr(i));
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + ('a' - 'A'));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool NoCaseLess(std::string_view a, std::string_view b)
{
    return CompareNoCase(a, b) < 0;
}

// The path order as a type of its own, so that the sort of the keys can take the
// way by title heads that a comparison sort of the texts cannot.
struct NoCaseOrder {
    bool operator()(std::string_view a, std::string_view b) const { return NoCaseLess(a, b); }
};

std::string_view PathOf(const PictureRecord& record)
{
    return record.path;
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

// The rating and open-count orders: the value in the asked direction, ties to
// the newer item.
struct RankKey {
    int value;
    int32_t time;
};

auto RankLess(bool descending)
{
    return [descending](const RankKey& a, const RankKey& b) {
        if (a.value != b.value)
            return descending ? a.value > b.value : a.value < b.value;
        return a.time > b.time;
    };
}

// Thirty-two bytes of a title from an offset on as CompareNoCase orders titles: a
// single-byte capital in lower case, a double-byte character as it stands, zeros
// past the end, the first byte most significant. Where the heads at one offset of
// two titles that agree before it differ, they order the titles as CompareNoCase
// does. A lead byte without its trail byte orders by a rule of its own (before any
// character it could start), so a head ends after it with zeros. Thirty-two bytes
// tell apart nearly all titles of a folder, so few are ever read a second time.
constexpr size_t kHeadBytes = 32;

struct TitleHead {
    std::array<uint64_t, kHeadBytes / 8> words;  // MakeHead sets every one
    bool operator==(const TitleHead&) const = default;
    bool operator<(const TitleHead& other) const
    {
        for (size_t w = 0; w < words.size(); ++w)
            if (words[w] != other.words[w])
                return words[w] < other.words[w];
        return false;
    }
};

// True when the title goes on past the head and every character before that is in
// it: titles whose heads agree can then be told apart by their next heads.
bool MakeHead(std::string_view title, size_t offset, TitleHead& head)
{
    static_assert(std::endian::native == std::endian::little, "Load8 puts the first byte lowest");
    const size_t end = offset + kHeadBytes;
    char bytes[kHeadBytes] = {};
    // Single bytes up to the offset leave no double-byte character open across it.
    size_t i = 0;
    while (i + 8 <= offset && (Load8(title.data() + i) & kHighBits) == 0)
        i += 8;
    bool exact = true;
    while (i < title.size() && i < end && exact) {
        if (i >= offset && i + 8 <= title.size() && i + 8 <= end) {
            const uint64_t word = Load8(title.data() + i);
            if ((word & kHighBits) == 0) {
                const uint64_t folded = FoldAscii8(word);
                std::memcpy(bytes + (i - offset), &folded, 8);
                i += 8;
                continue;
            }
        }
        const size_t length = SjisCharLength(title, i);
        char c = title[i];
        exact = length == 2 || !IsSjisLeadByte(static_cast<unsigned char>(c));
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
        auto put = [&](size_t at, char byte) {
            if (at >= offset && at < end)
                bytes[at - offset] = byte;
        };
        put(i, c);
        if (length == 2)
            put(i + 1, title[i + 1]);
        i += length;
    }
    for (size_t w = 0; w < head.words.size(); ++w)
        head.words[w] = __builtin_bswap64(Load8(bytes + 8 * w));
    return exact && title.size() > end;
}

// One record in the directory order: the place of its folder and its title's head,
// both turned round for the descending order, and its position, which settles ties
// so that equal items keep their previous order.
struct DirectoryKey {
    TitleHead head;
    uint32_t folderRank;
    uint32_t index : 31;
    uint32_t continues : 1;  // what MakeHead answered
};

bool KeyLess(const DirectoryKey& a, const DirectoryKey& b)
{
    if (a.folderRank != b.folderRank)
        return a.folderRank < b.folderRank;
    return a.head < b.head;
}

bool SameHead(const DirectoryKey& a, const DirectoryKey& b)
{
    return a.folderRank == b.folderRank && a.head == b.head;
}

void SetHead(DirectoryKey& key, std::string_view title, size_t offset, bool ascending)
{
    TitleHead head;
    key.continues = MakeHead(title, offset, head);
    if (!ascending)
        for (uint64_t& word : head.words)
            word = ~word;
    key.head = head;
}

// The distinct folders of the library, numbered as met, and their ranks in
// CompareNoCase order; folders that compare equal share one. A library has far
// fewer folders than items, so only the distinct ones are sorted as text.
class FolderNumbers {
public:
    uint32_t SlotOf(std::string_view folder)
    {
        auto [at, added] = m_slotOfFolder.try_emplace(folder, uint32_t(m_folders.size()));
        if (added)
            m_folders.push_back(folder);
        return at->second;
    }

    std::vector<uint32_t> RankOfSlot() const
    {
        std::vector<uint32_t> sorted(m_folders.size());
        std::iota(sorted.begin(), sorted.end(), 0u);
        std::sort(sorted.begin(), sorted.end(),
                  [this](uint32_t a, uint32_t b) { return CompareNoCase(m_folders[a], m_folders[b]) < 0; });
        std::vector<uint32_t> rankOfSlot(m_folders.size());
        uint32_t rank = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0 && CompareNoCase(m_folders[sorted[i - 1]], m_folders[sorted[i]]) != 0)
                ++rank;
            rankOfSlot[sorted[i]] = rank;
        }
        return rankOfSlot;
    }

private:
    std::unordered_map<std::string_view, uint32_t> m_slotOfFolder;
    std::vector<std::string_view> m_folders;
};

// Runs of keys with the same folder and head are put in order by what follows.
// textOf(index) gives the text of the key with that index.
template <typename TextOf>
void OrderTiedTexts(std::span<DirectoryKey> keys, size_t offset, bool ascending, const TextOf& textOf);

template <typename TextOf>
void OrderRuns(std::span<DirectoryKey> keys, size_t offset, bool ascending, const TextOf& textOf)
{
    for (auto run = keys.begin(); run != keys.end();) {
        const auto next = std::find_if(run + 1, keys.end(), [&](const DirectoryKey& k) { return !SameHead(*run, k); });
        if (next - run > 1)
            OrderTiedTexts(std::span<DirectoryKey>(run, next), offset + kHeadBytes, ascending, textOf);
        run = next;
    }
}

// Keys of one folder whose texts agree up to the offset. While they all go on,
// their next heads order them; otherwise the texts are compared as text.
template <typename TextOf>
void OrderTiedTexts(std::span<DirectoryKey> tied, size_t offset, bool ascending, const TextOf& textOf)
{
    if (std::all_of(tied.begin(), tied.end(), [](const DirectoryKey& key) { return key.continues; })) {
        for (DirectoryKey& key : tied)
            SetHead(key, textOf(key.index), offset, ascending);
        std::sort(tied.begin(), tied.end(), KeyLess);
        OrderRuns(tied, offset, ascending, textOf);
        return;
    }
    std::sort(tied.begin(), tied.end(), [&](const DirectoryKey& a, const DirectoryKey& b) {
        const int order = CompareNoCase(textOf(a.index), textOf(b.index));
        return order != 0 ? (ascending ? order < 0 : order > 0) : a.index < b.index;
    });
}

// The keys in the records' order, each with the place of its folder in the order.
// Paths and titles lie apart from the records, one cache miss each: they are
// fetched a few records ahead, so that the misses overlap rather than follow one
// another.
std::vector<DirectoryKey> DirectoryKeys(const std::vector<PictureRecord>& records, bool ascending,
                                        uint32_t& folderPlaces)
{
    constexpr size_t kAhead = 8;
    FolderNumbers folders;
    std::vector<DirectoryKey> keys;
    keys.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (i + kAhead < records.size()) {
            __builtin_prefetch(records[i + kAhead].path.data());
            __builtin_prefetch(records[i + kAhead].title.data());
        }
        DirectoryKey& key = keys.emplace_back();
        key.folderRank = folders.SlotOf(records[i].FolderPart());  // the place once all folders are known
        key.index = uint32_t(i);
        SetHead(key, records[i].title, 0, ascending);
    }
    const std::vector<uint32_t> rankOfSlot = folders.RankOfSlot();
    folderPlaces = rankOfSlot.empty() ? 0 : *std::max_element(rankOfSlot.begin(), rankOfSlot.end()) + 1;
    for (DirectoryKey& key : keys)
        key.folderRank = ascending ? rankOfSlot[key.folderRank] : folderPlaces - 1 - rankOfSlot[key.folderRank];
    return keys;
}

uint8_t HeadByte(const DirectoryKey& key, size_t byte)
{
    return uint8_t(key.head.words[byte / 8] >> (56 - 8 * (byte % 8)));
}

// Keys of one folder whose heads agree before the byte, sorted by their heads one
// byte at a time: a pass counts and places, with no comparisons whose outcome the
// processor must guess. Small groups are left to the comparison sort, and keys
// whose heads agree whole are left together for the titles' next heads.
void SortHeadsFrom(std::span<DirectoryKey> keys, size_t byte, std::span<DirectoryKey> scratch)
{
    constexpr size_t kSmall = 32;
    for (; byte < kHeadBytes; ++byte) {
        if (keys.size() <= kSmall) {
            std::sort(keys.begin(), keys.end(), KeyLess);
            return;
        }
        std::array<size_t, 257> start{};
        for (const DirectoryKey& key : keys)
            ++start[HeadByte(key, byte) + 1];
        if (std::find(start.begin(), start.end(), keys.size()) != start.end())
            continue;  // one byte value for all: nothing to place
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::array<size_t, 256> next;
        std::copy(start.begin(), start.end() - 1, next.begin());
        for (const DirectoryKey& key : keys)
            scratch[next[HeadByte(key, byte)]++] = key;
        std::copy(scratch.begin(), scratch.begin() + ptrdiff_t(keys.size()), keys.begin());
        for (size_t value = 0; value < 256; ++value)
            if (start[value + 1] - start[value] > 1)
                SortHeadsFrom(keys.subspan(start[value], start[value + 1] - start[value]), byte + 1, scratch);
        return;
    }
}

// The keys of each folder together, in the folders' order, with one counting pass;
// the start of each folder's keys in `sorted`, and after the last, their count.
std::vector<size_t> PlaceByFolder(const std::vector<DirectoryKey>& keys, uint32_t folderPlaces,
                                  std::span<DirectoryKey> sorted)
{
    std::vector<size_t> start(size_t(folderPlaces) + 1, 0);
    for (const DirectoryKey& key : keys)
        ++start[key.folderRank + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (const DirectoryKey& key : keys)
        sorted[next[key.folderRank]++] = key;
    return start;
}

// Gives each record its rank in the sorted keys, counted upwards whatever the
// direction, equal folder and title sharing one; the number of ranks. Titles whose
// heads differ differ, so only those with equal heads are compared as text.
uint32_t RankFolderTitles(std::vector<PictureRecord>& records, std::span<const DirectoryKey> sorted, bool ascending)
{
    std::vector<uint32_t> place(sorted.size());
    uint32_t rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0) {
            const DirectoryKey& before = sorted[i - 1];
            const DirectoryKey& key = sorted[i];
            if (!SameHead(before, key) || CompareNoCase(records[before.index].title, records[key.index].title) != 0)
                ++rank;
        }
        place[i] = rank;
    }
    const uint32_t ranks = sorted.empty() ? 0 : rank + 1;
    for (size_t i = 0; i < sorted.size(); ++i)
        records[sorted[i].index].folderTitleRank = ascending ? place[i] : ranks - 1 - place[i];
    return ranks;
}

// The directory order: by folder, then by title, both with CompareNoCase. Folders
// and titles are taken out once as numbers that order the same way wherever they
// differ, so almost every comparison is one of integers; only the titles of a run
// that agree in their heads are read again. The lists are large and fresh memory
// costs a page fault per page, so the keys in the records' order serve as the
// scratch space of the sort once placed by folder, and the sorted list is not
// cleared before it is filled. Each record is left with its rank in the order.
std::vector<int> FolderTitleOrder(std::vector<PictureRecord>& records, bool ascending, uint32_t& ranks)
{
    uint32_t folderPlaces = 0;
    std::vector<DirectoryKey> keys = DirectoryKeys(records, ascending, folderPlaces);
    const auto sortedKeys = std::make_unique_for_overwrite<DirectoryKey[]>(keys.size());
    const std::span<DirectoryKey> sorted(sortedKeys.get(), keys.size());
    const std::vector<size_t> start = PlaceByFolder(keys, folderPlaces, sorted);
    for (size_t folder = 0; folder < folderPlaces; ++folder)
        SortHeadsFrom(sorted.subspan(start[folder], start[folder + 1] - start[folder]), 0, keys);
    OrderRuns(sorted, 0, ascending, [&records](uint32_t index) -> std::string_view { return records[index].title; });
    ranks = RankFolderTitles(records, sorted, ascending);
    std::vector<int> order(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        order[i] = int(sorted[i].index);
    return order;
}

// Text keys are copied into one block before sorting: the comparisons then read
// neighbouring memory instead of a heap string per record.
class KeyArena {
public:
    explicit KeyArena(size_t bytes) { m_text.reserve(bytes); }
    template <typename Key> Key Hold(const Key& key) { return key; }
    std::string_view Hold(std::string_view text)
    {
        size_t at = m_text.size();
        m_text.append(text);
        return std::string_view(m_text).substr(at, text.size());
    }

    static size_t SizeOf(std::string_view text) { return text.size(); }
    template <typename Key> static size_t SizeOf(const Key&) { return 0; }

private:
    std::string m_text;
};

template <typename Key, typename Less>
void SortKeyed(std::vector<std::pair<Key, int>>& keyed, Less less, bool stable)
{
    auto byKey = [&less](const std::pair<Key, int>& a, const std::pair<Key, int>& b) { return less(a.first, b.first); };
    if (stable)
        std::stable_sort(keyed.begin(), keyed.end(), byKey);
    else
        std::sort(keyed.begin(), keyed.end(), byKey);
}

// Paths as the directory order takes titles: their heads sorted a byte at a time,
// and only paths whose heads agree read again. A comparison sort would read two
// paths and fold their letters at each of its millions of comparisons.
void SortKeyed(std::vector<std::pair<std::string_view, int>>& keyed, NoCaseOrder, bool)
{
    const auto keyMemory = std::make_unique_for_overwrite<DirectoryKey[]>(keyed.size() * 2);
    const std::span<DirectoryKey> keys(keyMemory.get(), keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
        keys[i].folderRank = 0;
        keys[i].index = uint32_t(i);
        SetHead(keys[i], keyed[i].first, 0, true);
    }
    SortHeadsFrom(keys, 0, std::span<DirectoryKey>(keyMemory.get() + keyed.size(), keyed.size()));
    OrderRuns(keys, 0, true, [&keyed](uint32_t index) { return keyed[index].first; });
    std::vector<std::pair<std::string_view, int>> sorted;
    sorted.reserve(keyed.size());
    for (const DirectoryKey& key : keys)
        sorted.push_back(keyed[key.index]);
    keyed.swap(sorted);
}

template <typename T>
auto Ascending(bool ascending)
{
    return [ascending](const T& a, const T& b) { return ascending ? a < b : b < a; };
}

}  // namespace

void PictureDb::MarkSorted(int32_t key)
{
    m_sortKey = key;
    m_orderStale = false;
    m_matchesInFront = m_matchesFirst;
}

// Each record's key is taken out once into one compact array, which is sorted with
// the record positions; the records then move once each, in place. With the matches
// first only the matches are sorted: the rest stays in place (LeaveTheRestInPlace).
template <typename KeyOf, typename Less>
void PictureDb::SortRecords(KeyOf keyOf, Less less, bool stable)
{
    std::vector<int> order = KeyOrder(RecordsToOrder(), keyOf, less, stable);
    if (m_matchesFirst) {
        const size_t front = order.size();
        order.resize(m_records.size());
        LeaveTheRestInPlace(order, front);
    }
    ApplyOrder(order);
    m_sortTheRest = [this, keyOf, less, stable](size_t front) { SortRestBehind(front, keyOf, less, stable); };
}

// The positions of the records given, in the order of their keys.
template <typename KeyOf, typename Less>
std::vector<int> PictureDb::KeyOrder(const std::vector<int>& records, KeyOf keyOf, Less less, bool stable) const
{
    using Key = decltype(keyOf(m_records.front()));
    size_t textBytes = 0;
    for (int i : records)
        textBytes += KeyArena::SizeOf(keyOf(m_records[size_t(i)]));
    KeyArena arena(textBytes);
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(records.size());
    for (int i : records)
        keyed.emplace_back(arena.Hold(keyOf(m_records[size_t(i)])), i);
    auto byKey = [&less](const std::pair<Key, int>& a, const std::pair<Key, int>& b) { return less(a.first, b.first); };
    // A list already in the order, or in two runs of it, is merged in one pass; a
    // merge keeps ties in their places, as the stable sort would.
    const auto secondRun = std::is_sorted_until(keyed.begin(), keyed.end(), byKey);
    if (secondRun != keyed.end() && std::is_sorted(secondRun, keyed.end(), byKey))
        std::inplace_merge(keyed.begin(), secondRun, keyed.end(), byKey);
    else if (secondRun != keyed.end())
        SortKeyed(keyed, less, stable);
    std::vector<int> order;
    order.reserve(m_records.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}

// The records before `front` stay where they lie; those from it on are sorted.
template <typename KeyOf, typename Less>
void PictureDb::SortRestBehind(size_t front, KeyOf keyOf, Less less, bool stable)
{
    std::vector<int> rest(m_records.size() - front);
    std::iota(rest.begin(), rest.end(), int(front));
    rest = KeyOrder(rest, keyOf, less, stable);
    std::vector<int> order(front);
    std::iota(order.begin(), order.end(), 0);
    order.insert(order.end(), rest.begin(), rest.end());
    ApplyOrder(order);
}

void PictureDb::SortTheRest()
{
    if (!m_matchesInFront || !m_sortTheRest)
        return;
    size_t front = 0;
    while (front < m_records.size() && m_records[front].searchMatch)
        ++front;
    m_sortTheRest(front);
}

// Every record, or with the matches first the matches alone: the rest is then placed
// by LeaveTheRestInPlace, not by the sort.
std::vector<int> PictureDb::RecordsToOrder() const
{
    std::vector<int> records;
    records.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!m_matchesFirst || m_records[i].searchMatch)
            records.push_back(int(i));
    return records;
}

void PictureDb::PartitionMatchesFirst(std::vector<int>& order) const
{
    const auto rest = std::stable_partition(order.begin(), order.end(),
                                            [this](int i) { return m_records[size_t(i)].searchMatch != 0; });
    LeaveTheRestInPlace(order, size_t(rest - order.begin()));
}

// The search view lists the matches only, so only they need the sort's order. Each
// record of the rest that already lies behind the matches stays where it is, and
// those the matches push out take the places the matches came from: a key typed
// into the search bar moves the records that change places, not the whole library.
// order[0, front) holds the matches' old places.
void PictureDb::LeaveTheRestInPlace(std::vector<int>& order, size_t front)
{
    std::vector<uint8_t> goesInFront(order.size(), 0);
    for (size_t i = 0; i < front; ++i)
        goesInFront[size_t(order[i])] = 1;
    size_t pushedOut = 0;
    for (size_t at = front; at < order.size(); ++at) {
        if (!goesInFront[at]) {
            order[at] = int(at);
            continue;
        }
        while (goesInFront[pushedOut])
            ++pushedOut;
        order[at] = int(pushedOut++);
    }
}

// Equal folder and title keep their order, as in the full sort; with the matches
// first, the matches are in the order and the rest stays in place.
std::vector<int> PictureDb::FolderTitleOrderByRanks(bool ascending) const
{
    const size_t ranks = m_folderTitleRankCount;
    const std::vector<int> counted = RecordsToOrder();
    std::vector<uint32_t> place(counted.size());
    std::vector<uint32_t> start(ranks + 1, 0);
    for (size_t k = 0; k < counted.size(); ++k) {
        const uint32_t rank = m_records[size_t(counted[k])].folderTitleRank;
        place[k] = uint32_t(ascending ? rank : ranks - 1 - rank);
        ++start[place[k] + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> order(m_records.size());
    for (size_t k = 0; k < counted.size(); ++k)
        order[start[place[k]]++] = counted[k];
    if (m_matchesFirst)
        LeaveTheRestInPlace(order, counted.size());
    return order;
}

// A cycle jumps across the whole list and a record spans several cache lines: the
// records a few steps further along the cycle are fetched while the current one moves.
static void PrefetchRecord(const PictureRecord* record)
{
    const char* bytes = reinterpret_cast<const char*>(record);
    for (size_t line = 0; line < sizeof(PictureRecord); line += 64)
        __builtin_prefetch(bytes + line);
}

// order[i] is the old position of the record that goes to position i. Following
// each cycle moves every record once, without a second list.
void PictureDb::ApplyOrder(std::vector<int>& order)
{
    constexpr int kAhead = 4;
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == int(start))
            continue;
        NoteReorder();
        // `ahead` walks the same cycle kAhead steps in front; the entries it reads
        // are still the old ones, since the moves have not reached them.
        size_t ahead = start;
        for (int step = 0; step < kAhead && order[ahead] != int(start); ++step) {
            ahead = size_t(order[ahead]);
            PrefetchRecord(m_records.data() + ahead);
        }
        PictureRecord held = std::move(m_records[start]);
        size_t at = start;
        while (order[at] != int(start)) {
            if (order[ahead] != int(start)) {
                ahead = size_t(order[ahead]);
                PrefetchRecord(m_records.data() + ahead);
            }
            size_t from = size_t(order[at]);
            m_records[at] = std::move(m_records[from]);
            order[at] = int(at);
            at = from;
        }
        m_records[at] = std::move(held);
        order[at] = int(at);
    }
}

// The skip rule: a request for the order the list is already in costs nothing.
template <typename KeyOf, typename Less>
bool PictureDb::SortWithKey(int32_t key, KeyOf keyOf, Less less, bool stable)
{
    bool sorts = NeedsSort(key);
    if (sorts)
        SortRecords(keyOf, less, stable);
    MarkSorted(key);
    return sorts;
}

bool PictureDb::SortByDateIfNeeded()
{
    return SortWithKey(kSortDate, DateOf, std::less<double>(), false);
}

bool PictureDb::SortByDate()
{
    SortRecords(DateOf, std::less<double>(), false);
    MarkSorted(kSortDate);
    return true;
}

bool PictureDb::SortByTimeIfNeeded()
{
    return SortWithKey(kSortTime, [](const PictureRecord& r) { return r.entry.time; }, std::less<int32_t>(), false);
}

bool PictureDb::SortByPath()
{
    return SortWithKey(kSortPath, PathOf, NoCaseOrder{}, false);
}

bool PictureDb::FetchAllPaths(const SortProgressCallback& callback)
{
    bool sorts = NeedsSort(kSortPath);
    if (sorts)
        SortByPathWithProgress(callback);
    MarkSorted(kSortPath);
    return sorts;
}

void PictureDb::SortByPathWithProgress(const SortProgressCallback& callback)
{
    SortProgress progress;
    progress.total = uint32_t(Count());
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
    SortRecords(PathOf, NoCaseOrder{}, false);
    if (callback) {
        progress.text = UiString(kUiSortDone);
        callback(progress);
    }
}

bool PictureDb::SortByOpenCount(bool descending)
{
    return SortWithKey(kSortOpenCount, [](const PictureRecord& r) { return RankKey{r.entry.openCount, r.entry.time}; },
                       RankLess(descending), true);
}

bool PictureDb::SortByNewestIfNeeded()
{
    return SortWithKey(kSortNewest, [](const PictureRecord& r) { return r.entry.time; }, std::greater<int32_t>(), false);
}

bool PictureDb::SortBySimilarity()
{
    return SortWithKey(kSortSimilarity, [](const PictureRecord& r) { return r.similarityKey; }, std::less<uint32_t>(),
                       false);
}

bool PictureDb::SortByStars(bool descending)
{
    return SortWithKey(kSortStars, [](const PictureRecord& r) { return RankKey{r.entry.flags & 0x0E, r.entry.time}; },
                       RankLess(descending), true);
}

bool PictureDb::SortByFileSize(bool descending)
{
    return SortWithKey(kSortFileSize, [](const PictureRecord& r) { return r.entry.fileSize; },
                       Ascending<uint32_t>(!descending), false);
}

bool PictureDb::SortByPixels(bool descending)
{
    return SortWithKey(kSortPixels, PixelsOf, Ascending<int32_t>(!descending), false);
}

bool PictureDb::SortByExtension(bool ascending)
{
    return SortWithKey(kSortExtension, ExtensionOf, [ascending](std::string_view a, std::string_view b) {
        return ascending ? NoCaseLess(a, b) : NoCaseLess(b, a);
    }, false);
}

bool PictureDb::SortByAspect(bool descending)
{
    return SortWithKey(kSortAspect, AspectOf, Ascending<double>(!descending), false);
}

// The full sort ranks the records; until a path, a title or the set of records
// changes, the directory order (and the search view's, matches first, at each key
// typed) is counted out from those ranks with no comparison of texts.
bool PictureDb::SortByFolderTitle(bool ascending)
{
    int32_t key = ascending ? kSortFolderTitleAscending : kSortFolderTitleDescending;
    if (!NeedsSort(key)) {
        MarkSorted(key);
        return false;
    }
    std::vector<int> order;
    if (FolderTitleRanksAreCurrent()) {
        order = FolderTitleOrderByRanks(ascending);
    } else {
        order = FolderTitleOrder(m_records, ascending, m_folderTitleRankCount);
        m_folderTitleRanksAt = m_contentChanges;
        if (m_matchesFirst)
            PartitionMatchesFirst(order);
    }
    ApplyOrder(order);
    MarkSorted(key);
    // The stored ranks are those of the ascending order; equal ones keep their order.
    m_sortTheRest = [this, ascending](size_t front) {
        if (!FolderTitleRanksAreCurrent()) {
            FolderTitleOrder(m_records, ascending, m_folderTitleRankCount);
            m_folderTitleRanksAt = m_contentChanges;
        }
        SortRestBehind(front, [](const PictureRecord& r) { return r.folderTitleRank; }, Ascending<uint32_t>(ascending),
                       true);
    };
    return true;
}

bool PictureDb::SortByUrl(bool ascending)
{
    int32_t key = ascending ? kSortUrlAscending : kSortUrlDescending;
    return SortWithKey(key, [](const PictureRecord& r) { return std::string_view(r.url); },
                       Ascending<std::string_view>(ascending), false);
}

void PictureDb::SortMatchesFirst()
{
    std::vector<int> order(m_records.size());
    std::iota(order.begin(), order.end(), 0);
    PartitionMatchesFirst(order);
    ApplyOrder(order);
    m_matchesInFront = true;
}

int PictureDb::FindByPath(const std::string& path) const
{
    auto at = std::lower_bound(m_records.begin(), m_records.end(), path,
                               [](const PictureRecord& r, const std::string& p) { return CompareNoCase(r.path, p) < 0; });
    if (at == m_records.end() || CompareNoCase(at->path, path) != 0)
        return -1;
    return int(at - m_records.begin());
}

int PictureDb::FindInsertPosition(std::string_view path) const
{
    auto at = std::upper_bound(m_records.begin(), m_records.end(), path,
                               [](std::string_view p, const PictureRecord& r) { return CompareNoCase(p, r.path) < 0; });
    return int(at - m_records.begin());
}

// The last record not greater than the path; 0 both when there is none and when
// every record qualifies, as the folder lookups expect.
int PictureDb::FindPathPosition(std::string_view path) const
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

int PictureDb::FindPathLinear(std::string_view path) const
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
        std::string_view prefix = m_records[size_t(i)].url;
        if (!prefix.empty() && url.compare(0, prefix.size(), prefix) == 0)
            return i;
    }
    return -1;
}
