// Checks that the build itself keeps its promises about arithmetic.
#include <gtest/gtest.h>
#include <cfloat>

TEST(Build, SinglePrecisionIsNotContracted)
{
    // With contraction a*b+c would be one fused step and keep the low bits
    // of the product; the run's figures rely on the rounding in between.
    volatile float a = 1.0f + FLT_EPSILON, b = 1.0f - FLT_EPSILON, c = -1.0f;
    float product = a * b;
    EXPECT_EQ(product + c, 0.0f);
    EXPECT_EQ(FLT_EVAL_METHOD, 0);
}
