#include "report/GeradorRelatorio.h"

#include "report/FormatoExibicao.h"
#include "report/PipelineDados.h"
#include "report/Relatorio.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <set>

namespace {

struct EstadoGrupo {
    Value chave;
    int instancia = -1;     // groups of this level started so far, less one
    bool aberto = false;    // its header has printed and its footer not yet
};

// Everything the layout changes as it goes, so that a group kept together can go back.
struct Estado {
    int registro = 0;
    int pagina = 0;
    double y = 0;                  // next free position, mm (from the page's top, or the sub-report's)
    bool corpoNaPagina = false;    // body content, reprinted headers aside, on the current page
    // The headers that the current record opens came below body content of earlier records on
    // the current page, and its row has not followed them yet.
    bool cabecalhosAposCorpo = false;
    std::vector<EstadoGrupo> grupos;
    std::vector<double> somas;
};

// Thrown in the first pass when a page break would come where a new page helps: a group kept
// together crossing it after other body content on its first page, or group headers left at a
// page's foot without their first row. The pass resumes at the record that opened `grupo`,
// which then starts a new page (in both passes).
struct RecomecaEmNovaPagina {
    Estado estado;                 // at the start of that record
    int grupo = -1;
    int instancia = -1;
};

struct PontoRetorno {
    bool ativo = false;
    int grupo = -1;                // the group kept together
    bool corpoAntes = false;       // the group's header came below body content of earlier records
    // Back to the record that opened the group: every header it opens then starts a new page.
    RecomecaEmNovaPagina recomeco;
};

void Translada(ElementoPagina& elemento, QPointF delta)
{
    std::visit(
        [delta](auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, LinhaPagina>) {
                e.de += delta;
                e.ate += delta;
            } else {
                e.caixa.translate(delta);
            }
        },
        elemento);
}

std::vector<PipelineDados*> Distintos(std::vector<PipelineDados*> pipelines)
{
    std::sort(pipelines.begin(), pipelines.end());
    pipelines.erase(std::unique(pipelines.begin(), pipelines.end()), pipelines.end());
    return pipelines;
}

class Gerador : public ContextoImpressao {
public:
    // The main report: pages, page header and footer.
    explicit Gerador(Relatorio& relatorio);
    // A sub-report's body: one stretch from `origem`, no pages.
    Gerador(CorpoRelatorio& corpo, QPointF origem);

    void Gera(DestinoPaginas& destino);
    double GeraCorpo(ElementosPagina* saida);

    double ValorSoma(const CampoSoma& soma) const override;

private:
    void Passagem(bool primeira, ElementosPagina* saida);
    void PercorreRegistros(int total);
    int NivelQuebra() const;
    bool GuardaRetornoAoAbrir(int nivel) const;
    void FechaGrupos(int nivel);
    void AbreGrupos(int nivel, bool guardaRetorno);
    void ImprimeDetalhe();
    double ColocaBandaCorpo(Banda& banda, bool reimpressao = false);
    double ColocaBandaPagina(Banda& banda, double topo);
    void IniciaPagina();
    void FinalizaPagina();
    void QuebraPagina(bool porTransbordo);
    void ImprimeSemDados();
    bool TemSomasAntecipadas() const;

    Relatorio* relatorio_ = nullptr;   // null for a sub-report
    CorpoRelatorio& corpo_;
    QPointF origem_;
    bool primeira_ = true;
    ElementosPagina* saida_ = nullptr;
    DestinoPaginas* destino_ = nullptr;
    std::unique_ptr<PaginaRelatorio> pagina_;
    int totalPaginas_ = 0;
    double limite_ = std::numeric_limits<double>::infinity();

    Estado estado_;
    RecomecaEmNovaPagina inicioRegistro_;   // the current record, should its headers need a new page
    PontoRetorno retorno_;
    std::set<std::pair<int, int>> quebrasForcadas_;   // (group, instance) starting a new page

    std::vector<CampoSoma*> somas_;
    QHash<const CampoSoma*, int> indiceSoma_;
    std::vector<int> grupoDaSoma_;                     // -1: the whole body
    std::vector<std::vector<double>> antecipadas_;     // per sum, per instance of its group
};

Gerador::Gerador(CorpoRelatorio& corpo, QPointF origem) : corpo_(corpo), origem_(origem)
{
    for (Banda* banda : corpo_.Bandas())
        banda->ColetaSomas(somas_);
    const auto& grupos = corpo_.Grupos();
    for (int k = 0; k < int(somas_.size()); ++k) {
        indiceSoma_.insert(somas_[k], k);
        const auto it = std::find_if(grupos.cbegin(), grupos.cend(), [&](const auto& g) {
            return g.get() == somas_[k]->grupoReinicio;
        });
        grupoDaSoma_.push_back(it == grupos.cend() ? -1 : int(it - grupos.cbegin()));
    }
    antecipadas_.resize(somas_.size());
}

