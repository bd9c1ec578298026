#pragma once
// What the statement generator tests share: amounts of the journal model in the statement's
// unit, the rows' values as text, the period cases of the parameterised runs, and the refusal
// of a zero unit divisor.

#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>

// An amount in cents as the statement stores it: in hundredths of the unit, halves away from
// zero (the fixtures avoid exact halves).
inline std::int64_t NaUnidade(std::int64_t centavos, int divisor)
{
    const std::int64_t resto = std::abs(centavos % divisor);
    EXPECT_NE(2 * resto, divisor) << "the fixture must not hold exact halves: " << centavos;
    const std::int64_t inteiro = centavos / divisor;
    return 2 * resto > divisor ? inteiro + (centavos < 0 ? -1 : 1) : inteiro;
}

inline QString Valor(std::int64_t centesimos) { return QString::number(centesimos / 100.0, 'g', 17); }

inline QString Valor(TField campo)
{
    return campo.IsNull() ? QStringLiteral("null") : QString::number(campo.AsFloat(), 'g', 17);
}

// The day a period-end literal such as '30.06.2013' stands for.
inline QDate FimDoPeriodo(const QString& literal) { return QDate::fromString(literal.mid(1, 10), "dd.MM.yyyy"); }

// One parameterised run: the period end as the generator unit holds it, the unit divisor and,
// for Quadro 2, the forecast basis.
struct CasoPeriodo {
    const char* dataFim;
    int divisor;
    const char* tipo = nullptr;
};

inline void PrintTo(const CasoPeriodo& caso, std::ostream* os)
{
    *os << caso.dataFim << " / " << caso.divisor;
    if (caso.tipo != nullptr)
        *os << " / " << caso.tipo;
}

// A run with the unit's divisor at zero is refused with a message about the unit before the
// table is defined or the database is read. `gera` runs the generator on the table.
inline void EsperaRecusaDoDivisorZero(QString& dataFim, std::int32_t& divisorUnidade,
                                      const std::function<void(TClientDataSet&)>& gera)
{
    divisorUnidade = 0;
    dataFim = "'31.03.2013'";
    TClientDataSet cds;
    try {
        gera(cds);
        ADD_FAILURE() << "no error";
    } catch (const Erro& e) {
        EXPECT_TRUE(e.Mensagem().contains("unidade")) << e.what();
    }
    EXPECT_EQ(cds.FieldDefCount(), 0);
}
