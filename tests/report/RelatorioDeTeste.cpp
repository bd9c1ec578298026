/*
 * Builds the report most engine tests share over a table of GRUPO, NOME and VALOR rows, plus
 * helpers that make and join such rows and read the detail's names off a rendered page. The
 * constructor makes the table and the pipeline over it before filling any band, since every data
 * field and sum is given `dados`. The group on GRUPO has a look-ahead sum in its header and a sum
 * in its footer, both restarted by that group; the summary's sum has no restart group set.
 */
#include "tests/report/RelatorioDeTeste.h"

RelatorioDeTeste::RelatorioDeTeste(const std::vector<LinhaTeste>& linhas)
{
    std::vector<std::vector<Value>> valores;
    for (const LinhaTeste& l : linhas)
        valores.push_back({l.grupo, l.nome, l.valor});
    tabela = CriaTabela({{"GRUPO", FieldType::String, 10}, {"NOME", FieldType::String, 30},
                         {"VALOR", FieldType::Float}},
                        valores);
    // The pipeline reads `tabela`, which this object keeps alive; the body and every field added
    // below are handed `dados`, so it must exist before the bands are filled.
    dados = std::make_unique<PipelineClientDataSet>("Dados", *tabela);
    relatorio.corpo.pipeline = dados.get();

    relatorio.cabecalhoPagina.altura = 20;
    relatorio.cabecalhoPagina.Adiciona<Rotulo>("rotCabecalho", QRectF(0, 0, 50, 5), "Cabeçalho");
    relatorio.rodapePagina.altura = 10;
    auto& descricao = relatorio.rodapePagina.Adiciona<DescricaoPagina>("descricao", QRectF(200, 2, 78, 4));
    descricao.alinhamento = Alinhamento::Direita;

    grupo = &relatorio.corpo.AdicionaGrupo("grupo", "GRUPO");
    grupo->cabecalho.altura = 8;
    grupo->cabecalho.Adiciona<TextoDados>("cabGrupo", QRectF(0, 1, 40, 4), *dados, "GRUPO");
    auto& antecipada = grupo->cabecalho.Adiciona<CampoSoma>("somaAntecipada", QRectF(100, 1, 30, 4),
                                                           *dados, "VALOR", kFormatoValor);
    antecipada.grupoReinicio = grupo;
    antecipada.antecipada = true;
    antecipada.alinhamento = Alinhamento::Direita;

    grupo->rodape.altura = 6;
    grupo->rodape.Adiciona<Rotulo>("rotTotal", QRectF(0, 1, 30, 4), "Total de");
    grupo->rodape.Adiciona<TextoDados>("ultimoNome", QRectF(40, 1, 40, 4), *dados, "NOME");
    auto& somaGrupo = grupo->rodape.Adiciona<CampoSoma>("somaGrupo", QRectF(100, 1, 30, 4), *dados,
                                                        "VALOR", kFormatoValor);
    somaGrupo.grupoReinicio = grupo;
    somaGrupo.alinhamento = Alinhamento::Direita;

    relatorio.corpo.detalhe.altura = 5;
    nome = &relatorio.corpo.detalhe.Adiciona<TextoDados>("nome", QRectF(10, 0.5, 60, 4), *dados, "NOME");
    relatorio.corpo.detalhe.Adiciona<TextoDados>("valor", QRectF(100, 0.5, 30, 4), *dados, "VALOR", kFormatoValor)
        .alinhamento = Alinhamento::Direita;

    relatorio.corpo.sumario.altura = 6;
    relatorio.corpo.sumario.Adiciona<Rotulo>("rotSoma", QRectF(0, 1, 30, 4), "TOTAL:");
    relatorio.corpo.sumario.Adiciona<CampoSoma>("somaRelatorio", QRectF(100, 1, 30, 4), *dados, "VALOR",
                                                kFormatoValor);
}

// Picks the texts whose box starts 10 mm right of the page's left margin, where the detail band's
// "nome" field sits; qFuzzyCompare is needed because the box's left is a computed double (6.35 +
// 10), and moving that field breaks the match.
QStringList NomesDoDetalhe(const PaginaRelatorio& pagina)
{
    QStringList nomes;
    for (const TextoPagina* t : Textos(pagina))
        if (qFuzzyCompare(t->caixa.left(), kEsquerda + 10))
            nomes << t->texto;
    return nomes;
}

std::vector<LinhaTeste> LinhasDoGrupo(const QString& grupo, int quantidade, double valor)
{
    std::vector<LinhaTeste> linhas;
    // The index is padded with zeros to three digits: group "A" and i = 7 give "A007".
    for (int i = 1; i <= quantidade; ++i)
        linhas.push_back({grupo, QStringLiteral("%1%2").arg(grupo).arg(i, 3, 10, QChar(u'0')), valor});
    return linhas;
}

std::vector<LinhaTeste> Junta(std::vector<LinhaTeste> a, const std::vector<LinhaTeste>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

