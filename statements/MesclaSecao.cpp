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

TClientDataSet& AbreConsulta(const QString& sql)
{
    TClientDataSet& consulta = dm->cdsClasse;
    consulta.Close();
    consulta.SetCommandText(sql);
    consulta.Open();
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
