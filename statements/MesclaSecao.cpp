/*
 * Implements the steps the statement generators share: the unit-divisor check, a batch of queries
 * fetched together and then replayed one at a time onto the data module's work dataset, the
 * conversion of amounts to the statement's unit, and the keyed write that merges a later query's
 * row into the section.
 */
#include "statements/MesclaSecao.h"

#include "config/BaseDados.h"
#include "config/Utilitarios.h"
#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

namespace MesclaSecao {

void VerificaDivisorUnidade(std::int32_t divisorUnidade, int quadro)
{
    if (divisorUnidade == 0)
        throw Erro(QStringLiteral("A unidade dos valores (R$1 ou R$1000) não foi informada: o "
                                  "Quadro %1 não pode ser gerado.")
                       .arg(quadro));
}

ConsultasEmLote::ConsultasEmLote(std::vector<QString> sqls)
    : sqls_(std::move(sqls)), resultados_(dm->cdsClasse.FetchLote(sqls_))
{
}

TClientDataSet& ConsultasEmLote::AbreProxima()
{
    // The index moves on before any check, so a query whose error was rethrown is not offered
    // again; the next call takes the following text.
    const std::size_t i = proxima_++;
    if (i >= resultados_.size())
        throw Erro(QStringLiteral("Consulta %1 pedida a um lote de %2 consultas.").arg(i + 1).arg(resultados_.size()));
    ResultadoComando& resultado = resultados_[i];
    if (resultado.erro)
        std::rethrow_exception(resultado.erro);
    // Every result is loaded into this same dataset, so the rows a previous call returned are
    // replaced; the caller must finish merging one result before asking for the next.
    TClientDataSet& consulta = dm->cdsClasse;
    consulta.Close();
    consulta.SetCommandText(sqls_[i]);
    consulta.LoadRows(std::move(resultado.defs), std::move(resultado.rows));
    return consulta;
}

double ValorNaUnidade(RealEstendido valor, std::int32_t divisorUnidade)
{
    return Arredonda(static_cast<double>(valor / divisorUnidade), 2);
}

bool GravaNaLinhaDaChave(TClientDataSet& CDS, const QString& camposChave,
                         const std::vector<Value>& chave, const char* campo, double valor)
{
    if (!CDS.Locate(camposChave, chave))
        return false;
    CDS.Edit();
    CDS.FieldByName(campo).SetAsFloat(valor);
    CDS.Post();
    return true;
}

} // namespace MesclaSecao
