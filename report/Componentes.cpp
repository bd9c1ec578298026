/*
 * Lays components out at page positions and records what they draw. ConjuntoComponentes walks its
 * components in insertion order, moving each one down by the growth of the one named in
 * deslocaAbaixoDe. Each Imprime returns the height taken and adds page elements only when given an
 * output list, so a null saida just measures. Data-bound components read their pipeline's current
 * record, and sums ask the context for their value.
 */
#include "report/Componentes.h"

#include "report/FormatoExibicao.h"
#include "report/PipelineDados.h"

#include <QHash>
#include <algorithm>

Componente::Componente(QString nome_, QRectF caixa_) : nome(std::move(nome_)), caixa(caixa_) {}

Componente::~Componente() = default;

double ConjuntoComponentes::Imprime(ContextoImpressao& contexto, QPointF origem,
                                    ElementosPagina* saida)
{
    // How far each component that moves others ended below its design position.
    QHash<const Componente*, double> deslocamentos;
    double base = 0;
    for (const auto& componente : itens_) {
        if (!componente->visivel)
            continue;
        // The lookup finds only components already laid out in this pass that grew or were
        // shifted. Any other one, or one that comes later in itens_ or is invisible, gives 0.
        const double deslocamento =
            componente->deslocaAbaixoDe ? deslocamentos.value(componente->deslocaAbaixoDe) : 0;
        const double topo = componente->caixa.top() + deslocamento;
        const double altura =
            componente->Imprime(contexto, origem + QPointF(componente->caixa.left(), topo), saida);
        // The entry is how far this component's bottom moved: its own shift plus its growth.
        // Example: A at top 10, designed 5 high, prints 12, so its entry is 7. B below A, at top
        // 20, prints at 27, and keeping its 4 mm gives 7 + 4 − 4 = 7, so C below B drops 7 too.
        if (componente->Cresce() || componente->deslocaAbaixoDe)
            deslocamentos.insert(componente.get(), deslocamento + altura - componente->caixa.height());
        // An empty or wholly invisible set returns 0.
        base = std::max(base, topo + altura);
    }
    return base;
}

bool ConjuntoComponentes::AlgumCresce() const
{
    return std::any_of(itens_.cbegin(), itens_.cend(), [](const auto& c) { return c->Cresce(); });
}

void ConjuntoComponentes::ColetaPipelines(std::vector<PipelineDados*>& pipelines) const
{
    for (const auto& componente : itens_)
        componente->ColetaPipelines(pipelines);
}

void ConjuntoComponentes::ColetaSomas(std::vector<CampoSoma*>& somas) const
{
    for (const auto& componente : itens_)
        componente->ColetaSomas(somas);
}

double ComponenteTexto::Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida)
{
    // Without an output only the height is reported. A text always takes its design height,
    // whatever its content.
    if (saida) {
        TextoPagina texto;
        texto.caixa = QRectF(origem, caixa.size());
        texto.texto = TextoImpresso(contexto);
        texto.fonte = fonte;
        texto.alinhamento = alinhamento;
        texto.recorta = !ajustaLargura;
        texto.numero = NumeroImpresso(contexto);
        texto.formato = FormatoImpresso();
        // Only this flag marks the page description, since its TextoImpresso is empty.
        texto.descricaoPagina = EhDescricaoPagina();
        saida->push_back(std::move(texto));
    }
    return caixa.height();
}

Rotulo::Rotulo(QString nome_, QRectF caixa_, QString legenda_)
    : ComponenteTexto(std::move(nome_), caixa_), legenda(std::move(legenda_))
{
}

TextoDados::TextoDados(QString nome_, QRectF caixa_, PipelineDados& pipeline_, QString campo_,
                       QString formato)
    : ComponenteTexto(std::move(nome_), caixa_), pipeline(pipeline_), campo(std::move(campo_)),
      formatoExibicao(std::move(formato))
{
}

QString TextoDados::Texto() const { return TextoExibicao(pipeline.Valor(campo), formatoExibicao); }

std::optional<double> TextoDados::NumeroImpresso(const ContextoImpressao&) const
{
    // Values that EhNumero rejects give no number, so only numeric fields carry one beside their
    // text.
    const Value valor = pipeline.Valor(campo);
    if (!EhNumero(valor))
        return {};
    return valor.AsFloat();
}

void TextoDados::ColetaPipelines(std::vector<PipelineDados*>& pipelines) const
{
    pipelines.push_back(&pipeline);
}

CampoSoma::CampoSoma(QString nome_, QRectF caixa_, PipelineDados& pipeline_, QString campo_,
                     QString formato)
    : ComponenteTexto(std::move(nome_), caixa_), pipeline(pipeline_), campo(std::move(campo_)),
      formatoExibicao(std::move(formato))
{
}

