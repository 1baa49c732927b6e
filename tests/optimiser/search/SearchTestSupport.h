#pragma once
// Builders and a recorder shared by the search tests.
#include <string>
#include <vector>

#include "Arithmetic.h"
#include "OptimiserTestSupport.h"
#include "Search.h"

// A stock request: full sizes, trims as margins.
inline std::unique_ptr<TQueryItem> Stock(int32_t length, int32_t width, int32_t quantity, int32_t trim = 0,
                                         int32_t number = 1)
{
    auto q = std::make_unique<TQueryItem>();
    q->Length = length;
    q->Width = width;
    q->MarginX = trim;
    q->MarginY = trim;
    q->Quantity = quantity;
    q->Number = number;
    q->RecNo = number;
    q->Material = "MDF";
    q->Area = Arithmetic::RequestArea(length, width);
    return q;
}

// Every callback of a search or material run, as text, with Stop pressed
// at the given callback count (0: never).
struct TEventLog {
    std::vector<std::string> Lines;
    int StopAt = 0;
    int Calls = 0;

    TMaterialEvents Events()
    {
        TMaterialEvents e;
        e.TypeStarted = [this](size_t s) { Lines.push_back("type " + std::to_string(s)); };
        e.ThresholdDone = [this](size_t s, int32_t t) {
            Lines.push_back(std::to_string(s) + ":" + std::to_string(t));
            return ++Calls == StopAt || (StopAt > 0 && Calls > StopAt);
        };
        e.StepStarting = [this] {
            Lines.push_back("step");
            return StopAt > 0 && Calls >= StopAt;
        };
        return e;
    }
};
