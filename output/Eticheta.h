#pragma once
// One label to print: seven texts and a count. A new record has every text
// empty and the count 0.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TEticheta
{
    QString SizeText;   // length " x " width, in the display units
    QString LengthText; // report-order lists only
    QString WidthText;  // report-order lists only
    QString Caption;
    QString Material;
    QString Comment;
    QString Code;       // part code, parts only
    int32_t Count = 0;  // quantity of a grouped entry; 0 in the other records
};

// A list of labels owns its records.
using TEtichetaList = std::vector<std::unique_ptr<TEticheta>>;
