#pragma once
// Bands and groups, and the body that a report and a sub-report share: a pipeline traversed
// record by record, nested groups that break on its fields, one detail band per record and a
// summary after the last.

#include "report/Componentes.h"

#include <functional>

class Banda : public ConjuntoComponentes {
public:
    explicit Banda(QString nome, double altura = 0);
    Banda(const Banda&) = delete;
    Banda& operator=(const Banda&) = delete;

    QString nome;
    double altura;
    // A stretching band grows to hold components that grow; otherwise it keeps its height.
    bool dinamica = false;
    bool visivel = true;
    // Raised every time the band is about to be laid out, in both passes of every generation;
    // the handler may change the band's components (style, visibility, captions).
    std::function<void()> AntesImprimir;
};

class Grupo {
public:
    Grupo(QString nome, QString campoQuebra);
    Grupo(const Grupo&) = delete;
    Grupo& operator=(const Grupo&) = delete;

    QString nome;
    QString campoQuebra;           // a field of the body's pipeline; a new value starts a group
    bool novaPagina = false;       // each group but the first starts a new page
    bool manterJunto = false;      // a group that would cross a page break starts a new page
    bool reimprimeCabecalho = false;   // the header prints again atop each further page
    Banda cabecalho;
    Banda rodape;
};

class CorpoRelatorio {
public:
    CorpoRelatorio();
    CorpoRelatorio(const CorpoRelatorio&) = delete;
    CorpoRelatorio& operator=(const CorpoRelatorio&) = delete;

    PipelineDados* pipeline = nullptr;
    // Groups from the outermost to the innermost.
    Grupo& AdicionaGrupo(QString nome, QString campoQuebra);
    const std::vector<std::unique_ptr<Grupo>>& Grupos() const { return grupos_; }
    Banda detalhe;
    Banda sumario;

    // Every band of the body, groups' included, in an order fit for collecting.
    std::vector<Banda*> Bandas();
    std::vector<const Banda*> Bandas() const;

private:
    std::vector<std::unique_ptr<Grupo>> grupos_;
};

// A report within a band: its own body over its own pipeline, laid out at full length wherever
// it stands; the band grows with it.
class SubRelatorio : public Componente {
public:
    SubRelatorio(QString nome, QRectF caixa);
    CorpoRelatorio corpo;

    double Imprime(ContextoImpressao& contexto, QPointF origem, ElementosPagina* saida) override;
    bool Cresce() const override { return true; }
    void ColetaPipelines(std::vector<PipelineDados*>& pipelines) const override;
};
