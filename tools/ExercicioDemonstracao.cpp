#include "tools/ExercicioDemonstracao.h"

#include "tools/Logotipo.h"

#include <QDate>
#include <QSet>

#include <cmath>

namespace {

// Accounts of the journal, by what their lines mean.
namespace conta {
const char* const previsaoInicial = "521110100";
const char* const previsaoAdicional = "521210100";
const char* const receitaARealizar = "621100000";
const char* const receitaRealizada = "621200000";
const char* const dotacaoInicial = "522110100";
const char* const creditoSuplementar = "522120100";
const char* const dotacaoCancelada = "522190100";
const char* const creditoDisponivel = "622110000";
const char* const empenhadoALiquidar = "622130100";
const char* const emLiquidacao = "622130200";
const char* const liquidadoAPagar = "622130300";
const char* const pago = "622130400";
} // namespace conta

// Revenue movements of one code under one source group and application code.
struct MovimentoReceita {
    const char* codigo;
    const char* fonte;
    const char* aplicacao;
    const char* codigoAplicacao;
    double previsaoInicial;
    double previsaoAdicional;   // mid-June, on an updated-forecast account
    double arrecadacaoMensal;   // every month, varied by the month's factor
    double restituicao = 0;     // a refund in May, debited to the collection account
};

// Where each revenue lands is told beside it: "Q1 n" is a Quadro 1 block, "Q2 n" a Quadro 2
// section.
const MovimentoReceita receitas[] = {
    {"11120200", "01", "110", "000", 8000000.00, 500000.00, 640512.33, 4321.09},  // Q1 4
    {"11120431", "01", "110", "000", 1200000.00, 0, 98765.43},                    // Q1 4
    {"11120800", "01", "110", "000", 900000.00, 0, 71234.56},     // Q1 4, no revenue-table row
    {"11130500", "01", "110", "000", 6000000.00, 300000.00, 512345.67},           // Q1 4
    {"11210100", "01", "110", "000", 300000.00, 0, 24680.24},     // a fee: just outside Q1 4
    {"19311100", "01", "110", "000", 1000000.00, 0, 81234.50},                    // Q1 11
    {"19311200", "01", "110", "000", 0, 0, 3210.98},              // Q1 11, collected only
    {"19311300", "01", "110", "000", 400000.00, 40000.00, 30111.11},              // Q1 11
    {"19319900", "01", "110", "000", 50000.00, 0, 4000.00},       // just outside Q1 11
    {"19113800", "01", "110", "000", 150000.00, 15000.00, 12345.60},              // Q1 21
    {"19131100", "01", "110", "000", 80000.00, 0, 6543.21},                       // Q1 21
    {"19119900", "01", "110", "000", 20000.00, 0, 1500.00},       // excluded from Q1 21
    {"19113500", "05", "312", "001", 12000.00, 0, 900.00},        // excluded from Q1 21; Q2
    {"19133500", "02", "300", "000", 6000.00, 0, 450.00},         // excluded from Q1 21; Q2
    {"17210102", "01", "110", "000", 12000000.00, 600000.00, 1004321.09},         // Q1 32
    {"17210105", "01", "110", "000", 60000.00, 0, 4800.00},                       // Q1 32
    {"17213600", "01", "110", "000", 120000.00, 0, 9876.54},                      // Q1 32
    {"17213300", "05", "312", "001", 1200000.00, 150000.00, 104000.00},  // Q2 1; outside Q1 32
    {"17220101", "01", "110", "000", 15000000.00, 0, 1265432.10},                 // Q1 41
    {"17220102", "01", "110", "000", 4000000.00, 200000.00, 345678.90},           // Q1 41
    {"17220104", "01", "110", "000", 200000.00, 0, 16000.00},     // Q1 41, two table rows
    {"17220113", "01", "110", "000", 30000.00, 0, 2500.00},       // excluded from Q1 41
    {"17220199", "01", "110", "000", 0, 10000.00, 800.00},        // excluded from Q1 41
    {"17223300", "02", "300", "000", 240000.00, 0, 20000.00},     // Q2 1; outside Q1 41
    {"17610100", "05", "312", "002", 0, 300000.00, 25000.00},     // Q2 1, updated forecast only
    {"24210100", "02", "300", "001", 500000.00, 0, 0},            // Q2 1, nothing collected
    {"17213300", "01", "110", "000", 50000.00, 0, 0},             // Q2 forecast, wrong source
    {"17213400", "05", "312", "001", 70000.00, 0, 0},             // no Q2 prefix, no table row
    {"16000501", "01", "310", "000", 0, 0, 12000.00},             // collected in group 310
    {"16009900", "06", "300", "000", 0, 0, 3000.00},              // source 06: not Q2
    {"21140000", "07", "300", "000", 0, 0, 50000.00},             // source 07: not Q2
    {"17223500", "02", "220", "000", 960000.00, 0, 80000.00},     // education group: not Q2
    {"13250103", "05", "311", "000", 12000.00, 0, 950.37},                        // Q2 2
    {"13250106", "02", "311", "001", 6000.00, 0, 480.12},                         // Q2 2
    {"132501031", "05", "311", "000", 1000.00, 0, 80.00},         // longer code: no Q2 2 forecast
    {"13250104", "05", "110", "000", 5000.00, 0, 400.00},         // not a Q2 2 code
    {"13250103", "06", "311", "000", 0, 0, 100.00},               // source 06: not Q2
};

// Expense movements of one budget line and commitment. The classification comes from the
// journal line itself when `funcao` is given, else from the budget line, else from the
// commitment's former programme code, as the statements look for it.
struct MovimentoDespesa {
    int ficha;                    // FICHA_DES, 0 for none
    int empenho;                  // PKEMP of the commitment's lines, 0 for none
    const char* funcao;           // CDFUNCAO, CDSUBFUNCAO, CDCATEC of the journal
    const char* subfuncao;
    const char* categoria;
    const char* fonte;
    const char* aplicacao;
    const char* codigoAplicacao;
    double dotacaoInicial;
    double creditoSuplementar;    // mid-June
    double cancelamento;          // September
    double empenhoMensal;
};

// "Q3 1"/"Q3 2": section of Quadro 3; "Q5": counted in Quadro 5's own-resource spending.
const MovimentoDespesa despesas[] = {
    {101, 1001, "10", "301", "3.1.90.11.00", "01", "310", "000", 4800000.00, 250000.00, 0, 410000.00},  // Q3 1, Q5
    {102, 1002, nullptr, nullptr, nullptr, "01", "300", "000", 600000.00, 0, 0, 48350.27},     // Q3 1, Q5
    {103, 1003, nullptr, nullptr, nullptr, "01", "310", "001", 1500000.00, 0, 100000.00, 121000.50},  // Q3 1, Q5
    {104, 1004, nullptr, nullptr, nullptr, "01", "300", "000", 900000.00, 0, 0, 70123.45},     // Q3 1, Q5
    {105, 1005, nullptr, nullptr, nullptr, "03", "300", "000", 300000.00, 0, 0, 22000.00},     // Q3 1, Q5
    {106, 1006, nullptr, nullptr, nullptr, "04", "310", "000", 200000.00, 0, 0, 15500.00},     // Q3 1, Q5
    {107, 1007, nullptr, nullptr, nullptr, "01", "300", "000", 120000.00, 0, 0, 9800.00},      // Q3 1, Q5
    {109, 1009, nullptr, nullptr, nullptr, "01", "300", "000", 180000.00, 0, 0, 15000.00},     // Q3 1, Q5 pensions
    {111, 2001, nullptr, nullptr, nullptr, "01", "300", "000", 150000.00, 0, 0, 12000.00},     // category only on the commitment
    {0, 2002, nullptr, nullptr, nullptr, "01", "310", "000", 0, 0, 0, 8000.00},     // classified by the former programme
    {0, 2003, "10", "305", nullptr, "01", "300", nullptr, 0, 0, 0, 5000.00},       // no category, no application code
    {108, 1008, nullptr, nullptr, nullptr, "01", "310", "000", 360000.00, 0, 0, 30000.00},     // Q3 2, Q5 retirements
    {110, 1010, nullptr, nullptr, nullptr, "01", "310", "000", 240000.00, 20000.00, 0, 19990.00},  // Q3 2, Q5
    {120, 1020, nullptr, nullptr, nullptr, "01", "300", "000", 40000.00, 0, 0, 3000.00},       // Q3 2, subfunction 244
    {114, 1014, nullptr, nullptr, nullptr, "05", "312", "002", 500000.00, 0, 0, 40000.00},     // Q3 1, federal source
    {115, 1015, nullptr, nullptr, nullptr, "02", "300", "001", 240000.00, 0, 0, 20000.00},     // Q3 1, state source
    {116, 1016, nullptr, nullptr, nullptr, "91", "310", "000", 100000.00, 0, 0, 8000.00},      // Q3 1, earlier years' source
    {118, 1018, nullptr, nullptr, nullptr, "01", "110", "000", 30000.00, 0, 0, 2500.00},       // Q3 1, general group
    {117, 1017, nullptr, nullptr, nullptr, "91", "310", "000", 50000.00, 0, 0, 4000.00},       // source 9x: not Q3 2
    {119, 1019, nullptr, nullptr, nullptr, "01", "110", "000", 30000.00, 0, 0, 2500.00},       // group 1xx: not Q3 2
    {112, 1012, nullptr, nullptr, nullptr, "01", "220", "000", 700000.00, 0, 0, 58000.00},     // education: no section
    {113, 1013, nullptr, nullptr, nullptr, "01", "300", "000", 60000.00, 0, 0, 5000.00},       // Q3 2, subfunction 331
};

const Dotacao fichas[] = {
    {101, "10", "301", "3.1.90.11.00"}, {102, "10", "301", "3.3.90.30.00"}, {103, "10", "302", "3.3.90.39.00"},
    {104, "10", "303", "3.3.90.32.00"}, {105, "10", "304", "3.3.90.39.00"}, {106, "10", "305", "3.3.90.30.00"},
    {107, "10", "306", "3.3.90.30.00"}, {108, "10", "122", "3.1.90.01.00"}, {109, "10", "301", "3.1.90.03.00"},
    {110, "10", "122", "3.3.90.39.00"}, {111, "10", "301", QString()},      {112, "12", "361", "3.3.90.30.00"},
    {113, "10", "331", "3.3.90.39.00"}, {114, "10", "302", "4.4.90.52.00"}, {115, "10", "301", "3.3.90.39.00"},
    {116, "10", "302", "3.3.90.30.00"}, {117, "10", "122", "3.3.90.30.00"}, {118, "10", "304", "3.3.90.39.00"},
    {119, "10", "122", "3.3.90.39.00"}, {120, "10", "244", "3.3.90.39.00"},
};

const Empenho empenhos[] = {
    {1001, "3.1.90.11.00", QString(), "10.301.0010.2001"}, {1002, "3.3.90.30.00", QString(), "10.301.0010.2002"},
    {1003, "3.3.90.39.00", QString(), "10.302.0011.2003"}, {1004, "3.3.90.32.00", QString(), "10.303.0012.2004"},
    {1005, "3.3.90.39.00", QString(), "10.304.0013.2005"}, {1006, "3.3.90.30.00", QString(), "10.305.0013.2006"},
    {1007, "3.3.90.30.00", QString(), "10.306.0014.2007"}, {1008, "3.1.90.01.00", QString(), "10.122.0001.2008"},
    {1009, "3.1.90.03.00", QString(), "10.301.0010.2009"}, {1010, "3.3.90.39.00", QString(), "10.122.0001.2010"},
    {1012, "3.3.90.30.00", QString(), "12.361.0020.2012"}, {1013, "3.3.90.39.00", QString(), "10.331.0015.2013"},
    {1014, "4.4.90.52.00", QString(), "10.302.0011.1014"}, {1015, "3.3.90.39.00", QString(), "10.301.0010.2015"},
    {1016, "3.3.90.30.00", QString(), "10.302.0011.2016"}, {1017, "3.3.90.30.00", QString(), "10.122.0001.2017"},
    {1018, "3.3.90.39.00", QString(), "10.304.0013.2018"}, {1019, "3.3.90.39.00", QString(), "10.122.0001.2019"},
    {1020, "3.3.90.39.00", QString(), "10.244.0016.2020"},
    {2001, QString(), "3.3.90.36.00", "10.301.0010.2021"},  // category only in the former one
    {2002, "3.3.90.39.00", QString(), "10.303.0012.2022"},  // no budget line behind it
    {2003, QString(), QString(), "10.305.0013.2023"},       // no category at all
};

// Revenue table rows by the journal's code; the masked code is derived from it.
struct NomeReceita {
    const char* codigo;
    const char* nome;
};

const NomeReceita nomesReceita[] = {
    {"11000000", "Receita Tributária"},
    {"11120200", "Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU"},
    {"11120431", "Imposto de Renda Retido nas Fontes sobre os Rendimentos do Trabalho"},
    {"11130500", "Imposto sobre Serviços de Qualquer Natureza - ISS"},
    {"11210100", "Taxa de Fiscalização de Localização e Funcionamento"},
    {"19311100", "Receita da Dívida Ativa do IPTU"},
    {"19311200", "Receita da Dívida Ativa do ITBI"},
    {"19311300", "Receita da Dívida Ativa do ISS"},
    {"19319900", "Receita da Dívida Ativa de Outros Tributos"},
    {"19113800", "Multas e Juros de Mora do IPTU"},
    {"19131100", "Multas e Juros de Mora da Dívida Ativa do IPTU"},
    {"19119900", "Multas e Juros de Mora de Outros Tributos"},
    {"19113500", "Multas e Juros de Mora sobre Recursos do SUS"},
    {"19133500", "Multas e Juros de Mora da Dívida Ativa sobre Recursos do SUS"},
    {"17210102", "Cota-Parte do Fundo de Participação dos Municípios - FPM"},
    {"17210105", "Cota-Parte do Imposto sobre a Propriedade Territorial Rural - ITR"},
    {"17213600", "Transferência Financeira do ICMS - Desoneração - L.C. Nº 87/96"},
    {"17213300", "Transferências de Recursos do Sistema Único de Saúde - SUS"},
    {"17220101", "Cota-Parte do ICMS"},
    {"17220102", "Cota-Parte do IPVA"},
    {"17220104", "Cota-Parte do IPI sobre Exportação"},
    {"17220104", "Cota-Parte do Imposto sobre Produtos Industrializados - Exportação"},
    {"17220113", "Cota-Parte da Contribuição de Intervenção no Domínio Econômico - CIDE"},
    {"17220199", "Outras Participações na Receita dos Estados"},
    {"17223300", "Transferências de Recursos do Estado para Programas de Saúde"},
    {"17223500", "Transferências de Recursos do Estado para Programas de Educação"},
    {"17610100", "Transferências de Convênios da União para o SUS"},
    {"24210100", "Transferências de Convênios dos Estados para o SUS - Capital"},
    {"16000501", "Receita de Serviços Hospitalares"},
    {"16009900", "Outras Receitas de Serviços"},
    {"21140000", "Operações de Crédito Internas para Programas de Saúde"},
    {"13250103", "Remuneração de Depósitos Bancários de Recursos Vinculados - SUS"},
    {"13250106", "Remuneração de Depósitos Bancários de Recursos Vinculados - Convênios de Saúde"},
    {"13250104", "Remuneração de Depósitos Bancários de Recursos Vinculados - Educação"},
};

const GrupoFonte gruposFonte[] = {
    {"01", "Tesouro"},
    {"02", "Transferências e Convênios Estaduais - Vinculados"},
    {"03", "Recursos Próprios de Fundos Especiais de Despesa - Vinculados"},
    {"04", "Recursos Próprios da Administração Indireta"},
    {"05", "Transferências e Convênios Federais - Vinculados"},
    {"06", "Outras Fontes de Recursos"},
    {"07", "Operações de Crédito"},
    {"91", "Tesouro - Exercícios Anteriores"},
};

const CodigoAplicacao codigosAplicacao[] = {
    {"110", "000", "Geral"},
    {"220", "000", "Ensino - FUNDEB"},
    {"300", "000", "Saúde - Geral"},
    {"300", "001", "Saúde - Convênios Estaduais"},
    {"310", "000", "Saúde - Recursos Próprios"},
    {"310", "001", "Saúde - Atenção Básica"},
    {"311", "000", "Saúde - Rendimentos de Aplicações Financeiras"},
    {"311", "001", "Saúde - Rendimentos de Convênios"},
    {"312", "001", "Saúde - Piso de Atenção Básica"},
    {"312", "002", "Saúde - Média e Alta Complexidade"},
};

const CategoriaEconomica categorias[] = {
    {"3.1.90.01.00", "Aposentadorias, Reserva Remunerada e Reformas"},
    {"3.1.90.03.00", "Pensões"},
    {"3.1.90.11.00", "Vencimentos e Vantagens Fixas - Pessoal Civil"},
    {"3.3.90.30.00", "Material de Consumo"},
    {"3.3.90.32.00", "Material, Bem ou Serviço para Distribuição Gratuita"},
    {"3.3.90.36.00", "Outros Serviços de Terceiros - Pessoa Física"},
    {"3.3.90.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica"},
    {"4.4.90.52.00", "Equipamentos e Material Permanente"},
};

const Subfuncao subfuncoes[] = {
    {"122", "Administração Geral"},
    {"244", "Assistência Comunitária"},
    {"301", "Atenção Básica"},
    {"302", "Assistência Hospitalar e Ambulatorial"},
    {"303", "Suporte Profilático e Terapêutico"},
    {"304", "Vigilância Sanitária"},
    {"305", "Vigilância Epidemiológica"},
    {"306", "Alimentação e Nutrição"},
    {"331", "Proteção e Benefícios ao Trabalhador"},
    {"361", "Ensino Fundamental"},
};

// How a month's amount departs from the monthly base.
const double fatorMes[12] = {0.94, 0.97, 1.06, 1.00, 0.98, 1.03, 1.05, 0.99, 1.01, 1.02, 0.96, 1.08};

std::int64_t centavos(double valor) { return std::llround(valor * 100); }

QString texto(const char* valor) { return valor ? QString::fromUtf8(valor) : QString(); }

// Appends the two lines of one double-entry movement.
class Lancador {
public:
    explicit Lancador(std::vector<LancamentoDiario>& diario) : diario_(diario) {}

