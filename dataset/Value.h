#pragma once
// One field value as the data layers carry it: NUMERIC/DECIMAL stay exact as a scaled
// 64-bit integer until code asks for a double.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

enum class FieldType { Integer, LargeInt, Float, String, Decimal, Date, Time, TimeStamp, Blob };

// value = unscaled / 10^scale, exactly.
struct Decimal {
    std::int64_t unscaled = 0;
    int scale = 0;

    // The double nearest to the exact value.
    double toDouble() const;
    // Plain text with `scale` decimals and a point: "-0.01", "999999999999.99".
    QString toString() const;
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

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    // Null reads as "" / 0 / an invalid date; numbers as plain text with a point.
    QString asString() const;
    double asFloat() const;
    std::int64_t asLargeInt() const;
    std::int32_t asInteger() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    Storage v_;
};
