// The search of one step with its exact speed-ups; until they are built it
// is the literal search.
#include "Search.h"

TStepResult SearchStep(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                       const TSearchEvents &events, const TSpeedUps &)
{
    return SearchStepLiteral(parts, stock, settings, events);
}
