// Another dBase reader and writer, shapelib's, reads what the layer writes
// and writes what the layer reads.
#include "Dbf.h"

#include "CommaLocale.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// Shapelib writes and reads its numbers with printf and atof, which follow
// LC_NUMERIC: it is run as the programs that use it run it, under "C".
TEST(ShapelibCrossCheck, ReadsWhatTheLayerWrites)
{
    // The scope stays alive for the whole test, so the layer's writes and shapelib's reads both
    // run under the same numeric locale.
    const TCNumericScope numbers;
    QTemporaryDir dir;
    {
        // The table lives in its own block, so the layer's table object is gone before shapelib
        // opens the file.
        TDbaseTable t;
        t.SetFilePath(dir.path());
        t.SetTableName("cross.dbf");
        // Names are given in mixed case, but shapelib reports them upper case. ID is AutoInc and
        // never set, and shapelib reads it back as 1, 2 and 3.
        t.FieldDefs = {{"ID", TFieldType::AutoInc},       {"Name", TFieldType::String, 30},
                       {"Area", TFieldType::Float},       {"Border", TFieldType::Boolean},
                       {"Updated", TFieldType::DateTime}, {"Day", TFieldType::Date}};
        t.CreateTable();
        t.Open();
        // Record i gets AREA 4.718140602 * i, BORDER true only for odd i, and UPDATED 45000.5 + i.
        // For i = 2 that is 9.436281204, false and 45002.5.
        for (int i = 0; i < 3; ++i) {
            t.Append();
            t.FieldByName("NAME")->SetAsString(QString::fromUtf8("Chêne %1").arg(i));
            t.FieldByName("AREA")->SetAsFloat(4.718140602 * i);
            t.FieldByName("BORDER")->SetAsBoolean(i % 2 == 1);
            t.FieldByName("UPDATED")->SetAsDateTime(45000.5 + i);
            t.FieldByName("DAY")->SetAsString("20240229");
            t.Post();
        }
        // Record numbers here start at 1 and shapelib's start at 0, so this marks shapelib's
        // record 1.
        t.SetRecNo(2);
        t.Delete();
    }
    const QByteArray path = QFile::encodeName(dir.filePath("cross.dbf"));
    DBFHandle h = DBFOpen(path.constData(), "rb");
    ASSERT_NE(h, nullptr);
    // Deletion only marks the record, so shapelib still counts three.
    EXPECT_EQ(DBFGetRecordCount(h), 3);
    ASSERT_EQ(DBFGetFieldCount(h), 6);
    // These are the widths and decimals the layer chose for each type. DateTime is stored as an N
    // field of width 18 with 10 decimals, not as a date.
    const struct { const char *Name; char Type; int Width; int Decimals; } fields[] = {
        {"ID", 'N', 11, 0}, {"NAME", 'C', 30, 0}, {"AREA", 'N', 18, 9},
        {"BORDER", 'L', 1, 0}, {"UPDATED", 'N', 18, 10}, {"DAY", 'D', 8, 0}};
    for (int i = 0; i < 6; ++i) {
        // dBase field names hold at most 11 characters, plus one byte for the terminator.
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        EXPECT_STREQ(name, fields[i].Name);
        EXPECT_EQ(DBFGetNativeFieldType(h, i), fields[i].Type);
        EXPECT_EQ(width, fields[i].Width);
        EXPECT_EQ(decimals, fields[i].Decimals);
    }
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(DBFReadIntegerAttribute(h, r, 0), r + 1);
        // Shapelib hands back the raw bytes, so this matches only if the layer stored the name as
        // UTF-8.
        EXPECT_EQ(QString::fromUtf8(DBFReadStringAttribute(h, r, 1)), QString::fromUtf8("Chêne %1").arg(r));
        // Nine decimals hold every product exactly as text, so the double read back is equal
        // within a few ulps.
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, r, 2), 4.718140602 * r);
        EXPECT_EQ(DBFReadStringAttribute(h, r, 3)[0], r % 2 == 1 ? 'T' : 'F');
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, r, 4), 45000.5 + r);
        EXPECT_STREQ(DBFReadStringAttribute(h, r, 5), "20240229");
        // Only the record deleted through SetRecNo(2) carries the deleted flag.
        EXPECT_EQ(DBFIsRecordDeleted(h, r), r == 1);
    }
    DBFClose(h);
}

TEST(ShapelibCrossCheck, TheLayerReadsWhatShapelibWrites)
{
    const TCNumericScope numbers;
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("made.dbf"));
    DBFHandle h = DBFCreate(path.constData()); // language driver 0x57, Windows-1252
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "MATERIAL", FTString, 20, 0);
    DBFAddField(h, "QUANTITY", FTInteger, 9, 0);
    DBFAddField(h, "AREA", FTDouble, 12, 3);
    DBFAddField(h, "BORDER", FTLogical, 1, 0);
    // The ê is a single byte, not UTF-8. The read-back below expects "Chêne", so the layer has to
    // map that byte through the table's code page.
    DBFWriteStringAttribute(h, 0, 0, "Ch\xEAne");
    DBFWriteIntegerAttribute(h, 0, 1, 9999999);
    DBFWriteDoubleAttribute(h, 0, 2, 1.25);
    DBFWriteLogicalAttribute(h, 0, 3, 'T');
    DBFWriteStringAttribute(h, 1, 0, "Pine");
    // A null integer, which the layer must read as 0 and report as null.
    DBFWriteNULLAttribute(h, 1, 1);
    DBFWriteDoubleAttribute(h, 1, 2, -3.5);
    DBFWriteLogicalAttribute(h, 1, 3, 'F');
    // Record 1 in shapelib's zero-based numbering is the second record the layer visits.
    DBFMarkRecordDeleted(h, 1, 1);
    DBFClose(h);

    TDbaseTable t;
    t.SetFilePath(dir.path());
    t.SetTableName("made.dbf");
    // Without this the deleted record would be skipped, and RecordCount and Next below would not
    // reach it.
    t.SetShowDeleted(true);
    t.Open();
    EXPECT_EQ(t.LanguageDriver(), 0x57);
    // ASSERT, because Next below needs a second record.
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    // Shapelib stored the names upper case, so looking them up in lower case relies on FieldByName
    // ignoring case.
    EXPECT_EQ(t.FieldByName("material")->AsString(), QString::fromUtf8("Chêne"));
    EXPECT_EQ(t.FieldByName("quantity")->AsInteger(), 9999999);
    EXPECT_DOUBLE_EQ(t.FieldByName("area")->AsFloat(), 1.25);
    EXPECT_TRUE(t.FieldByName("border")->AsBoolean());
    EXPECT_FALSE(t.IsDeleted());
    t.Next();
    EXPECT_TRUE(t.IsDeleted());
    EXPECT_EQ(t.FieldByName("quantity")->AsInteger(), 0); // shapelib writes asterisks
    EXPECT_TRUE(t.FieldByName("quantity")->IsNull());
    EXPECT_DOUBLE_EQ(t.FieldByName("area")->AsFloat(), -3.5);
    EXPECT_FALSE(t.FieldByName("border")->AsBoolean());
}

} // namespace
