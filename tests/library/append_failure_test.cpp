// A carrier that cannot be appended (the disk is full) costs only that one item: the
// carriers already stored still read, nothing is taken for damage, and once there is
// room again the next item is stored.
#include "tests/library/library_fixture.h"

#include <csignal>
#include <sys/resource.h>

namespace {

// Caps the size of files the process may write at the data file's present size.
class DataFileCannotGrow {
public:
    explicit DataFileCannotGrow(qint64 size)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_saved;
        tight.rlim_cur = rlim_t(size);
        m_set = setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~DataFileCannotGrow()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    bool IsSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
    bool m_set = false;
};

TEST_F(LibraryTest, AFailedAppendLeavesTheStoredCarriersReadable)
{
    AddItem("a.url", 1000);
    uint8_t before[kCarrierHeaderSize];
    ASSERT_TRUE(db->GetData(0, before, kCarrierHeaderSize));
    {
        DataFileCannotGrow full(QFileInfo(File("lorix_dat.dat")).size());
        ASSERT_TRUE(full.IsSet());
        const std::vector<uint8_t> jpeg = JpegOfColor({1, 2, 3});
        EXPECT_FALSE(db->Add("b.url", jpeg, MakeRecord("b.url", 2000), 640, 480, 128, 128, -1, false));
        EXPECT_EQ(db->Count(), 1);
        uint8_t after[kCarrierHeaderSize];
        ASSERT_TRUE(db->GetData(0, after, kCarrierHeaderSize));
        EXPECT_TRUE(std::equal(before, before + kCarrierHeaderSize, after));
    }
    EXPECT_FALSE(db->IsDamaged());
    AddItem("c.url", 3000);
    ASSERT_TRUE(db->LoadThumbnail(1));
    EXPECT_EQ(db->Count(), 2);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Add error"});
}

}  // namespace