// The value comes from the generation's context, not from the current record, and is formatted
// like a field value.
QString CampoSoma::TextoImpresso(const ContextoImpressao& contexto) const
{
    return TextoExibicao(Value(contexto.ValorSoma(*this)), formatoExibicao);
}

std::optional<double> CampoSoma::NumeroImpresso(const ContextoImpressao& contexto) const
{
    return contexto.ValorSoma(*this);
}

void CampoSoma::ColetaPipelines(std::vector<PipelineDados*>& pipelines) const
{
    pipelines.push_back(&pipeline);
}

QString DescricaoPagina::Texto(int numero, int total)
{
    // For example, 2 and 5 give "Página 2 de 5".
    return QStringLiteral("Página %1 de %2").arg(numero).arg(total);
}

Linha::Linha(QString nome_, QRectF caixa_, Posicao posicao_, double pesoPontos_)
    : Componente(std::move(nome_), caixa_), posicao(posicao_), pesoPontos(pesoPontos_)
{
}

double Linha::Imprime(ContextoImpressao&, QPointF origem, ElementosPagina* saida)
{
    if (saida) {
        // The stroke lies inside the box, against the chosen side.
        const double meioPeso = pesoPontos * 25.4 / 72 / 2;
        const QRectF r(origem, caixa.size());
        LinhaPagina linha;
        linha.pesoPontos = pesoPontos;
        linha.cor = cor;
        switch (posicao) {
        case Posicao::Topo:
            linha.de = {r.left(), r.top() + meioPeso};
            linha.ate = {r.right(), r.top() + meioPeso};
            break;
        case Posicao::Base:
            linha.de = {r.left(), r.bottom() - meioPeso};
            linha.ate = {r.right(), r.bottom() - meioPeso};
            break;
        case Posicao::Esquerda:
            linha.de = {r.left() + meioPeso, r.top()};
            linha.ate = {r.left() + meioPeso, r.bottom()};
            break;
        case Posicao::Direita:
            linha.de = {r.right() - meioPeso, r.top()};
            linha.ate = {r.right() - meioPeso, r.bottom()};
            break;
        }
        saida->push_back(linha);
    }
    return caixa.height();
}

Retangulo::Retangulo(QString nome_, QRectF caixa_, QColor preenchimento_, double contornoPontos_)
    : Componente(std::move(nome_), caixa_), preenchimento(preenchimento_),
      contornoPontos(contornoPontos_)
{
}

double Retangulo::Imprime(ContextoImpressao&, QPointF origem, ElementosPagina* saida)
{
    if (saida)
        saida->push_back(RetanguloPagina{QRectF(origem, caixa.size()), preenchimento, contornoPontos});
    return caixa.height();
}

ImagemDados::ImagemDados(QString nome_, QRectF caixa_, PipelineDados& pipeline_, QString campo_)
    : Componente(std::move(nome_), caixa_), pipeline(pipeline_), campo(std::move(campo_))
{
}

double ImagemDados::Imprime(ContextoImpressao&, QPointF origem, ElementosPagina* saida)
{
    // Measuring needs no image, so the blob is read only when drawing.
    if (!saida)
        return caixa.height();
    const QByteArray bytes = pipeline.Valor(campo).AsBytes();
    // The blob is decoded again only when it differs from the last one read, so an image repeated
    // across records is decoded once.
    if (bytes != bytesLidos_) {
        bytesLidos_ = bytes;
        imagem_ = QImage::fromData(bytes);
    }
    if (imagem_.isNull())
        return caixa.height();
    // Example: a 200×100 image in a 40×40 mm box scales to 40×20, and its corner moves (0, 10) to
    // centre it.
    QSizeF tamanho = QSizeF(imagem_.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
    const QPointF canto = origem + QPointF((caixa.width() - tamanho.width()) / 2,
                                           (caixa.height() - tamanho.height()) / 2);
    saida->push_back(ImagemPagina{QRectF(canto, tamanho), imagem_});
    return caixa.height();
}

void ImagemDados::ColetaPipelines(std::vector<PipelineDados*>& pipelines) const
{
    pipelines.push_back(&pipeline);
}

Regiao::Regiao(QString nome_, QRectF caixa_) : Componente(std::move(nome_), caixa_) {}

double Regiao::Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida)
{
    // Children are laid out from the region's corner. A stretching region returns the larger of
    // its design height and the children's lowest bottom. A fixed one keeps its design height even
    // when children reach past it.
    const double base = componentes.Imprime(contexto, origem, saida);
    return estica ? std::max(caixa.height(), base) : caixa.height();
}

void Regiao::ColetaPipelines(std::vector<PipelineDados*>& pipelines) const
{
    componentes.ColetaPipelines(pipelines);
}

void Regiao::ColetaSomas(std::vector<CampoSoma*>& somas) { componentes.ColetaSomas(somas); }
