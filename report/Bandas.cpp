/*
 * Builds a report body's bands and groups and lists its bands for collecting. Groups are held
 * through unique_ptr, so the reference that AdicionaGrupo returns stays valid as more are added. A
 * sub-report lays itself out by handing its body to GeraSubRelatorio.
 */
#include "report/Bandas.h"

#include "report/GeradorRelatorio.h"

Banda::Banda(QString nome_, double altura_) : nome(std::move(nome_)), altura(altura_) {}

// nome_ is copied, not moved, because the band initializers after it still read it. For example,
// group "Cliente" gets bands "ClienteCabecalho" and "ClienteRodape".
Grupo::Grupo(QString nome_, QString campoQuebra_)
    : nome(nome_), campoQuebra(std::move(campoQuebra_)), cabecalho(nome_ + QStringLiteral("Cabecalho")),
      rodape(nome_ + QStringLiteral("Rodape"))
{
}

CorpoRelatorio::CorpoRelatorio() : detalhe(QStringLiteral("Detalhe")), sumario(QStringLiteral("Sumario")) {}

Grupo& CorpoRelatorio::AdicionaGrupo(QString nome, QString campoQuebra)
{
    grupos_.push_back(std::make_unique<Grupo>(std::move(nome), std::move(campoQuebra)));
    return *grupos_.back();
}

namespace {
// Serves both Bandas overloads. The order is each group's header then footer, outermost group
// first, then detail and summary.
template <class C, class B>
std::vector<B*> BandasDe(C& corpo)
{
    std::vector<B*> bandas;
    for (const auto& grupo : corpo.Grupos()) {
        bandas.push_back(&grupo->cabecalho);
        bandas.push_back(&grupo->rodape);
    }
    bandas.push_back(&corpo.detalhe);
    bandas.push_back(&corpo.sumario);
    return bandas;
}
} // namespace

std::vector<Banda*> CorpoRelatorio::Bandas() { return BandasDe<CorpoRelatorio, Banda>(*this); }

std::vector<const Banda*> CorpoRelatorio::Bandas() const
{
    return BandasDe<const CorpoRelatorio, const Banda>(*this);
}

SubRelatorio::SubRelatorio(QString nome_, QRectF caixa_) : Componente(std::move(nome_), caixa_) {}

double SubRelatorio::Imprime(ContextoImpressao&, QPointF origem, ElementosPagina* saida)
{
    return GeraSubRelatorio(corpo, origem, saida);
}

// Gathers the body's pipeline, when set, and every pipeline that its bands read, group bands
// included.
void SubRelatorio::ColetaPipelines(std::vector<PipelineDados*>& pipelines) const
{
    if (corpo.pipeline)
        pipelines.push_back(corpo.pipeline);
    for (const Banda* banda : corpo.Bandas())
        banda->ColetaPipelines(pipelines);
}
