/*
 * A TShellRecorder takes over Shell::OpenUrl while it lives, recording each URL and returning its
 * given answer; nested recorders hand control back to the outer one when destroyed.
 */
#include "Shell.h"

#include <gtest/gtest.h>

TEST(ShellTest, ARecorderTakesEveryAddressAndGivesTheOpenerBack)
{
    TShellRecorder outer;
    {
        TShellRecorder inner(false);
        EXPECT_FALSE(Shell::OpenUrl(QUrl("https://www.brivanto.example")));
        ASSERT_EQ(inner.Opened().size(), 1u);
        EXPECT_EQ(inner.Opened()[0], QUrl("https://www.brivanto.example"));
    }
    EXPECT_TRUE(Shell::OpenUrl(QUrl::fromLocalFile("/tmp")));
    ASSERT_EQ(outer.Opened().size(), 1u);
    EXPECT_EQ(outer.Opened()[0].toLocalFile(), "/tmp");
}