Gerador::Gerador(Relatorio& relatorio) : Gerador(relatorio.corpo, QPointF(relatorio.margens.left(), 0))
{
    relatorio_ = &relatorio;
}

void Gerador::Gera(DestinoPaginas& destino)
{
    std::vector<PipelineDados*> pipelines;
    if (corpo_.pipeline)
        pipelines.push_back(corpo_.pipeline);
    relatorio_->cabecalhoPagina.ColetaPipelines(pipelines);
    relatorio_->rodapePagina.ColetaPipelines(pipelines);
    for (Banda* banda : corpo_.Bandas())
        banda->ColetaPipelines(pipelines);
    pipelines = Distintos(std::move(pipelines));

    struct Termino {
        std::vector<PipelineDados*>& pipelines;
        ~Termino()
        {
            for (PipelineDados* p : pipelines) {
                try {
                    p->TerminaExecucao();
                } catch (...) {
                    // The run's own error, if any, is the one worth reporting.
                }
            }
        }
    } termino{pipelines};

    for (PipelineDados* p : pipelines)
        p->IniciaExecucao();
    Passagem(true, nullptr);
    totalPaginas_ = estado_.pagina;

    destino_ = &destino;
    destino.Inicia(relatorio_->nomeDocumento, totalPaginas_);
    for (PipelineDados* p : pipelines)
        p->IniciaExecucao();
    Passagem(false, nullptr);
    destino.Termina();
}

double Gerador::GeraCorpo(ElementosPagina* saida)
{
    // Look-ahead sums need a pass of their own before the one that draws.
    if (saida && TemSomasAntecipadas())
        Passagem(true, nullptr);
    Passagem(saida == nullptr, saida);
    return estado_.y;
}

bool Gerador::TemSomasAntecipadas() const
{
    return std::any_of(somas_.cbegin(), somas_.cend(), [](const CampoSoma* s) { return s->antecipada; });
}

void Gerador::Passagem(bool primeira, ElementosPagina* saida)
{
    primeira_ = primeira;
    saida_ = saida;
    estado_ = Estado{};
    estado_.grupos.resize(corpo_.Grupos().size());
    estado_.somas.assign(somas_.size(), 0);
    retorno_ = PontoRetorno{};

    if (relatorio_) {
        if (relatorio_->AntesImprimir)
            relatorio_->AntesImprimir();
        IniciaPagina();
    }
    const int total = corpo_.pipeline ? corpo_.pipeline->NumeroRegistros() : 0;
    if (total == 0) {
        if (relatorio_)
            ImprimeSemDados();
    } else {
        for (;;) {
            try {
                PercorreRegistros(total);
                break;
            } catch (RecomecaEmNovaPagina& recomeco) {
                quebrasForcadas_.insert({recomeco.grupo, recomeco.instancia});
                estado_ = std::move(recomeco.estado);
                retorno_.ativo = false;
            }
        }
    }
    if (relatorio_)
        FinalizaPagina();
}

void Gerador::PercorreRegistros(int total)
{
    PipelineDados& pipeline = *corpo_.pipeline;
    const int grupos = int(corpo_.Grupos().size());
    for (; estado_.registro < total; ++estado_.registro) {
        pipeline.VaiPara(estado_.registro);
        const int nivel = NivelQuebra();
        if (nivel < grupos) {
            // Where to come back to should the headers opened here, or a group kept together
            // opened here, need a new page.
            if (relatorio_ && primeira_)
                inicioRegistro_ = {estado_, nivel, estado_.grupos[nivel].instancia + 1};
            const bool guardaRetorno = GuardaRetornoAoAbrir(nivel);
            if (estado_.registro > 0) {
                // Footers print with the group's last record current.
                pipeline.VaiPara(estado_.registro - 1);
                FechaGrupos(nivel);
                pipeline.VaiPara(estado_.registro);
            }
            AbreGrupos(nivel, guardaRetorno);
        }
        ImprimeDetalhe();
    }
    pipeline.VaiPara(total - 1);
    FechaGrupos(0);
    if (primeira_)
        for (int k = 0; k < int(somas_.size()); ++k)
            if (grupoDaSoma_[k] < 0)
                antecipadas_[k] = {estado_.somas[k]};
    ColocaBandaCorpo(corpo_.sumario);
}

