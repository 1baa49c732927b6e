#pragma once
// Lengths in the user's units: formatting and parsing of hundredths of a
// millimetre. Included by Utils.h.
