// The request index's quantities: what a layout run notes, what it sets
// back, and what the index reads again.
#include <gtest/gtest.h>

#include "OptimiserTestSupport.h"
#include "RequestIndex.h"

namespace {

// Positions with a quantity left, as the index sees them.
std::vector<size_t> Left(const TRequestIndex &index, size_t count)
{
    std::vector<size_t> left;
    for (size_t at = index.FirstLeft(); at < count; ++at)
        if (index.Request(at).Quantity >= 1)
            left.push_back(at);
    return left;
}

TEST(RequestIndex, RewindSetsBackEveryNotedQuantityToItsValueAtTheMark)
{
    TQueryList requests = Requests(Request(500, 300, 4, 1), Request(400, 200, 1, 2), Request(300, 100, 2, 3));
    TRequestIndex index;
    ASSERT_TRUE(index.Prepare(requests));
    // A run's first strip takes the one part of request 2.
    requests[1]->Quantity = 0;
    index.Note(1, 0);
    const size_t mark = index.Mark();
    // A look-ahead run then takes from request 1 twice and request 3 once.
    requests[0]->Quantity = 3;
    index.Note(0, 3);
    requests[2]->Quantity = 0;
    index.Note(2, 0);
    requests[0]->Quantity = 1;
    index.Note(0, 1);
    EXPECT_EQ(Left(index, 3), (std::vector<size_t>{0}));

    index.Rewind(requests, mark);
    EXPECT_EQ(requests[0]->Quantity, 4);
    EXPECT_EQ(requests[1]->Quantity, 0); // noted before the mark
    EXPECT_EQ(requests[2]->Quantity, 2);
    EXPECT_EQ(index.Request(0).Quantity, 4);
    EXPECT_EQ(index.Request(2).Quantity, 2);
    EXPECT_EQ(Left(index, 3), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(index.FirstLeft(), 0u);

    // Back to the start of the run.
    index.Rewind(requests, 0);
    EXPECT_EQ(requests[1]->Quantity, 1);
    EXPECT_EQ(Left(index, 3), (std::vector<size_t>{0, 1, 2}));
}

TEST(RequestIndex, PrepareReadsQuantitiesChangedOutsideTheIndexAndStartsANewLog)
{
    TQueryList requests = Requests(Request(500, 300, 4, 1), Request(400, 200, 1, 2));
    TRequestIndex index;
    ASSERT_TRUE(index.Prepare(requests));
    index.Note(0, 2);
    requests[0]->Quantity = 2;
    // The caller books parts itself between two layout calls.
    requests[0]->Quantity = 0;
    requests[1]->Quantity = 5;
    ASSERT_TRUE(index.Prepare(requests));
    EXPECT_EQ(index.Mark(), 0u);
    EXPECT_EQ(index.FirstLeft(), 1u);
    EXPECT_EQ(index.Request(1).Quantity, 5);
    int32_t smallest = 0;
    ASSERT_TRUE(index.SmallestSize(true, smallest));
    EXPECT_EQ(smallest, 200); // request 2 turned
    index.Rewind(requests, 0);
    EXPECT_EQ(requests[0]->Quantity, 0);
    EXPECT_EQ(requests[1]->Quantity, 5);
}

} // namespace
