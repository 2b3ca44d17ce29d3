#pragma once
// Keeps the thumbnails around the drawn records decoded ahead of scrolling and frees
// those far away once too many are held. The picture window's timer 126 drives it one
// small step per tick: five prefetch ticks, then one eviction tick.
#include <chrono>
#include <functional>
#include <vector>

class PictureDb;

// The thumbnails of the library as the prefetch sees them.
class ThumbnailStore {
public:
    virtual ~ThumbnailStore() = default;
    virtual int Count() const = 0;
    virtual bool IsLoaded(int index) const = 0;
    virtual void Load(int index) = 0;
    virtual void Free(int index) = 0;
    virtual int LoadedCount() const = 0;
};

class PictureDbThumbnails : public ThumbnailStore {
public:
    explicit PictureDbThumbnails(PictureDb& db) : m_db(db) {}
    int Count() const override;
    bool IsLoaded(int index) const override;
    void Load(int index) override;
    void Free(int index) override;
    int LoadedCount() const override;

private:
    PictureDb& m_db;
};

// What holds the timer back: a tick that comes while one of these is true does no
// work and does not count towards the eviction tick.
struct PrefetchHold {
    bool busy = false;            // a long library operation runs
    bool libraryClosed = false;
    bool mouseOperation = false;  // a press, drag or band is in progress
};

class ThumbnailPrefetch {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kPrefetchMargin = 125;
    static constexpr int kEvictionMargin = 126;
    static constexpr int kPrefetchTicksPerEviction = 5;
    // Input cannot be peeked at here, so a prefetch tick yields to it by time: decoding
    // stops once this much has passed, and the next tick carries on where it stopped.
    static constexpr std::chrono::milliseconds kTickBudget{10};

    // loadedCountChanged runs after every load and free, for the status line.
    ThumbnailPrefetch(ThumbnailStore& store, Clock clock, std::function<void()> loadedCountChanged);

    // drawn: the record indices the last paint drew, in drawing order.
    void OnTick(const PrefetchHold& hold, const std::vector<int>& drawn, int cacheLimit);

    // False when fewer than two records were drawn.
    bool PrefetchThumbnails(const std::vector<int>& drawn);
    // False when nothing had to be freed: below the limit, or fewer than two drawn.
    bool EvictThumbnails(const std::vector<int>& drawn, int cacheLimit);

    int TickCount() const { return m_ticks; }

private:
    bool FreeAndCheck(int index, int cacheLimit);

    ThumbnailStore& m_store;
    Clock m_clock;
    std::function<void()> m_loadedCountChanged;
    int m_ticks = 0;
    bool m_inTick = false;
};
