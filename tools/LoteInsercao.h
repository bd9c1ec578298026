#pragma once
// Rows to insert into a fiscal-year database, collected as SQL statements and written in one
// isql run by BaseExercicio::Grava.
//
//   LoteInsercao lote;
//   lote.Adiciona(Receita{.CODRE = "1112.02.00.00", .NOMRE = "IPTU"})
//       .Adiciona(LancamentoDiario{.DATAE = QDate(2013, 3, 10), .BALCO = "621200000",
//                                  .CODRE = "11120200", .CREDI = 1500.25});
//   base.Grava(lote);

#include "tools/Registros.h"

#include <QString>
#include <QStringList>
#include <vector>

class LoteInsercao {
public:
    LoteInsercao& Adiciona(const Cliente& linha);
    LoteInsercao& Adiciona(const Logotipo& linha);
    LoteInsercao& Adiciona(const Receita& linha);
    LoteInsercao& Adiciona(const GrupoFonte& linha);
    LoteInsercao& Adiciona(const CodigoAplicacao& linha);
    LoteInsercao& Adiciona(const Dotacao& linha);
    LoteInsercao& Adiciona(const Empenho& linha);
    LoteInsercao& Adiciona(const CategoriaEconomica& linha);
    LoteInsercao& Adiciona(const Subfuncao& linha);
    LoteInsercao& Adiciona(const LancamentoDiario& linha);

    template <class Linha>
    LoteInsercao& Adiciona(const std::vector<Linha>& linhas)
    {
        for (const Linha& linha : linhas)
            Adiciona(linha);
        return *this;
    }

    // One INSERT statement per row, in the order added.
    QString Script() const { return instrucoes_.join('\n'); }
    bool Vazio() const { return instrucoes_.isEmpty(); }

private:
    void insere(const QString& tabela, const QString& colunas, const QStringList& valores);
    QStringList instrucoes_;
};

// The digits-only form of a masked revenue code: characters 1-4, 6-7, 9-10 and 12-13.
QString CodigoReceitaNumerico(const QString& codigoMascarado);

// A journal line apart from its date and amounts (account, codes, classification): the
// columns, and one line's SQL literals in the same order. Scripts that generate lines inside
// the engine supply the date and the amounts themselves.
QString ColunasClassificacaoLancamento();
QStringList ValoresClassificacaoLancamento(const LancamentoDiario& linha);
