#pragma once
// dBase IV tables: one file per table, read whole when it is opened and
// written through on every post (or, between BeginDeferredWrites and
// EndDeferredWrites, at the end in one write).
//
// Files we write: version byte 0x03, dBase IV header and 32-byte field
// descriptors, 0x0D after the descriptors, one deletion flag (' ' or '*') in
// front of every record and 0x1A after the last record. Character fields (C,
// at most 254 bytes) are blank-padded, numeric fields (N) right-aligned with
// exactly their decimals, logical fields (L) T or F, dates (D) YYYYMMDD.
// Reading also accepts F, I, +, @ and T fields and the dBase 7 header.
//
// Dataset behaviour that callers rely on:
// - the record number is the physical position of the record (1-based);
// - Edit on an empty table appends; moving the cursor while editing posts;
// - with no current record a field reads as 0 or "" and cannot be set;
// - a blank number reads as 0 but stays blank in the file until it is set;
// - every post reaches the file at once, unless deferred writes are on (see
//   BeginDeferredWrites); pack and empty write a new file and rename it into
//   place;
// - deleted records stay visible and counted until Pack when ShowDeleted is
//   on, otherwise they are skipped by navigation and by RecordCount;
// - First, Last and SetRecNo leave Eof and Bof clear when they land on a
//   record; Next past the last record sets Eof, Prior before the first Bof.
#include "DbfCodec.h"
#include "DbfError.h"
#include "DbfFilter.h"
#include "StringHash.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

enum class TFieldType { String, Integer, Float, Boolean, Date, DateTime, AutoInc };

// A field as a table definition declares it. How each kind is stored:
// String C(Size, 20 when Size is 0), Integer N(11,0), Float N(18,9),
// Boolean L, Date D, DateTime N(18,10) days since 1899-12-30, AutoInc
// N(11,0) that Append fills with the largest value in the file plus one.
struct TFieldDef
{
    QString Name;
    TFieldType DataType = TFieldType::String;
    int Size = 0;

    char NativeType() const;
    int NativeSize() const;
    int NativeDecimals() const;
    QString StoredName() const; // upper case, at most 10 characters
};

class TDbaseTable;

// One field of the open table; its values are those of the current record
// (or of the record being edited).
class TField
{
public:
    QString FieldName() const;
    char NativeType() const;
    int Size() const;
    int Decimals() const;
    // The kind of value: from the table's field definitions when it has
    // them, else from the stored type.
    TFieldType DataType() const;
    int Index() const { return m_Index; }

    bool IsNull() const; // blank in the record
    void Clear();        // make it blank

    QString AsString() const;
    void SetAsString(const QString &value);
    qint64 AsInteger() const;
    void SetAsInteger(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    double AsDateTime() const; // days since 1899-12-30, 0 when blank
    void SetAsDateTime(double value);

private:
    friend class TDbaseTable;
    TField(TDbaseTable *table, int index) : m_Table(table), m_Index(index) {}

    QByteArray Raw() const;
    void Store(const QByteArray &bytes);
    void StoreNumber(double value, bool integral, qint64 whole);
    [[noreturn]] void Fail(const QString &why) const;

    TDbaseTable *m_Table;
    int m_Index;
};

class TDbaseTable : public QObject
{
    Q_OBJECT

public:
    enum TState { dsInactive, dsBrowse, dsEdit, dsInsert };

    explicit TDbaseTable(QObject *parent = nullptr);
    ~TDbaseTable() override;

    // Where the table lives. The file is looked up in the folder without
    // regard to case when no file of the exact name exists.
    void SetFilePath(const QString &folder);
    QString FilePath() const { return m_FilePath; }
    void SetTableName(const QString &name);
    QString TableName() const { return m_TableName; }
    QString FullPath() const;
    bool Exists() const;

    // Settings that take effect at Open.
    void SetExclusive(bool on) { m_Exclusive = on; }
    bool Exclusive() const { return m_Exclusive; }
    void SetReadOnly(bool on) { m_ReadOnly = on; }
    bool ReadOnly() const { return m_ReadOnly; }
    // Field definitions: what CreateTable writes and, when set before Open,
    // the layout that the file must have (names case-insensitively, kinds
    // of value); a file that differs is refused with a message naming it.
    QList<TFieldDef> FieldDefs;

    void SetShowDeleted(bool on);
    bool ShowDeleted() const { return m_ShowDeleted; }

    // Writes a new empty table from FieldDefs (replacing any file of that
    // name, atomically). The table must be closed.
    void CreateTable();

    void Open();
    void Close(); // posts a pending edit first
    bool Active() const { return m_State != dsInactive; }
    TState State() const { return m_State; }

    int FieldCount() const { return int(m_Fields.size()); }
    TField *Fields(int index);
    TField *FieldByName(const QString &name); // raises when there is none
    TField *FindField(const QString &name);   // nullptr when there is none
    // The same for names the code spells out, row after row: found without
    // making a text of the name each time.
    TField *FieldByName(QLatin1StringView name);
    TField *FindField(QLatin1StringView name);

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_Eof; }
    bool Bof() const { return m_Bof; }

    int RecordCount() const;
    // The most records the open file can hold, deleted ones included: what
    // its record count field holds and what fits in the largest file the
    // format's readers take (2 GB, offsets of 32 bits). Append refuses more.
    int MaxRecordCount() const;
    // How many more records Append takes.
    int RoomForRecords() const { return MaxRecordCount() - int(m_Records.size()); }
    // A smaller largest file, in bytes, so that tests can reach the limit.
    void SetMaxFileSize(qint64 bytes) { m_MaxFileSize = bytes; }
    int RecNo() const { return m_Pos; } // 0 when there is no current record
    // Positions on the record with that number; a number outside the table,
    // or of a record that is hidden, leaves no current record (Eof and Bof).
    void SetRecNo(int recNo);

    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool IsDeleted() const;

