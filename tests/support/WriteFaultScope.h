#pragma once
// A full or failing disk for the life of the object: the fault of the
// atomic-write seam, set and cleared again.
#include "AtomicFile.h"

struct TWriteFaultScope
{
    explicit TWriteFaultScope(const TWriteFault &fault) { SetWriteFault(fault); }
    ~TWriteFaultScope() { SetWriteFault(std::nullopt); }
    TWriteFaultScope(const TWriteFaultScope &) = delete;
    TWriteFaultScope &operator=(const TWriteFaultScope &) = delete;
};
