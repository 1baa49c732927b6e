#pragma once
// A stock table file read back by another dBase reader (shapelib): the live
// records in record order, for the tests of the bookings.
#include "CommaLocale.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

#include <string>
#include <vector>

struct TStockDbfRecord
{
    std::string PartNo;
    int Qty;
    std::string Material;
    int Length;
    int Width;
    std::string Comment;
    int SortOrder;
    double Updated;
};

inline std::vector<TStockDbfRecord> ReadStockDbf(const QString &path)
{
    // The reader goes by the usual extension: it reads a copy.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("stock.dbf"));
    EXPECT_TRUE(QFile::copy(path, copy));
    std::vector<TStockDbfRecord> records;
    // The reader parses numbers with atof, which follows LC_NUMERIC.
    const TCNumericScope numbers;
    DBFHandle h = DBFOpen(QFile::encodeName(copy).constData(), "rb");
    if (!h) {
        ADD_FAILURE() << "stock table unreadable";
        return records;
    }
    for (int i = 0; i < DBFGetRecordCount(h); ++i) {
        if (DBFIsRecordDeleted(h, i))
            continue;
        records.push_back({DBFReadStringAttribute(h, i, 1), DBFReadIntegerAttribute(h, i, 2),
                           DBFReadStringAttribute(h, i, 3), DBFReadIntegerAttribute(h, i, 4),
                           DBFReadIntegerAttribute(h, i, 5), DBFReadStringAttribute(h, i, 6),
                           DBFReadIntegerAttribute(h, i, 7), DBFReadDoubleAttribute(h, i, 8)});
    }
    DBFClose(h);
    return records;
}
