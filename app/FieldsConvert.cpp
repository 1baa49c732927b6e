#include "FieldsConvert.h"

#include <QTemporaryDir>

std::optional<TFieldFailure> FieldsConvert(const QList<TFieldDef> &defs, const std::vector<QStringList> &records)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return TFieldFailure{0, 0, QStringLiteral("no temporary folder for the check")};
    TDbaseTable scratch;
    scratch.SetFilePath(folder.path());
    scratch.SetTableName(QStringLiteral("check.db"));
    scratch.FieldDefs = defs;
    size_t record = 0;
    int field = 0;
    try {
        scratch.CreateTable();
        scratch.Open();
        scratch.Append();
        for (; record < records.size(); ++record)
            for (field = 1; field <= records[record].size(); ++field)
                scratch.Fields(field)->SetAsString(records[record][field - 1]);
        scratch.Cancel();
        scratch.Close();
    } catch (const std::exception &e) {
        return TFieldFailure{record, field, QString::fromUtf8(e.what())};
    }
    return std::nullopt;
}
