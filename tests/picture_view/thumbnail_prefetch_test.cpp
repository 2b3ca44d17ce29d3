/*
 * Runs ThumbnailPrefetch against a fake store whose clock advances by a set decode time per load,
 * so time limits are tested without waiting. The prefetcher reads that clock through one callback
 * and reports changes of the loaded count through another. Tests set up which records are loaded,
 * call the prefetch and evict steps directly or through OnTick, and compare the loaded ranges that
 * remain. The expected numbers all follow from a margin of 125 records on each side of the drawn
 * ones.
 */
#include "picture_view/thumbnail_prefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>
#include "tests/support/case_name.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// A library of `count` records whose decodes each take `decodeTime` on a clock that
// moves only when something is decoded.
class FakeStore : public ThumbnailStore {
public:
    explicit FakeStore(int count) : loaded(size_t(count), false) {}

    int Count() const override { return int(loaded.size()); }
    bool IsLoaded(int index) const override { return loaded.at(size_t(index)); }
    // Repeated loads of one index are logged again, so the log shows order and repetition that the
    // flags cannot. An index outside the library throws.
    void Load(int index) override
    {
        loaded.at(size_t(index)) = true;
        loads.push_back(index);
        now += decodeTime;
    }
    void Free(int index) override { loaded.at(size_t(index)) = false; }
    int LoadedCount() const override { return int(std::count(loaded.begin(), loaded.end(), true)); }

    // Includes both ends and sets the flags directly, so neither the load log nor the clock
    // changes. The range must lie inside the library, as nothing checks it here.
    void LoadRange(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            loaded[size_t(i)] = true;
    }
    // The loaded indices as closed ranges.
    std::vector<std::pair<int, int>> LoadedRanges() const
    {
        std::vector<std::pair<int, int>> ranges;
        for (int i = 0; i < Count(); ++i) {
            if (!loaded[size_t(i)])
                continue;
            // An index extends the last range only if it follows directly: 1, 2 and 5 loaded give
            // {1, 2} and {5, 5}.
            if (!ranges.empty() && ranges.back().second == i - 1)
                ranges.back().second = i;
            else
                ranges.emplace_back(i, i);
        }
        return ranges;
    }

    std::vector<bool> loaded;
    std::vector<int> loads;
    TimePoint now{};
    std::chrono::milliseconds decodeTime{0};
};

using Ranges = std::vector<std::pair<int, int>>;

class PrefetchTest : public ::testing::Test {
protected:
    FakeStore store{1000};
    int countReports = 0;
    // Declared after the store and the counter because it is built from the one and its callbacks
    // use both.
    ThumbnailPrefetch prefetch{store, [this] { return store.now; }, [this] { ++countReports; }};
};

TEST_F(PrefetchTest, OneOrNoDrawnRecordDoesNothing)
{
    store.LoadRange(0, 999);
    // All 1000 records are loaded against a limit of 10, so only the short drawn list can be what
    // holds eviction back.
    for (const std::vector<int>& drawn : {std::vector<int>{}, std::vector<int>{500}}) {
        EXPECT_FALSE(prefetch.PrefetchThumbnails(drawn));
        EXPECT_FALSE(prefetch.EvictThumbnails(drawn, 10));
    }
    EXPECT_EQ(store.LoadedCount(), 1000);
    EXPECT_EQ(countReports, 0);
}

struct WindowCase {
    std::vector<int> drawn;
    std::pair<int, int> loaded;
    friend void PrintTo(const WindowCase& c, std::ostream* os) { case_name::PrintList(c.drawn, os); }
};

class PrefetchWindowTest : public PrefetchTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(PrefetchWindowTest, LoadsTheDrawnRecordsWithAMarginOnEachSide)
{
    EXPECT_TRUE(prefetch.PrefetchThumbnails(GetParam().drawn));
    EXPECT_EQ(store.LoadedRanges(), Ranges{GetParam().loaded});
    // One report comes for each record loaded: 175 to 445 makes 271.
    EXPECT_EQ(countReports, GetParam().loaded.second - GetParam().loaded.first + 1);
}

// The first window is 300 - 125 to 320 + 125; the other two are cut off at the ends of the
// library.
INSTANTIATE_TEST_SUITE_P(Windows, PrefetchWindowTest, ::testing::Values(
    WindowCase{{300, 305, 320}, {175, 445}},
    WindowCase{{0, 9}, {0, 134}},          // at the top of the list
    WindowCase{{950, 999}, {825, 999}}));  // at its end

