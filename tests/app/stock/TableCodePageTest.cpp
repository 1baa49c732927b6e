// Tables that the older program left without a code page mark, in the code
// page of its desktop (Western, Central European, Cyrillic), beside values
// the program itself wrote in UTF-8: the stock tab, the materials, the jobs
// and the label styles show each value in the code page of the user's
// locale, or as UTF-8 when it is; what the program writes back is UTF-8.

#include "DbfBytes.h"
#include "GridEditing.h"
#include "StockTestSupport.h"
#include "TextLocaleScope.h"
#include "Unit3.h"

#include <QComboBox>

#include <map>

namespace {

// One text per record, in the bytes a desktop wrote, and as a Western
// (1252), Central European (1250) and Cyrillic (1251) desktop reads them.
struct TOldText
{
    QByteArray Bytes;
    const char *In1252, *In1250, *In1251; // UTF-8
};

const TOldText kTexts[] = {
    {"Ch\xEAne bross\xE9", "Ch\u00EAne bross\u00E9", "Ch\u0119ne bross\u00E9", "Ch\u043Ane bross\u0439"},
    {"Pal U\xBA\xE3 \xFE" "esut", "Pal U\u00BA\u00E3 \u00FEesut", "Pal U\u015F\u0103 \u0163esut",
     "Pal U\u0454\u0433 \u044Eesut"},
    {"\xC4\xF3\xE1 \xEC\xE0\xF1\xF1\xE8\xE2", "\u00C4\u00F3\u00E1 \u00EC\u00E0\u00F1\u00F1\u00E8\u00E2",
     "\u00C4\u00F3\u00E1 \u011B\u0155\u0144\u0144\u010D\u00E2", "\u0414\u0443\u0431 \u043C\u0430\u0441\u0441\u0438\u0432"},
    // The program's own: UTF-8 everywhere.
    {"Stejar \xC8\x99i fag", "Stejar \u0219i fag", "Stejar \u0219i fag", "Stejar \u0219i fag"},
};
constexpr int kCount = 4;

const std::pair<const char *, int> kLocales[] = {
    {"C", 1252}, {"de_DE.UTF-8", 1252}, {"ro_RO.UTF-8", 1250}, {"pl_PL.UTF-8", 1250}, {"ru_RU.UTF-8", 1251}};

class TableCodePageTest : public StockFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
        DataDir = Form1->DataDir;
        MakeTemplates();
    }

    QString DataDir;
    // The table files with a placeholder where each text goes.
    std::map<QString, QByteArray> Templates;

    static QByteArray Placeholder(int i) { return "~" + QByteArray::number(i) + "~"; }

    // The program's own tables, written with placeholders: the layouts are
    // the program's, the texts are put in afterwards as the old desktop's
    // bytes.
    void MakeTemplates()
    {
        std::vector<TStockRow> stock;
        for (int i = 0; i < kCount; ++i)
            stock.push_back({i + 1, Placeholder(i), 100000, 50000, Placeholder(i), 0, Placeholder(i)});
        SetStock(stock);
        TDbaseTable *materials = DataModule2->Table4;
        TDbaseTable *jobs = DataModule2->Table7;
        TDbaseTable *styles = DataModule2->Table5;
        for (int i = 0; i < kCount; ++i) {
            materials->Append();
            materials->Last();
            materials->Edit();
            materials->FieldByName("NAME")->SetAsString(Placeholder(i));
            materials->FieldByName("DESCRIPTIO")->SetAsString(Placeholder(i));
            materials->Post();
            jobs->Append();
            jobs->Last();
            jobs->Edit();
            jobs->FieldByName("NAME")->SetAsString(Placeholder(i));
            jobs->FieldByName("DESCRIPTIO")->SetAsString(Placeholder(i));
            jobs->FieldByName("SORTORDER")->SetAsInteger(i + 2);
            jobs->Post();
            styles->SetRecNo(i + 1); // the four seed styles
            styles->Edit();
            styles->FieldByName("LABELNAME")->SetAsString(Placeholder(i));
            styles->Post();
        }
        DestroyForms();
        for (const char *name : {"stock.db", "material.db", "jobs.db", "labels.db"})
            Templates[name] = DbfBytes::Read(DataDir + name);
    }

    // The old desktop's tables: no code page mark, the texts in its bytes.
    void WriteOldTables()
    {
        for (auto [name, bytes] : Templates) {
            ASSERT_EQ(bytes.at(29), '\0') << name.toStdString();
            for (int i = 0; i < kCount; ++i) {
                const QByteArray &text = kTexts[i].Bytes;
                bytes.replace(Placeholder(i).leftJustified(text.size(), ' '), text);
            }
            ASSERT_EQ(bytes.size(), Templates[name].size());
            DbfBytes::Write(DataDir + name, bytes);
        }
    }

    static QStringList Expected(int page)
    {
        QStringList texts;
        for (const TOldText &t : kTexts)
            texts << QString::fromUtf8(page == 1252 ? t.In1252 : page == 1250 ? t.In1250 : t.In1251);
        return texts;
    }
    static QStringList Rows(const QStringList &column, int first)
    {
        return column.mid(first, kCount);
    }
    static QStringList StyleNames()
    {
        QStringList names;
        for (int i = 0; i < Form1->LabelsComboBox->count(); ++i)
            names << Form1->LabelsComboBox->itemText(i);
        return names;
    }
};