int Gerador::NivelQuebra() const
{
    const auto& grupos = corpo_.Grupos();
    for (int g = 0; g < int(grupos.size()); ++g)
        if (estado_.grupos[g].instancia < 0
            || corpo_.pipeline->Valor(grupos[g]->campoQuebra) != estado_.grupos[g].chave)
            return g;
    return int(grupos.size());
}

bool Gerador::GuardaRetornoAoAbrir(int nivel) const
{
    // A group kept together that this break closes gives its place up; an outer one keeps it.
    if (!relatorio_ || !primeira_ || (retorno_.ativo && retorno_.grupo < nivel))
        return false;
    const auto& grupos = corpo_.Grupos();
    for (int g = nivel; g < int(grupos.size()); ++g)
        if (grupos[g]->manterJunto && !quebrasForcadas_.count({g, estado_.grupos[g].instancia + 1}))
            return true;
    return false;
}

void Gerador::FechaGrupos(int nivel)
{
    const auto& grupos = corpo_.Grupos();
    for (int g = int(grupos.size()) - 1; g >= nivel; --g) {
        EstadoGrupo& estadoGrupo = estado_.grupos[g];
        if (!estadoGrupo.aberto)
            continue;
        ColocaBandaCorpo(grupos[g]->rodape);
        if (primeira_) {
            for (int k = 0; k < int(somas_.size()); ++k) {
                if (grupoDaSoma_[k] != g)
                    continue;
                auto& totais = antecipadas_[k];
                if (int(totais.size()) <= estadoGrupo.instancia)
                    totais.resize(estadoGrupo.instancia + 1);
                totais[estadoGrupo.instancia] = estado_.somas[k];
            }
        }
        estadoGrupo.aberto = false;
        if (retorno_.ativo && retorno_.grupo == g)
            retorno_.ativo = false;
    }
}

void Gerador::AbreGrupos(int nivel, bool guardaRetorno)
{
    const auto& grupos = corpo_.Grupos();
    estado_.cabecalhosAposCorpo = estado_.corpoNaPagina;
    for (int g = nivel; g < int(grupos.size()); ++g) {
        Grupo& grupo = *grupos[g];
        EstadoGrupo& estadoGrupo = estado_.grupos[g];
        estadoGrupo.chave = corpo_.pipeline->Valor(grupo.campoQuebra);
        ++estadoGrupo.instancia;
        for (int k = 0; k < int(somas_.size()); ++k)
            if (grupoDaSoma_[k] == g)
                estado_.somas[k] = 0;

        const bool forcada = quebrasForcadas_.count({g, estadoGrupo.instancia}) > 0;
        if ((forcada || grupo.novaPagina) && estado_.corpoNaPagina)
            QuebraPagina(false);
        if (guardaRetorno && grupo.manterJunto && !forcada && !retorno_.ativo) {
            retorno_.ativo = true;
            retorno_.grupo = g;
            // Headers of outer groups opened by the same record come along to a new page: a
            // group below them alone on its page would not gain from one.
            retorno_.corpoAntes = estado_.cabecalhosAposCorpo;
            retorno_.recomeco = inicioRegistro_;
        }
        const double topo = ColocaBandaCorpo(grupo.cabecalho);
        if (pagina_)
            pagina_->quebras.push_back({g, TextoExibicao(estadoGrupo.chave, {}), topo});
        estadoGrupo.aberto = true;
    }
}

void Gerador::ImprimeDetalhe()
{
    for (int k = 0; k < int(somas_.size()); ++k)
        estado_.somas[k] += somas_[k]->pipeline.Valor(somas_[k]->campo).AsFloat();
    ColocaBandaCorpo(corpo_.detalhe);
    estado_.cabecalhosAposCorpo = false;
}

double Gerador::ColocaBandaCorpo(Banda& banda, bool reimpressao)
{
    if (banda.AntesImprimir)
        banda.AntesImprimir();
    if (!banda.visivel)
        return estado_.y;

    double altura = banda.altura;
    ElementosPagina locais;
    if (banda.dinamica)
        altura = std::max(altura, banda.Imprime(*this, QPointF(origem_.x(), 0), saida_ ? &locais : nullptr));
    if (altura <= 0)
        return estado_.y;

    if (relatorio_ && estado_.y + altura > limite_ && estado_.corpoNaPagina)
        QuebraPagina(true);

    const double topo = estado_.y;
    if (saida_) {
        if (banda.dinamica) {
            for (ElementoPagina& elemento : locais) {
                Translada(elemento, QPointF(0, origem_.y() + topo));
                saida_->push_back(std::move(elemento));
            }
        } else {
            banda.Imprime(*this, origem_ + QPointF(0, topo), saida_);
        }
    }
    estado_.y += altura;
    if (!reimpressao)
        estado_.corpoNaPagina = true;
    return topo;
}

