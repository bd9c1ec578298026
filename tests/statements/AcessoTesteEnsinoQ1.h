/*
 * Forwards each call unchanged to the matching private routine of TEnsinoQ1, so tests can run the
 * total calculation or one section's generation on a TClientDataSet they supply and then inspect
 * its rows.
 */
#pragma once
// Lets the tests call the generator's private routines directly.

#include "statements/UClasseEnsinoQuadro1.h"

class AcessoTesteEnsinoQ1 {
public:
    static void CalculaTotal(const QString& Campo, std::int32_t Alvo, const QString& Formula,
                             TClientDataSet& CDS)
    {
        TEnsinoQ1::CalculaTotal(Campo, Alvo, Formula, CDS);
    }

    static void GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          const QString& SqlPrevInicial, const QString& SqlPrevAtualizada,
                          const QString& SqlArrecadacao, TClientDataSet& CDS)
    {
        TEnsinoQ1::GeraSecao(Quadro, Seq, Titulo, SqlPrevInicial, SqlPrevAtualizada,
                             SqlArrecadacao, CDS);
    }
};
