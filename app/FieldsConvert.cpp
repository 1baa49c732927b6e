/*
 * Checks whether imported records fit a table by storing them into a scratch copy of it, built
 * from the same field definitions in a temporary folder. A single appended record is overwritten
 * by each input record in turn, then cancelled, so nothing is kept. The record and field counters
 * still hold their values when an exception escapes, and they locate the refusal. Character fields
 * whose stored text differs from the input are counted as shortened.
 */
#include "FieldsConvert.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// At most this much of a table's reason reaches a message.
constexpr qsizetype kReasonCharacters = 200;

// Only spaces at the end are dropped, so a text that differs from its input only by trailing
// spaces is not counted as cut.
QString TrailingBlanksDropped(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace

std::optional<TFieldFailure> FieldsConvert(const QList<TFieldDef> &defs, const std::vector<QStringList> &records,
                                           int *shortened)
{
    // The folder and the scratch table in it go away when folder leaves scope. Failing to make it
    // is reported as a refusal at record 0, field 0.
    QTemporaryDir folder;
    if (!folder.isValid())
        return TFieldFailure{0, 0, QStringLiteral("no temporary folder for the check")};
    TDbaseTable scratch;
    scratch.SetFilePath(folder.path());
    scratch.SetTableName(QStringLiteral("check.db"));
    scratch.FieldDefs = defs;
    size_t record = 0;
    int field = 0;
    int cut = 0;
    try {
        scratch.CreateTable();
        scratch.Open();
        scratch.Append();
        for (; record < records.size(); ++record)
            for (field = 1; field <= records[record].size(); ++field) {
                TField *f = scratch.Fields(field);
                const QString &value = records[record][field - 1];
                f->SetAsString(value);
                // Only character fields count. Example: "walnut" in a field that keeps three
                // characters no longer matches and adds 1 to cut, while "oak  " matching "oak"
                // does not.
                if (f->NativeType() == 'C' && f->AsString() != TrailingBlanksDropped(value))
                    ++cut;
            }
        scratch.Cancel();
        scratch.Close();
    } catch (const EDbfError &e) {
        // The scratch table's path and field name mean nothing to the user.
        QString reason = e.Message();
        // The table's message starts with its own path and field name; that prefix is removed so
        // the user sees only the cause. A throw from CreateTable or Open leaves field 0.
        const QString prefix = QStringLiteral("Table %1, field %2: ")
                                   .arg(QDir::toNativeSeparators(scratch.FullPath()),
                                        field >= 0 && field < scratch.FieldCount() ? scratch.Fields(field)->FieldName()
                                                                                     : QString());
        if (reason.startsWith(prefix))
            reason.remove(0, prefix.size());
        // A reason longer than 200 characters is cut to 200 and marked with an ellipsis; the
        // reason from std::exception is cut without one.
        if (reason.size() > kReasonCharacters)
            reason = reason.left(kReasonCharacters) + QChar(0x2026);
        return TFieldFailure{record, field, reason};
    } catch (const std::exception &e) {
        return TFieldFailure{record, field, QString::fromUtf8(e.what()).left(kReasonCharacters)};
    }
    // The count is written only on success; a refusal leaves *shortened untouched.
    if (shortened)
        *shortened = cut;
    return std::nullopt;
}