    void lanca(const LancamentoDiario& modelo, QDate dia, const char* debito, const char* credito,
               std::int64_t valor)
    {
        if (valor == 0)
            return;
        LancamentoDiario linha = modelo;
        linha.DATAE = dia;
        linha.BALCO = debito;
        linha.DEBIT = Quantia::Centavos(valor);
        diario_.push_back(linha);
        linha.BALCO = credito;
        linha.DEBIT = 0;
        linha.CREDI = Quantia::Centavos(valor);
        diario_.push_back(linha);
    }

private:
    std::vector<LancamentoDiario>& diario_;
};

// Collections fall on the 10th, 19th, 28th or last day of the month, by the code's place in
// the table, so that some land exactly on a quarter's or four-month period's last day.
QDate diaArrecadacao(int ano, int mes, size_t indice)
{
    const QDate primeiro(ano, mes, 1);
    const int dias[] = {10, 19, 28, primeiro.daysInMonth()};
    return QDate(ano, mes, dias[indice % 4]);
}

void lancaReceitas(int ano, Lancador& lancador)
{
    for (size_t i = 0; i < std::size(receitas); ++i) {
        const MovimentoReceita& receita = receitas[i];
        LancamentoDiario modelo{.CODRE = receita.codigo,
                                .FONGRUPO = receita.fonte,
                                .VINGRUPO = receita.aplicacao,
                                .VINCODIGO = receita.codigoAplicacao};
        lancador.lanca(modelo, QDate(ano, 1, 2), conta::previsaoInicial, conta::receitaARealizar,
                       centavos(receita.previsaoInicial));
        lancador.lanca(modelo, QDate(ano, 6, 14), conta::previsaoAdicional, conta::receitaARealizar,
                       centavos(receita.previsaoAdicional));
        for (int mes = 1; mes <= 12; ++mes)
            lancador.lanca(modelo, diaArrecadacao(ano, mes, i), conta::receitaARealizar, conta::receitaRealizada,
                           centavos(receita.arrecadacaoMensal * fatorMes[mes - 1]));
        lancador.lanca(modelo, QDate(ano, 5, 20), conta::receitaRealizada, conta::receitaARealizar,
                       centavos(receita.restituicao));
    }
}

// Each month's commitment is liquidated (through "em liquidação") and paid in part within
// the month; December leaves more of it pending.
void lancaDespesas(int ano, Lancador& lancador)
{
    for (const MovimentoDespesa& despesa : despesas) {
        LancamentoDiario modelo{.FONGRUPO = despesa.fonte,
                                .VINGRUPO = despesa.aplicacao,
                                .VINCODIGO = texto(despesa.codigoAplicacao),
                                .CDFUNCAO = texto(despesa.funcao),
                                .CDSUBFUNCAO = texto(despesa.subfuncao),
                                .CDCATEC = texto(despesa.categoria)};
        if (despesa.ficha != 0)
            modelo.FICHA_DES = despesa.ficha;
        lancador.lanca(modelo, QDate(ano, 1, 2), conta::dotacaoInicial, conta::creditoDisponivel,
                       centavos(despesa.dotacaoInicial));
        lancador.lanca(modelo, QDate(ano, 6, 17), conta::creditoSuplementar, conta::creditoDisponivel,
                       centavos(despesa.creditoSuplementar));
        lancador.lanca(modelo, QDate(ano, 9, 20), conta::creditoDisponivel, conta::dotacaoCancelada,
                       centavos(despesa.cancelamento));

        modelo.PKEMP = despesa.empenho;
        for (int mes = 1; mes <= 12; ++mes) {
            const bool dezembro = mes == 12;
            const std::int64_t empenhado = centavos(despesa.empenhoMensal * fatorMes[mes - 1]);
            const std::int64_t liquidado = std::llround(empenhado * (dezembro ? 0.80 : 0.97));
            const std::int64_t pago = std::llround(liquidado * (dezembro ? 0.70 : 0.94));
            lancador.lanca(modelo, QDate(ano, mes, 5), conta::creditoDisponivel, conta::empenhadoALiquidar, empenhado);
            lancador.lanca(modelo, QDate(ano, mes, 12), conta::empenhadoALiquidar, conta::emLiquidacao, liquidado);
            lancador.lanca(modelo, QDate(ano, mes, 18), conta::emLiquidacao, conta::liquidadoAPagar, liquidado);
            lancador.lanca(modelo, QDate(ano, mes, 25), conta::liquidadoAPagar, conta::pago, pago);
        }
    }
}

QString codigoMascarado(const QString& codigo, QChar separador)
{
    return codigo.mid(0, 4) + separador + codigo.mid(4, 2) + separador + codigo.mid(6, 2) + separador + "00";
}

} // namespace

