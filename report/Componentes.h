#pragma once
// What a band holds, in millimetres from the top-left corner of its band (or region): texts,
// data-bound texts, sums, the page description, lines, shapes, images, regions that stretch,
// and sub-reports over a pipeline of their own.

#include "report/PaginaRelatorio.h"

#include <QByteArray>
#include <memory>

class CampoSoma;
class CorpoRelatorio;
class Grupo;
class PipelineDados;

// What the generation that prints a component tells it.
class ContextoImpressao {
public:
    virtual ~ContextoImpressao() = default;
    virtual double ValorSoma(const CampoSoma& soma) const = 0;
};

class Componente {
public:
    Componente(QString nome, QRectF caixa);
    virtual ~Componente();
    Componente(const Componente&) = delete;
    Componente& operator=(const Componente&) = delete;

    QString nome;
    QRectF caixa;
    bool visivel = true;
    // A component above this one in the same band whose growth moves this one down by as much.
    const Componente* deslocaAbaixoDe = nullptr;

    // Lays the component out with its top-left corner at `origem` (page millimetres) and adds
    // what it draws to `saida` when there is one; returns the height it takes.
    virtual double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) = 0;

    // Whether its height may differ from its design height.
    virtual bool Cresce() const { return false; }
    // The pipelines it reads and the sums it holds, sub-reports excepted (they run their own).
    virtual void ColetaPipelines(std::vector<PipelineDados*>& /*pipelines*/) const {}
    virtual void ColetaSomas(std::vector<CampoSoma*>& /*somas*/) {}
};

// Components laid out together: a band's, a region's. A component shifted below another one
// moves down by as much as that one grew.
class ConjuntoComponentes {
public:
    template <class T, class... Args>
    T& Adiciona(Args&&... args)
    {
        auto componente = std::make_unique<T>(std::forward<Args>(args)...);
        T& referencia = *componente;
        itens_.push_back(std::move(componente));
        return referencia;
    }

    const std::vector<std::unique_ptr<Componente>>& Itens() const { return itens_; }

    // Lays every visible component out from `origem`; returns the lowest bottom reached,
    // measured from origem's top.
    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida);
    bool AlgumCresce() const;
    void ColetaPipelines(std::vector<PipelineDados*>& pipelines) const;
    void ColetaSomas(std::vector<CampoSoma*>& somas) const;

private:
    std::vector<std::unique_ptr<Componente>> itens_;
};

// A text on one line of its box: a label, a field, a sum, the page description.
class ComponenteTexto : public Componente {
public:
    using Componente::Componente;

    FonteRelatorio fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    // The text takes the width of its content instead of being cut at the box's width.
    bool ajustaLargura = false;

    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) override;

protected:
    virtual QString TextoImpresso(const ContextoImpressao& contexto) const = 0;
    // The value behind the text, for devices that keep numbers as numbers.
    virtual std::optional<double> NumeroImpresso(const ContextoImpressao& /*contexto*/) const { return {}; }
    virtual QString FormatoImpresso() const { return {}; }
    virtual bool EhDescricaoPagina() const { return false; }
};

class Rotulo : public ComponenteTexto {
public:
    Rotulo(QString nome, QRectF caixa, QString legenda);
    QString legenda;

protected:
    QString TextoImpresso(const ContextoImpressao&) const override { return legenda; }
};

// A field of the current record of a pipeline, in a display format.
class TextoDados : public ComponenteTexto {
public:
    TextoDados(QString nome, QRectF caixa, PipelineDados& pipeline, QString campo,
               QString formato = {});
    PipelineDados& pipeline;
    QString campo;
    QString formatoExibicao;

    // What the component prints for the current record.
    QString Texto() const;
    void ColetaPipelines(std::vector<PipelineDados*>& pipelines) const override;

protected:
    QString TextoImpresso(const ContextoImpressao&) const override { return Texto(); }
    std::optional<double> NumeroImpresso(const ContextoImpressao&) const override;
    QString FormatoImpresso() const override { return formatoExibicao; }
};

// The sum of a field over the records printed since it last restarted: at its group's start,
// or at the report's start when it has no group. A look-ahead sum prints, wherever it stands
// (a group header), the total of its whole group, known from the first pass.
class CampoSoma : public ComponenteTexto {
public:
    CampoSoma(QString nome, QRectF caixa, PipelineDados& pipeline, QString campo,
              QString formato = {});
    PipelineDados& pipeline;
    QString campo;
    QString formatoExibicao;
    const Grupo* grupoReinicio = nullptr;
    bool antecipada = false;

    void ColetaPipelines(std::vector<PipelineDados*>& pipelines) const override;
    void ColetaSomas(std::vector<CampoSoma*>& somas) override { somas.push_back(this); }

protected:
    QString TextoImpresso(const ContextoImpressao& contexto) const override;
    std::optional<double> NumeroImpresso(const ContextoImpressao& contexto) const override;
    QString FormatoImpresso() const override { return formatoExibicao; }
};

// "Página n de m".
class DescricaoPagina : public ComponenteTexto {
public:
    using ComponenteTexto::ComponenteTexto;
    static QString Texto(int numero, int total);

protected:
    QString TextoImpresso(const ContextoImpressao&) const override { return {}; }
    bool EhDescricaoPagina() const override { return true; }
};

// A line along one side of its box, of a weight in points.
class Linha : public Componente {
public:
    enum class Posicao { Topo, Base, Esquerda, Direita };
    Linha(QString nome, QRectF caixa, Posicao posicao, double pesoPontos);
    Posicao posicao;
    double pesoPontos;
    QColor cor = Qt::black;

    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) override;
};

// A rectangle, filled and/or outlined.
class Retangulo : public Componente {
public:
    Retangulo(QString nome, QRectF caixa, QColor preenchimento, double contornoPontos = 0);
    QColor preenchimento;
    double contornoPontos;

    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) override;
};

// An image field (a blob the image readers know: BMP, JPEG, PNG...), centred in its box and
// scaled to fit it keeping its aspect ratio. An empty or unreadable image leaves the box empty.
class ImagemDados : public Componente {
public:
    ImagemDados(QString nome, QRectF caixa, PipelineDados& pipeline, QString campo);
    PipelineDados& pipeline;
    QString campo;

    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) override;
    void ColetaPipelines(std::vector<PipelineDados*>& pipelines) const override;

private:
    QByteArray bytesLidos_;   // the last image read, decoded once
    QImage imagem_;
};

// Components grouped in a box; a stretching region grows to hold them.
class Regiao : public Componente {
public:
    Regiao(QString nome, QRectF caixa);
    ConjuntoComponentes componentes;
    bool estica = false;

    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) override;
    bool Cresce() const override { return estica; }
    void ColetaPipelines(std::vector<PipelineDados*>& pipelines) const override;
    void ColetaSomas(std::vector<CampoSoma*>& somas) override;
};