    void Pack(); // leaves the file alone when no record is marked deleted
    void EmptyTable();

    // Between these two, a post of an edited record changes the records
    // read at once but reaches the file only at the last EndDeferredWrites,
    // together with every other such post, in one write: for a computation
    // that books hundreds of rows, where a write, and the check before it,
    // per row would cost more than the computation. Anything else that
    // writes the file (an append, a delete, pack, close) first writes what
    // is pending. The pairs may nest.
    void BeginDeferredWrites() { ++m_DeferDepth; }
    // Raises when the pending records cannot be written; they then stay
    // pending, and the next write of the file tries them again.
    void EndDeferredWrites();
    bool HasPendingWrites() const { return m_PendingFirst != 0; }

    // One field, one operator and one value; see TDbfFilter. Setting a text
    // that is not valid raises and keeps the filter as it was.
    void SetFilter(const QString &text);
    QString Filter() const { return m_FilterText; }
    void SetFiltered(bool on);
    bool Filtered() const { return m_Filtered; }

    unsigned char LanguageDriver() const { return m_LanguageDriver; }

    // Counts every change of the records, of which records are visible and
    // of the table's state (an edit begun counts): two equal counts mean
    // the table read the same in between.
    quint64 Changes() const { return m_Changes; }

    // Hooks, run after a record has entered insert state and after a post.
    std::function<void(TDbaseTable &)> AfterInsert;
    std::function<void(TDbaseTable &)> AfterPost;

signals:
    // The current record or its values changed (move, post, cancel, edit of
    // a field): bound controls read their field again.
    void DataChanged();
    void StateChanged();

private:
    friend class TField;

    struct FieldInfo
    {
        QString Name;
        char Type = 'C';
        int Length = 0;
        int Decimals = 0;
        int Offset = 0; // in the record, after the deletion flag
        TFieldType Kind = TFieldType::String;
    };

    void CheckActive(const char *what) const;
    void CheckEditing() const;
    void SetState(TState state);
    void ReadFile();
    void CheckLayout();
    void LockFile(QFile &file) const;
    bool Visible(int recNo) const;
    bool PassesFilter(int recNo) const;
    int NextVisible(int from) const;
    int PriorVisible(int from) const;
    void Move(int recNo, bool eof, bool bof);
    void PostPending();
    qint64 CountedEnd() const; // where the counted records end
    void CheckFileUnchanged() const;
    void CutBackTo(qint64 end);
    void CutToCountedRecords();
    void WriteRecord(int recNo, const QByteArray &record);
    void WritePending();
    void WriteCounts();
    void Rewrite(bool keepRecords);
    QByteArray Header(quint32 count) const;
    QByteArray &CurrentBuffer();
    const QByteArray *ReadBuffer() const;
    qint64 AutoIncValue(const QByteArray &record, size_t field) const;
    void FindLargestAutoInc();
    void KeepLargestAutoInc(const QByteArray *before, const QByteArray &after);
    [[noreturn]] void Fail(const QString &why, EDbfError::TKind kind = EDbfError::TKind::Other) const;

    QString m_FilePath;
    QString m_TableName;
    bool m_Exclusive = false;
    bool m_ReadOnly = false;
    bool m_ShowDeleted = false;
    qint64 m_MaxFileSize = 0x7FFFFFFF;

    TState m_State = dsInactive;
    std::unique_ptr<QFile> m_File;
    QString m_OpenPath;
    QByteArray m_HeaderBytes; // version to the descriptor terminator and any tail
    unsigned char m_Version = 0x03;
    unsigned char m_LanguageDriver = 0;
    TDbfCodec m_Codec;
    int m_HeaderLength = 0;
    int m_RecordLength = 0;
    std::vector<FieldInfo> m_Fields;
    std::vector<std::unique_ptr<TField>> m_FieldObjects;
    std::unordered_map<QString, int, TStringHash> m_FieldByName; // names asked for: field index, -1 for none
    std::vector<std::pair<QByteArray, TField *>> m_FieldByLatin1; // the same, for the few names of the code
    std::vector<QByteArray> m_Records;
    // Kept so that counting and appending never walk the records: the
    // records marked deleted, and per field the largest auto-increment
    // value in the file (0 for other fields). When a write may have lowered
    // a largest value it is stale and found again, once, at the next append.
    int m_DeletedCount = 0;
    std::vector<qint64> m_LargestAutoInc;
    bool m_LargestAutoIncStale = true;
    const QByteArray *m_Peek = nullptr; // a record read through the fields for a moment
    quint64 m_Changes = 0;

    // Deferred writes: how many begins are open, and the first and last
    // record posted since the records were last written (0 for none).
    int m_DeferDepth = 0;
    int m_PendingFirst = 0;
    int m_PendingLast = 0;

    int m_Pos = 0;
    bool m_Eof = true;
    bool m_Bof = true;
    QByteArray m_Buffer; // the record being edited or inserted
    int m_PosBeforeInsert = 0;

    QString m_FilterText;
    TDbfFilter m_Filter;
    int m_FilterField = -1;
    bool m_Filtered = false;
};

// What a bound control follows: the table it shows and its notifications.
class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(QObject *parent = nullptr) : QObject(parent) {}
    void SetDataSet(TDbaseTable *table);
    TDbaseTable *DataSet() const { return m_DataSet; }

signals:
    void DataChange();
    void StateChange();

private:
    TDbaseTable *m_DataSet = nullptr;
    QList<QMetaObject::Connection> m_Connections;
};
