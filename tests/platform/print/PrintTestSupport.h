#pragma once
// Shared helpers of the printout tests: documents on the fixed test printer
// and the texts found on a page.

#include "OVPrintout.h"

#include <QStringList>

#include <memory>

inline TPrinterSetup TestSetup() { return TPrinter::TestPrinter()->Setup(); }

inline std::shared_ptr<TOVPrintout> TestDocument() { return std::make_shared<TOVPrintout>(TestSetup()); }

inline QStringList PageTexts(const TOVPrintout &doc, int page)
{
    QStringList texts;
    for (const TDrawOp *op : doc.Page(page).Texts())
        texts << op->Str;
    return texts;
}
