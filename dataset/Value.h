#pragma once
// One field value as the data layers carry it: NUMERIC/DECIMAL stay exact as a scaled
// 64-bit integer until code asks for a double. Every conversion of a value (what it reads as
// in another type, what it becomes in a field) is defined in ValorCampo.cpp.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>

enum class FieldType { Integer, LargeInt, Float, String, Decimal, Date, Time, TimeStamp, Blob };

// value = unscaled / 10^scale, exactly. Its text and its double: TextoDecimal, DoubleDeDecimal.
struct Decimal {
    std::int64_t unscaled = 0;
    int scale = 0;

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

class Value {
public:
    using Storage = std::variant<std::monostate, std::int32_t, std::int64_t, double, QString,
                                 Decimal, QDate, QTime, QDateTime, QByteArray>;

    Value() = default;
    Value(std::int32_t v) : v_(v) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(QString v) : v_(std::move(v)) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(Decimal v) : v_(v) {}
    Value(QDate v) : v_(v) {}
    Value(QTime v) : v_(v) {}
    Value(QDateTime v) : v_(std::move(v)) {}
    Value(QByteArray v) : v_(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    // The value read as another type, as a field reads it (TField::AsString is the stored
    // value's AsString). Null reads as "" / 0 / an invalid date; numbers as plain text with a
    // point. Raises ErroConversao when the value has no such form.
    QString AsString() const;
    double AsFloat() const;
    std::int64_t AsLargeInt() const;
    std::int32_t AsInteger() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    Storage v_;
};

template <typename T, typename Variante>
struct IndiceNaVariante;

template <typename T, typename... Tipos>
struct IndiceNaVariante<T, std::variant<Tipos...>> {
    static constexpr std::size_t valor = [] {
        std::size_t indice = 0;
        ((std::is_same_v<T, Tipos> ? false : (++indice, true)) && ...);
        return indice;
    }();
};

// Position of T among the alternatives of Value::Storage, for switches over a value's kind.
template <typename T>
constexpr std::size_t Indice = IndiceNaVariante<T, Value::Storage>::valor;
