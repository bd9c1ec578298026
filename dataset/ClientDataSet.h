#pragma once
// The in-memory client dataset: the statements' row tables and the work datasets that hold a
// query's whole result. Shaped after what the windows and generators ask of it: field
// definitions, Append/Edit/Post on a current row, Locate, an index order, a filter, aggregates.

#include "dataset/Value.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters for String; decimals (scale) for Decimal
    bool required = false;
};

class TClientDataSet;

// One command text's result in a batch, or the error that running it raised.
struct ResultadoComando {
    std::vector<FieldDef> defs;
    std::vector<std::vector<Value>> rows;
    std::exception_ptr erro;
};

// Supplies a client dataset's rows: the data-access layer runs the command text (a complete
// SELECT) and hands back the result's columns and every row.
class DataProvider {
public:
    virtual ~DataProvider() = default;
    virtual void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                          std::vector<std::vector<Value>>& rows) = 0;
    // The results of command texts that do not depend on one another, in their order, up to
    // the first that failed, which holds its error; the texts after it have no entry. Here
    // they run one after another through FetchAll; a provider able to run them side by side
    // does so.
    virtual std::vector<ResultadoComando> FetchAllLote(const std::vector<QString>& commandTexts);
};

// A field of the current row, as FieldByName hands it out.
class TField {
public:
    const QString& FieldName() const;
    FieldType DataType() const;
    int Size() const;

    bool IsNull() const;
    Value AsValue() const;
    QString AsString() const;   // null gives ""
    double AsFloat() const;     // null gives 0
    std::int32_t AsInteger() const;
    std::int64_t AsLargeInt() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Writes need the dataset in Append or Edit state. A text longer than a String field is
    // cut to the field's width in characters.
    void SetValue(const Value& v);
    void SetAsString(const QString& v);
    void SetAsFloat(double v);
    void SetAsInteger(std::int32_t v);
    void Clear();   // null

private:
    friend class TClientDataSet;
    TField(TClientDataSet* ds, int index) : ds_(ds), index_(index) {}
    TClientDataSet* ds_;
    int index_;
};

class TClientDataSet {
public:
    enum class State { Inactive, Browse, Insert, Edit };

    TClientDataSet();
    virtual ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    // Field definitions.
    int FieldDefCount() const;
    const std::vector<FieldDef>& FieldDefs() const;
    void ClearFieldDefs();
    void AddFieldDef(const QString& name, FieldType type, int size = 0, bool required = false);
    // Creates the (empty) table from the definitions and opens it.
    void CreateDataSet();

    // A dataset fed by a provider: Open runs the command text through it and loads every
    // row, replacing definitions and rows. The provider is not owned.
    void SetProvider(DataProvider* provider);
    void SetCommandText(const QString& commandText);
    const QString& CommandText() const;
    // Runs command texts through the provider as one batch (DataProvider::FetchAllLote),
    // leaving this dataset as it is; a result is then opened with SetCommandText and LoadRows.
    // Raises ErroDataSet without a provider.
    std::vector<ResultadoComando> FetchLote(const std::vector<QString>& commandTexts);

    // Open/close keep definitions and rows (without a provider); Open on a table never
    // created raises ErroDataSet; Open on an open table does nothing.
    void Open();
    void Close();
    bool Active() const;
    State GetState() const;
    void EmptyDataSet();   // removes every row, keeps the definitions

    // Navigation over the visible rows (filtered, in index order).
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const;
    int RecNo() const;   // 1-based position among the visible rows, 0 when there is none

    // Editing.
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();

    // Fields of the current row; names compared without regard to case.
    int FieldCount() const;
    TField Fields(int index);
    TField FieldByName(const QString& name);
    bool FieldExists(const QString& name) const;

    // First visible row, in the current order, whose fields (names separated by ";") equal
    // the values exactly (case counts); it becomes the current row. Answered through a hash
    // index, not a scan. Each value is compared after conversion to its field's type (the
    // integer 4 finds the float 4.0, "0002" the integer 2); a value that no stored value can
    // equal (2.5 for an integer field, a text longer than the field) finds nothing. A miss
    // leaves the current row where it was. Pending changes are posted first.
    bool Locate(const QString& fieldNames, const std::vector<Value>& values);

    // Ascending order on the named fields (";"-separated), null first, texts compared as
    // stored; rows equal in the keys keep their insertion order. Empty: insertion order.
    void SetIndexFieldNames(const QString& names);
    const QString& IndexFieldNames() const;

    // Filter expression: comparisons (=, <>, <, >, <=, >=) of a field with a number or a
    // quoted string, a string ending in "*" matching by prefix, AND, OR, NOT, parentheses
    // (grammar in FiltroDataSet.h). An expression that does not parse raises ErroDataSet when
    // filtering is switched on, or when it is set while filtering is on (the old one stays).
    // A change of filter moves to the first visible row.
    void SetFilter(const QString& expression);
    const QString& Filter() const;
    void SetFiltered(bool on);
    bool Filtered() const;

    // Exact sum over every row (filter ignored) of a Decimal, Integer or Float field, for
    // aggregates such as "SUM(EMPENHADO)": a Decimal of the field's scale, an int64 for
    // integer fields, a double for Float. Null when no row holds a value or the dataset is
    // closed (an empty total); ErroDataSet for a field of another type or on overflow.
    Value Sum(const QString& fieldName) const;

    // Bulk loading by a provider: definitions first, then rows of values in field order.
    // Replaces definitions and rows (values converted to the field types, texts cut to width;
    // a repeated column name gets "_1", "_2"...) and opens the dataset on its first row. A row
    // of the wrong width raises ErroDataSet and leaves the dataset as it was.
    void LoadRows(std::vector<FieldDef> defs, std::vector<std::vector<Value>> rows);

private:
    friend class TField;
    struct Impl;
    std::unique_ptr<Impl> d;
};
