/*
 * Tests TDataDirLock: while one holder has a data folder, a second Acquire throws an EDbfError
 * naming the folder in native form, and it succeeds once the first releases. A folder that cannot
 * be used is reported by an EDbfError as well.
 */
#include "DataDirLock.h"
#include "DbfError.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DataDirLock, ASecondHolderIsToldThatTheDataIsInUse)
{
    QTemporaryDir dir;
    TDataDirLock first;
    first.Acquire(dir.path());
    EXPECT_TRUE(first.Held());
    TDataDirLock second;
    try {
        second.Acquire(dir.path());
        FAIL();
    } catch (const EDbfError &e) {
        EXPECT_TRUE(e.Message().contains("in use by another instance")) << e.what();
        EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(dir.path())));
    }
    EXPECT_FALSE(second.Held());
    first.Release();
    second.Acquire(dir.path());
    EXPECT_TRUE(second.Held());
}

TEST(DataDirLock, AFolderWithoutRightsIsReported)
{
    EXPECT_THROW(TDataDirLock().Acquire("/proc/no-such-folder"), EDbfError);
}