Cliente ClienteDemonstracao(int ano)
{
    return Cliente{.CLNT1 = "Prefeitura Municipal de São Tomé das Araucárias",
                   .ENDERE = "Praça Dom Pedro II, 1.250 - Centro - CEP 19870-000 - São Tomé das Araucárias - SP",
                   .CGC = "57.318.426/0001-05",
                   .MEXER = QString::number(ano)};
}

std::vector<LancamentoDiario> DiarioDemonstracao(int ano)
{
    std::vector<LancamentoDiario> diario;
    Lancador lancador(diario);
    lancaReceitas(ano, lancador);
    lancaDespesas(ano, lancador);
    return diario;
}

LoteInsercao LoteDemonstracao(int ano)
{
    LoteInsercao lote;
    lote.Adiciona(ClienteDemonstracao(ano)).Adiciona(Logotipo{.LOGO = LogotipoPng("STA")});
    // A revenue registered twice has its second row under another spelling of the mask: the
    // table's key tells the rows apart, and both give the same numeric code.
    QSet<QString> registradas;
    for (const NomeReceita& receita : nomesReceita) {
        const QChar separador = registradas.contains(receita.codigo) ? '-' : '.';
        registradas.insert(receita.codigo);
        lote.Adiciona(Receita{.CODRE = codigoMascarado(receita.codigo, separador), .NOMRE = receita.nome});
    }
    for (const GrupoFonte& grupo : gruposFonte)
        lote.Adiciona(grupo);
    for (const CodigoAplicacao& codigo : codigosAplicacao)
        lote.Adiciona(codigo);
    for (const CategoriaEconomica& categoria : categorias)
        lote.Adiciona(categoria);
    for (const Subfuncao& subfuncao : subfuncoes)
        lote.Adiciona(subfuncao);
    for (const Dotacao& ficha : fichas)
        lote.Adiciona(ficha);
    for (const Empenho& empenho : empenhos)
        lote.Adiciona(empenho);
    return lote.Adiciona(DiarioDemonstracao(ano));
}
