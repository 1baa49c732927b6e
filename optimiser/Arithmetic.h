#pragma once
// The single-precision figures of the optimiser. The run compares these
// values for equality, so every rounding step is spelt out here and nowhere
// else: areas are formed in double, sums are kept in float and rounded after
// every addition, and each result is rounded to float exactly once.
#include <cstdint>

namespace Arithmetic {

// Net area of a request in square metres.
inline float RequestArea(int32_t netLength, int32_t netWidth)
{
    return static_cast<float>((netWidth * 0.00001) * (netLength * 0.00001));
}

// Area of a rectangle with each side times 0.001, in double. Only ratios of
// it are used, so the scale is that of the usage figures, not a unit.
inline double ScaledArea(int32_t length, int32_t width)
{
    return (length * 0.001) * (width * 0.001);
}

// Area of a rectangle in square millimetres, in double (the kerf figure).
inline double SquareMillimetres(int32_t length, int32_t width)
{
    return (length * 0.01) * (width * 0.01);
}

// A running area sum: kept in float, rounded after every addition.
inline float AddArea(float sum, double area)
{
    return static_cast<float>(static_cast<double>(sum) + area);
}

// sum in percent of the reference area, rounded once. A reference area of
// zero or less (an empty panel) gives 0, never NaN or infinity.
inline float Percent(float sum, float referenceArea)
{
    if (!(referenceArea > 0.0f))
        return 0.0f;
    return static_cast<float>(static_cast<double>(sum) * 100.0 / static_cast<double>(referenceArea));
}

// How much of a free rectangle's extent a strip covers, in percent. The
// strip fill compares this quotient with its threshold in double and
// reports it rounded to float.
inline double CoverQuotient(int64_t cover, int32_t extent)
{
    return static_cast<double>(cover) * 100.0 / static_cast<double>(extent);
}

inline float CoverScore(int64_t cover, int32_t extent)
{
    return static_cast<float>(CoverQuotient(cover, extent));
}

} // namespace Arithmetic