double Gerador::ColocaBandaPagina(Banda& banda, double topo)
{
    if (banda.AntesImprimir)
        banda.AntesImprimir();
    if (!banda.visivel)
        return 0;
    double base = 0;
    if (saida_ || banda.dinamica)
        base = banda.Imprime(*this, QPointF(origem_.x(), topo), saida_);
    return banda.dinamica ? std::max(banda.altura, base) : banda.altura;
}

void Gerador::IniciaPagina()
{
    ++estado_.pagina;
    if (!primeira_) {
        pagina_ = std::make_unique<PaginaRelatorio>();
        pagina_->numero = estado_.pagina;
        pagina_->total = totalPaginas_;
        pagina_->tamanho = relatorio_->TamanhoPapel();
        saida_ = &pagina_->elementos;
    }
    const QSizeF papel = relatorio_->TamanhoPapel();
    estado_.y = relatorio_->margens.top();
    estado_.y += ColocaBandaPagina(relatorio_->cabecalhoPagina, estado_.y);
    limite_ = papel.height() - relatorio_->margens.bottom() - relatorio_->rodapePagina.altura;
    estado_.corpoNaPagina = false;
    estado_.cabecalhosAposCorpo = false;

    const auto& grupos = corpo_.Grupos();
    for (int g = 0; g < int(grupos.size()); ++g)
        if (estado_.grupos[g].aberto && grupos[g]->reimprimeCabecalho)
            ColocaBandaCorpo(grupos[g]->cabecalho, true);
}

void Gerador::FinalizaPagina()
{
    const double topoRodape = relatorio_->TamanhoPapel().height() - relatorio_->margens.bottom()
        - relatorio_->rodapePagina.altura;
    ColocaBandaPagina(relatorio_->rodapePagina, topoRodape);
    if (!pagina_)
        return;
    for (ElementoPagina& elemento : pagina_->elementos)
        if (auto* texto = std::get_if<TextoPagina>(&elemento); texto && texto->descricaoPagina)
            texto->texto = DescricaoPagina::Texto(pagina_->numero, pagina_->total);
    destino_->RecebePagina(*pagina_);
    pagina_.reset();
    saida_ = nullptr;
}

void Gerador::QuebraPagina(bool porTransbordo)
{
    if (porTransbordo && retorno_.ativo) {
        if (retorno_.corpoAntes)
            throw retorno_.recomeco;
        retorno_.ativo = false;   // it began atop its page: a new page would not help
    }
    // A group header never ends a page: the headers of the current record go to the next page
    // with its row.
    if (porTransbordo && primeira_ && estado_.cabecalhosAposCorpo)
        throw inicioRegistro_;
    FinalizaPagina();
    IniciaPagina();
}

void Gerador::ImprimeSemDados()
{
    if (!saida_)
        return;
    const double alturaLinha = relatorio_->fonteSemDados.tamanho * 25.4 / 72 * 1.2;
    TextoPagina texto;
    texto.caixa = QRectF(relatorio_->margens.left(), (estado_.y + limite_ - alturaLinha) / 2,
                         relatorio_->LarguraUtil(), alturaLinha);
    texto.texto = relatorio_->textoSemDados;
    texto.fonte = relatorio_->fonteSemDados;
    texto.alinhamento = Alinhamento::Centro;
    saida_->push_back(std::move(texto));
}

double Gerador::ValorSoma(const CampoSoma& soma) const
{
    const auto it = indiceSoma_.constFind(&soma);
    if (it == indiceSoma_.cend())
        return 0;
    const int k = *it;
    if (soma.antecipada && !primeira_) {
        const int g = grupoDaSoma_[k];
        const int instancia = g < 0 ? 0 : estado_.grupos[g].instancia;
        const auto& totais = antecipadas_[k];
        return instancia >= 0 && instancia < int(totais.size()) ? totais[instancia] : 0;
    }
    return estado_.somas[k];
}

} // namespace

void GeraRelatorio(Relatorio& relatorio, DestinoPaginas& destino)
{
    Gerador(relatorio).Gera(destino);
}

double GeraSubRelatorio(CorpoRelatorio& corpo, QPointF origem, ElementosPagina* saida)
{
    return Gerador(corpo, origem).GeraCorpo(saida);
}