TEST_F(PrefetchTest, ATickStopsWhenItsTimeIsUpAndTheNextCarriesOn)
{
    // At 3 ms a load, a tick still starts one with 9 ms used and stops at 12 ms, which makes four
    // loads.
    store.decodeTime = 3ms;
    const std::vector<int> drawn{300, 320};

    prefetch.PrefetchThumbnails(drawn);
    EXPECT_EQ(store.loads, (std::vector<int>{175, 176, 177, 178}));
    store.loaded[177] = false;  // freed meanwhile: the next tick starts from the window's start again
    prefetch.PrefetchThumbnails(drawn);
    // The second tick passes over 175, 176 and 178, which are still loaded, and spends its four
    // loads on 177 and 179 to 181.
    EXPECT_EQ(store.loads, (std::vector<int>{175, 176, 177, 178, 177, 179, 180, 181}));
}

TEST_F(PrefetchTest, EvictionFreesTheFarEndFirstThenTheStartUntilBelowTheLimit)
{
    store.LoadRange(0, 999);

    EXPECT_TRUE(prefetch.EvictThumbnails({400, 410, 420}, 500));

    // 999 down to 546 (last + 126) leaves 546 loaded; then 0 up to 46 brings it to 499.
    EXPECT_EQ(store.LoadedRanges(), (Ranges{{47, 545}}));
    // 454 records from the far end and 47 from the start, one report each.
    EXPECT_EQ(countReports, 501);
}

TEST_F(PrefetchTest, EvictionNeverFreesNearTheDrawnRecords)
{
    store.LoadRange(0, 999);

    // A limit of 10 cannot be met, because the 271 records from 275 to 545 are protected; eviction
    // stops there with the limit still exceeded.
    EXPECT_TRUE(prefetch.EvictThumbnails({400, 420}, 10));

    EXPECT_EQ(store.LoadedRanges(), (Ranges{{275, 545}}));
}

TEST_F(PrefetchTest, EvictionBelowTheLimitFreesNothing)
{
    // 499 loaded is already below 500, though every one of them lies far from the drawn records.
    store.LoadRange(0, 498);

    EXPECT_FALSE(prefetch.EvictThumbnails({900, 920}, 500));
    EXPECT_EQ(store.LoadedCount(), 499);
}

TEST_F(PrefetchTest, FiveTicksPrefetchAndTheSixthEvicts)
{
    store.LoadRange(900, 999);
    const std::vector<int> drawn{400, 420};

    // Decoding takes no time here, so the first tick fills the whole window. The 371 loaded
    // records then exceed the limit of 100, yet nothing is freed before the sixth tick.
    for (int tick = 1; tick <= 5; ++tick)
        prefetch.OnTick({}, drawn, 100);
    EXPECT_EQ(store.LoadedRanges(), (Ranges{{275, 545}, {900, 999}}));
    EXPECT_EQ(prefetch.TickCount(), 5);

    prefetch.OnTick({}, drawn, 100);
    // Only the records outside the window go, and the count starts again from 0.
    EXPECT_EQ(store.LoadedRanges(), (Ranges{{275, 545}}));
    EXPECT_EQ(prefetch.TickCount(), 0);
}

// A load may open a message box, whose event loop delivers the next tick meanwhile.
TEST_F(PrefetchTest, ATickThatComesDuringATickDoesNothing)
{
    int nestedLoads = -1;
    class ReenteringStore : public FakeStore {
    public:
        using FakeStore::FakeStore;
        void Load(int index) override
        {
            FakeStore::Load(index);
            // The callback is cleared before it runs, so it fires for the first load only.
            if (onLoad)
                std::exchange(onLoad, nullptr)();
        }
        std::function<void()> onLoad;
    } reentering(1000);
    ThumbnailPrefetch nested(reentering, [&] { return reentering.now; }, [] {});
    reentering.onLoad = [&] {
        const size_t before = reentering.loads.size();
        nested.OnTick({}, {300, 320}, 100);
        nestedLoads = int(reentering.loads.size() - before);
    };

    nested.OnTick({}, {300, 320}, 100);

    EXPECT_EQ(nestedLoads, 0);
    // The inner tick is not counted either, and the outer one still finishes its window.
    EXPECT_EQ(nested.TickCount(), 1);
    EXPECT_EQ(reentering.LoadedRanges(), (Ranges{{175, 445}}));
}

struct HoldCase {
    const char* name;
    PrefetchHold hold;
    friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};
class PrefetchHoldTest : public PrefetchTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PrefetchHoldTest, AHeldTickLoadsAndFreesNothingAndIsNotCounted)
{
    store.LoadRange(900, 999);
    // Six ticks would reach an eviction if held ticks were counted, and 100 loaded records are
    // well over the limit of 10.
    for (int tick = 0; tick < 6; ++tick)
        prefetch.OnTick(GetParam().hold, {400, 420}, 10);

    EXPECT_EQ(store.LoadedRanges(), (Ranges{{900, 999}}));
    EXPECT_EQ(prefetch.TickCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Holds, PrefetchHoldTest, ::testing::Values(
    HoldCase{"mouse operation", PrefetchHold{.mouseOperation = true}},
    HoldCase{"busy", PrefetchHold{.busy = true}},
    HoldCase{"library closed", PrefetchHold{.libraryClosed = true}}));

}  // namespace
