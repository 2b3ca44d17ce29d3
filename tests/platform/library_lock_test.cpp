#include "platform/library_lock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each object stands for one copy of the program on the same program folder.
TEST(LibraryLockTest, OneOwnerAndItsHandOffsAreSeenByTheOthers)
{
    QTemporaryDir folder;
    LibraryLock first(folder.path());
    LibraryLock second(folder.path());
    ASSERT_TRUE(first.TryOwn());
    EXPECT_FALSE(second.TryOwn());
    // Starting or closing: the library is taken, but no window takes addresses.
    EXPECT_FALSE(second.OwnerTakesHandOffs());
    ASSERT_TRUE(first.TakeHandOffs());
    EXPECT_TRUE(second.OwnerTakesHandOffs());
    // Looking must not take the lock from the owner.
    EXPECT_TRUE(second.OwnerTakesHandOffs());

    first.StopTakingHandOffs();
    EXPECT_FALSE(second.OwnerTakesHandOffs());
    EXPECT_FALSE(second.TryOwn());
    first.Release();
    EXPECT_TRUE(second.TryOwn());
    EXPECT_FALSE(first.TryOwn());
}

TEST(LibraryLockTest, TheOwnersEndFreesTheLibrary)
{
    QTemporaryDir folder;
    LibraryLock later(folder.path());
    {
        LibraryLock owner(folder.path());
        ASSERT_TRUE(owner.TryOwn());
        ASSERT_TRUE(owner.TakeHandOffs());
    }
    EXPECT_FALSE(later.OwnerTakesHandOffs());
    EXPECT_TRUE(later.TryOwn());
}

}  // namespace