TEST_F(TableCodePageTest, EachValueIsShownInTheCodePageOfTheLocaleOrAsUtf8)
{
    for (const auto &[locale, page] : kLocales) {
        SCOPED_TRACE(locale);
        ASSERT_NO_FATAL_FAILURE(WriteOldTables());
        const TTextLocaleScope scope(locale);
        StartForms({.Size = {1200, 800}});
        const QStringList expected = Expected(page);

        // The stock tab, and its filter, which compares the text as shown.
        EXPECT_EQ(Column(Grid(), Col(Grid(), ColumnKind::Material)), expected);
        EXPECT_EQ(Column(Grid(), Col(Grid(), ColumnKind::Comment)), expected);
        EXPECT_EQ(Field(2, "PARTNO"), expected.at(1));
        Filter(1, "=", expected.at(1));
        EXPECT_EQ(Asked(), QStringList());
        ASSERT_EQ(Grid()->RowCount(), 2);
        EXPECT_EQ(Grid()->CustomData(0, 1).toInt(), 2);
        Form1->ComboBox1->setCurrentIndex(0); // no filter
        Form1->ComboBox1Change();
        EXPECT_EQ(Grid()->RowCount(), kCount + 1);

        // The jobs, after the sample job.
        EXPECT_EQ(Rows(Column(Form1->JobsGrid, 1), 1), expected);
        EXPECT_EQ(Rows(Column(Form1->JobsGrid, 3), 1), expected);

        // The label styles.
        EXPECT_EQ(StyleNames(), expected);

        // The materials: the main window's drop-down and the editor, which
        // writes its grid back when it closes: in UTF-8, as shown.
        for (const QString &text : expected)
            EXPECT_GE(Form1->MaterialsComboBox->findText(text), 0) << text.toStdString();
        Form3->Host = Form1->MaterialsEditorHost();
        Form3->show();
        QApplication::processEvents();
        EXPECT_EQ(Rows(Column(Form3->MaterialsGrid, 1), 0), expected);
        EXPECT_EQ(Rows(Column(Form3->MaterialsGrid, 2), 0), expected);
        Form3->close();
        const QByteArray materials = DbfBytes::Read(DataDir + "material.db");
        EXPECT_EQ(materials.at(29), '\0');
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(DbfBytes::FieldText(materials, i + 1, "NAME").trimmed(), expected.at(i).toUtf8());

        // A stock edit writes the record back; the next start shows the same.
        Commit(Grid(), Col(Grid(), ColumnKind::Quantity), 2, "12");
        EXPECT_EQ(Whole(2, "QUANTITY"), 12);
        EXPECT_EQ(DbfBytes::Read(StockPath()).at(29), '\0');
        StartForms({.Size = {1200, 800}});
        EXPECT_EQ(Column(Grid(), Col(Grid(), ColumnKind::Material)), expected);
        EXPECT_EQ(Whole(2, "QUANTITY"), 12);
        DestroyForms();
    }
}

} // namespace
