/*
 * Passes the section number, sequence, title, the five query texts and the table straight to
 * TEnsinoQ3::GeraSecao, so a test can fill a TClientDataSet with one section and check it.
 */
#pragma once
// Lets the tests call the Quadro 3 generator's section routine directly.

#include "statements/UClasseEnsinoQuadro3.h"

class AcessoTesteEnsinoQ3 {
public:
    static void GeraSecao(std::int32_t Quadro, std::int32_t Seq, const QString& Titulo,
                          const QString& SqlInicial, const QString& SqlAtualizado,
                          const QString& SqlEmpenhado, const QString& SqlLiquidado,
                          const QString& SqlPago, TClientDataSet& CDS)
    {
        TEnsinoQ3::GeraSecao(Quadro, Seq, Titulo, SqlInicial, SqlAtualizado, SqlEmpenhado,
                             SqlLiquidado, SqlPago, CDS);
    }
};
