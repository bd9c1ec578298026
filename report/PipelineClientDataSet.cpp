/*
 * Runs a report pipeline over a TClientDataSet by moving the dataset's own cursor. IniciaExecucao
 * opens the dataset and rewinds it. VaiPara then steps the cursor to each requested position, and
 * Valor reads the current record. The run count kept in atual_ has to match the real cursor, so
 * every move goes through VaiPara.
 */
#include "report/PipelineClientDataSet.h"

#include "dataset/ClientDataSet.h"
#include "platform/Erro.h"

PipelineClientDataSet::PipelineClientDataSet(QString nomeUsuario, TClientDataSet& tabela,
                                             AoTerminar aoTerminar)
    : PipelineDados(std::move(nomeUsuario)), tabela_(tabela), aoTerminar_(aoTerminar)
{
}

void PipelineClientDataSet::IniciaExecucao()
{
    tabela_.Open();
    // Field positions cached by an earlier run are dropped, so they are looked up again on the
    // reopened dataset.
    indices_.clear();
    tabela_.First();
    atual_ = 0;
}

void PipelineClientDataSet::TerminaExecucao()
{
    if (aoTerminar_ == AoTerminar::Fecha)
        tabela_.Close();
}

int PipelineClientDataSet::NumeroRegistros() const
{
    // A closed dataset counts as empty instead of being asked for its record count.
    return tabela_.Active() ? tabela_.RecordCount() : 0;
}

void PipelineClientDataSet::VaiPara(int indice)
{
    // The engine moves forward one record at a time and steps back one for group footers.
    if (indice == atual_ - 1) {
        tabela_.Prior();
        atual_ = indice;
        return;
    }
    // Any other backward jump rewinds and walks forward. For example, at 5, asking for 4 takes one
    // Prior; asking for 2 takes First and two Next; asking for 7 takes two Next.
    if (indice < atual_) {
        tabela_.First();
        atual_ = 0;
    }
    for (; atual_ < indice; ++atual_)
        tabela_.Next();
}

Value PipelineClientDataSet::Valor(const QString& campo)
{
    // The cache is keyed by the name as asked, so "Nome" and "NOME" get separate entries pointing
    // to the same position. A name that is not found is not cached and throws again each time.
    auto it = indices_.constFind(campo);
    if (it == indices_.cend()) {
        int indice = -1;
        for (int i = 0; i < tabela_.FieldCount() && indice < 0; ++i)
            if (tabela_.Fields(i).FieldName().compare(campo, Qt::CaseInsensitive) == 0)
                indice = i;
        if (indice < 0)
            throw ErroDataSet(QStringLiteral("Campo \"%1\" não encontrado no pipeline \"%2\".")
                                  .arg(campo, NomeUsuario()));
        it = indices_.insert(campo, indice);
    }
    return tabela_.Fields(*it).AsValue();
}
