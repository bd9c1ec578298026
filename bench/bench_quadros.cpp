// Quadros 1, 2, 3 and 5 on a large year: each generator (its queries side by side on the data
// module's attachments, the merge, the totals) against its own queries run one after another
// on the data module's one connection, in the same run. Prints both times, their ratio and
// the goal, and checks that every cell of every run equals the run whose queries went one
// after another.
//
//   bench_quadros [lines] [rounds] [reduzidos] [servidor|Super|SuperClassic]
//                                                  (defaults 1000000, 3, embedded engine)
//
// The year is built by criar-base (the demonstration year plus `lines` generated journal
// lines; with "reduzidos", indexed as some real years are: RECTAB without key, the journal
// indexed on DATAE and BALCO only) and opened by the data module as the program opens it: by
// the embedded engine, or through a private Firebird server of scripts/firebird-test-server.sh
// in the mode named ("servidor": Super, Firebird's default, then SuperClassic), the
// configuration naming the server in front of the database root as an office's does; the
// cells must then also be the same in every mode. Each round runs the generator once and the
// queries once, alternating which goes first; the verdict is the median of the rounds' ratios,
// with the CPU seconds of both sides, their peak memory and the machine's load. Beside it: the
// longest query over the sum, and one over the cores, the two floors that running side by side
// cannot go under. At the end, on the embedded engine, Quadro 3's committed expense read with
// more of its joins each time, alone and in as many copies side by side as cores, shows which
// part of the work stops spreading over the cores.
#include "RazaoPorRodada.h"
#include "config/BaseDados.h"
#include "dataset/ClientDataSet.h"
#include "platform/Caminhos.h"
#include "platform/Erro.h"
#include "platform/IniFile.h"
#include "statements/UClasseEnsinoQuadro1.h"
#include "statements/UClasseEnsinoQuadro2.h"
#include "statements/UClasseEnsinoQuadro3.h"
#include "statements/UClasseEnsinoQuadro5.h"
#include "tools/IniLocal.h"
#include "tools/ServidorFirebird.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Passes every command text on to the data module's provider one at a time, keeping it.
class GravadorConsultas : public DataProvider {
public:
    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override
    {
        textos.push_back(commandText);
        dm->dspClasee.FetchAll(commandText, defs, rows);
    }
    std::vector<QString> textos;
};

double segundos(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// The goal of every statement on both shapes of year.
struct Meta {
    double razao;          // the median ratio at most this
    bool nenhumaAcimaDe1;  // and no round slower than the queries one after another
};
// Side by side, in at most half the time of its queries one after another, never slower.
constexpr Meta metaLadoALado{0.5, true};
// On a server in Super mode, whose attachments share one page cache, the queries run one after
// another on the one connection: both sides of a round do the same work, and the machine's
// moments put single rounds on either side of 1.
constexpr Meta metaSuper{1.0, false};

using Celulas = std::vector<std::vector<QString>>;   // per table, every row's fields joined

struct Quadro {
    const char* nome;
    int tabelas;
    std::function<void(std::vector<TClientDataSet>&)> gera;
    QString* longa = nullptr;   // receives the text of its longest query
};

Celulas celulas(std::vector<TClientDataSet>& tabelas)
{
    Celulas todas;
    for (TClientDataSet& cds : tabelas) {
        std::vector<QString> linhas;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            QString linha;
            for (int i = 0; i < cds.FieldCount(); ++i) {
                TField campo = cds.Fields(i);
                linha += (campo.IsNull() ? QStringLiteral("null")
                          : campo.DataType() == FieldType::Float ? QString::number(campo.AsFloat(), 'g', 17)
                                                                 : campo.AsString()) + '|';
            }
            linhas.push_back(linha);
        }
        todas.push_back(std::move(linhas));
    }
    return todas;
}

// The process's CPU seconds so far, every thread counted (the engine's threads are ours too).
double segundosCpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// The process's peak resident memory since the last ZeraPicoMemoria, in MB.
void zeraPicoMemoria()
{
    QFile limpa("/proc/self/clear_refs");
    if (limpa.open(QIODevice::WriteOnly))
        limpa.write("5");
}
double picoMemoriaMb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').at(0).toDouble() / 1024;
    return 0;
}

QString cargaDaMaquina()
{
    QFile carga("/proc/loadavg");
    return carga.open(QIODevice::ReadOnly) ? QString::fromLatin1(carga.readAll()).section(' ', 0, 2) : QString();
}

// What one side of a round cost: seconds, CPU seconds, peak memory.
struct Custo {
    double segundos = 0, cpu = 0, memoria = 0;
};

// Times `trabalho` with its CPU and peak memory.
Custo mede(const std::function<void()>& trabalho)
{
    zeraPicoMemoria();
    const double cpu = segundosCpu();
    QElapsedTimer t;
    t.start();
    trabalho();
    Custo custo;
    custo.segundos = segundos(t);
    custo.cpu = segundosCpu() - cpu;
    custo.memoria = picoMemoriaMb();
    return custo;
}

// One generation into new tables, whose cells go to `saida`.
Custo gera(const Quadro& quadro, Celulas& saida)
{
    std::vector<TClientDataSet> tabelas(quadro.tabelas);
    const Custo custo = mede([&] { quadro.gera(tabelas); });
    saida = celulas(tabelas);
    return custo;
}

// Seconds for the statements run one after another on the data module's connection, every
// row fetched; each statement's own seconds go to `cada`.
double umaAposOutra(const std::vector<QString>& textos, std::vector<double>& cada)
{
    cada.clear();
    QElapsedTimer t;
    t.start();
    for (const QString& sql : textos) {
        QElapsedTimer uma;
        uma.start();
        dm->Conexao.Executa(sql, {});
        cada.push_back(segundos(uma));
    }
    return segundos(t);
}

// Where side by side stops paying: `sql` alone, then as many copies side by side as there are
// cores; the copies' speed-up is the cores when nothing is shared, 1 when they wait in line.
void escala(const char* nome, const QString& sql, unsigned nucleos)
{
    QElapsedTimer t;
    t.start();
    dm->Conexao.Executa(sql, {});
    const double sozinha = segundos(t);
    t.restart();
    dm->Conexao.ExecutaLote(std::vector<QString>(nucleos, sql));
    const double lado = segundos(t);
    std::printf("  %-44s sozinha %.2f s   %u cópias lado a lado %.2f s   ganho %.2f de %u\n", nome, sozinha,
                nucleos, lado, nucleos * sozinha / lado, nucleos);
    std::fflush(stdout);
}

// Measures `quadro`; the cells of its run one query after another.
Celulas medeQuadro(const Quadro& quadro, int rodadas, unsigned nucleos, const Meta& meta)
{
    // A first run, its queries one after another, records them and gives the reference cells.
    Celulas referencia;
    GravadorConsultas gravador;
    dm->cdsClasse.SetProvider(&gravador);
    gera(quadro, referencia);
    dm->cdsClasse.SetProvider(&dm->dspClasee);
    std::vector<double> cada;
    umaAposOutra(gravador.textos, cada);
    // A first run side by side opens the extra attachments, which the program then keeps.
    Celulas lado;
    gera(quadro, lado);
    int diferentes = lado != referencia;

    RazaoPorRodada razao, razaoCpu;
    double maisLonga = 0, memoriaGerador = 0, memoriaSequencia = 0;
    const QString cargaAntes = cargaDaMaquina();
    for (int i = 0; i < rodadas; ++i) {
        Custo g, c;
        const auto sequencia = [&] { return mede([&] { umaAposOutra(gravador.textos, cada); }); };
        if (i % 2 == 0) {
            g = gera(quadro, lado);
            c = sequencia();
        } else {
            c = sequencia();
            g = gera(quadro, lado);
        }
        razao.Acrescenta(g.segundos, c.segundos);
        razaoCpu.Acrescenta(g.cpu, c.cpu);
        memoriaGerador = std::max(memoriaGerador, g.memoria);
        memoriaSequencia = std::max(memoriaSequencia, c.memoria);
        diferentes += lado != referencia;
        maisLonga = std::max(maisLonga, *std::max_element(cada.begin(), cada.end()) / c.segundos);
    }

    std::size_t linhas = 0;
    for (const std::vector<QString>& tabela : referencia)
        linhas += tabela.size();
    std::printf("%s: %zu consultas, %zu linhas nas tabelas, %d anexos além da conexão\n", quadro.nome,
                gravador.textos.size(), linhas, dm->Conexao.AnexosExtras());
    std::printf("  gerador %.3f s   consultas uma após outra %.3f s   razão %.3f (%.3f a %.3f)\n", razao.Medido(),
                razao.Referencia(), razao.Razao(), razao.MenorRazao(), razao.MaiorRazao());
    // Which side went first alternates from round to round: a ratio that follows the order shows
    // what the server's state at the start of a run weighs.
    std::printf("  razão de cada rodada (o gerador primeiro nas ímpares):");
    for (const double r : razao.Razoes())
        std::printf(" %.3f", r);
    std::printf("\n");
    std::printf("  CPU: gerador %.2f s, uma após outra %.2f s (razão %.2f)   memória de pico: gerador %.0f MB, "
                "uma após outra %.0f MB\n",
                razaoCpu.Medido(), razaoCpu.Referencia(), razaoCpu.Razao(), memoriaGerador, memoriaSequencia);
    std::printf("  carga da máquina (1, 5, 15 min): antes %s, depois %s\n", qPrintable(cargaAntes),
                qPrintable(cargaDaMaquina()));
    std::printf("  pisos: consulta mais longa / soma %.3f   1 / %u núcleos %.3f\n", maisLonga, nucleos,
                1.0 / nucleos);
    std::printf("  células iguais às da execução uma após outra: %s\n",
                diferentes == 0 ? "sim, em todas as rodadas" : "NÃO");
    std::printf("  meta: razão até %.2f%s: %s\n", meta.razao, meta.nenhumaAcimaDe1 ? ", nenhuma rodada acima de 1" : "",
                razao.Razao() <= meta.razao && (!meta.nenhumaAcimaDe1 || razao.MaiorRazao() <= 1.0) ? "dentro da meta"
                                                                                                     : "ACIMA DA META");
    std::fflush(stdout);
    if (quadro.longa)
        *quadro.longa = gravador.textos[std::max_element(cada.begin(), cada.end()) - cada.begin()];
    return referencia;
}

void periodoAnual()
{
    UClasseEnsinoQuadro1::DataFim = UClasseEnsinoQuadro2::DataFim = UClasseEnsinoQuadro3::DataFim =
        UClasseEnsinoQuadro5::DataFim = "'31.12.2013'";
    UClasseEnsinoQuadro1::DivisorUnidade = UClasseEnsinoQuadro2::DivisorUnidade =
        UClasseEnsinoQuadro3::DivisorUnidade = UClasseEnsinoQuadro5::DivisorUnidade = 1;
    UClasseEnsinoQuadro5::Exercicio = "2013";
    UClasseEnsinoQuadro5::DataIni = "'01.01.2013'";
}

QString maisLongaQuadro3;

const Quadro quadros[] = {
    {"Quadro 1", 1, [](std::vector<TClientDataSet>& t) { TEnsinoQ1::GeraQuadro(t[0]); }},
    {"Quadro 2", 1, [](std::vector<TClientDataSet>& t) { TEnsinoQ2::GeraQuadro(t[0], "O"); }},
    {"Quadro 3", 1, [](std::vector<TClientDataSet>& t) { TEnsinoQ3::GeraQuadro(t[0]); }, &maisLongaQuadro3},
    {"Quadro 5", 3,
     [](std::vector<TClientDataSet>& t) {
         TEnsinoQ5::GeraQuadroA(t[0]);
         TEnsinoQ5::GeraQuadroB(t[1]);
         TEnsinoQ5::GeraQuadroC(t[2]);
     }},
};

// The committed expense of function 10 read three ways, heavier each time: the journal lines
// alone, with their budget line and commitment (each a lookup by key into a small table), and
// as Quadro 3 reads them, with the four name tables besides. Side by side, each shows whether
// its part of the work still spreads over the cores.
const char* const empenhadoSoDiario =
    "SELECT P.CDFUNCAO, P.CDSUBFUNCAO, P.FONGRUPO, P.VINGRUPO, P.VINCODIGO, P.CDCATEC, "
    "SUM(P.CREDI) - SUM(P.DEBIT) FROM CONDIA_TCE P WHERE P.BALCO LIKE '62213%' AND P.DATAE <= '31.12.2013' "
    "GROUP BY 1, 2, 3, 4, 5, 6";
const char* const empenhadoComDotacaoEEmpenho =
    "SELECT COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)), "
    "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)), P.FONGRUPO, "
    "COALESCE(P.VINGRUPO, '000'), COALESCE(P.VINCODIGO, '000'), COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT), "
    "SUM(P.CREDI) - SUM(P.DEBIT) FROM CONDIA_TCE P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
    "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP WHERE P.BALCO LIKE '62213%' AND P.DATAE <= '31.12.2013' "
    "GROUP BY 1, 2, 3, 4, 5, 6";

// Measures every statement on the data module's year; the cells of each statement's run one
// query after another.
std::vector<Celulas> medeQuadros(int rodadas, const Meta& meta)
{
    UClasseEnsinoQuadro1::AtualizaCodigosNumericosReceita();
    periodoAnual();

    const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
    const CacheDoMotor cache = dm->Conexao.Cache();
    std::printf("cache de páginas do motor: %s\n", cache == CacheDoMotor::Compartilhado ? "um só, de todos os anexos"
                                                     : cache == CacheDoMotor::PorAnexo ? "um por anexo"
                                                                                       : "desconhecido");
    std::printf("%u núcleos; %d rodadas (tempos: mediana; razão: mediana das razões de cada rodada, menor a "
                "maior)\n",
                nucleos, rodadas);
    std::vector<Celulas> celulasPorQuadro;
    for (const Quadro& quadro : quadros)
        celulasPorQuadro.push_back(medeQuadro(quadro, rodadas, nucleos, meta));
    return celulasPorQuadro;
}

// Builds the year with criar-base, then measures each statement on the embedded engine or on
// private servers in `modos`; the exit code.
int executa(qint64 linhas, int rodadas, bool indicesReduzidos, const QStringList& modos)
{
    QTemporaryDir pastaPrograma;
    const QString pasta = pastaPrograma.path() + "/";
    DefinePastaPrograma(pasta);
    const QString bin = QGuiApplication::applicationDirPath() + "/";
    if (!QFile::link(bin + "dbxfb.dll", pasta + "dbxfb.dll")) {
        std::fprintf(stderr, "Não foi possível ligar dbxfb.dll na pasta do programa.\n");
        return 1;
    }

    std::printf("criar-base: exercício de demonstração com mais %lld lançamentos no diário%s...\n",
                static_cast<long long>(linhas), indicesReduzidos ? ", índices reduzidos" : "");
    std::fflush(stdout);
    QElapsedTimer carga;
    carga.start();
    QProcess criarBase;
    criarBase.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList argumentos = {"--raiz", pasta + "base/", "--ano", "2013", "--demo",
                              "--linhas", QString::number(linhas)};
    if (indicesReduzidos)
        argumentos << "--indices-reduzidos";
    criarBase.start(bin + "criar-base", argumentos);
    if (!criarBase.waitForFinished(-1) || criarBase.exitCode() != 0) {
        std::fprintf(stderr, "criar-base falhou.\n");
        return 1;
    }
    EscreveIniLocal(pasta, pasta + "base/", 2013);
    std::printf("  pronto em %.1f s\n", carga.elapsed() / 1000.0);

    if (modos.isEmpty()) {
        const std::unique_ptr<Tdm> modulo = Tdm::Cria();
        if (!modulo)
            return 1;
        medeQuadros(rodadas, metaLadoALado);
        const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
        std::printf("Onde o lado a lado deixa de render, no empenhado do Quadro 3:\n");
        escala("só as linhas do diário", empenhadoSoDiario, nucleos);
        escala("com dotação e empenho", empenhadoComDotacaoEEmpenho, nucleos);
        escala("e as quatro tabelas de nomes (o Quadro 3)", maisLongaQuadro3, nucleos);
        return 0;
    }

    ServidorFirebird::AbreParaOServidor(pasta, pasta + "base/ARQ2013/TAVO2013.FDB");
    std::vector<Celulas> primeiroModo;
    bool iguais = true;
    for (const QString& modo : modos) {
        const ServidorFirebird servidor(modo);
        if (!servidor.Ativo()) {
            std::fprintf(stderr, "O servidor Firebird em modo %s não foi iniciado: %s\n", qPrintable(modo),
                         qPrintable(servidor.Motivo()));
            return 1;
        }
        TIniFile(pasta + "TAVO.INI").WriteString("TAVO", "Caminho_Base_Dados", servidor.Host() + ":" + pasta + "base/");
        std::printf("Servidor Firebird em modo %s (%s):\n", qPrintable(modo), qPrintable(servidor.Host()));
        std::fflush(stdout);
        const std::unique_ptr<Tdm> modulo = Tdm::Cria();
        if (!modulo)
            return 1;
        const std::vector<Celulas> celulas = medeQuadros(rodadas, modo == "Super" ? metaSuper : metaLadoALado);
        if (primeiroModo.empty())
            primeiroModo = celulas;
        iguais = iguais && celulas == primeiroModo;
    }
    if (modos.size() > 1)
        std::printf("Células iguais nos modos %s: %s\n", qPrintable(modos.join(", ")), iguais ? "sim" : "NÃO");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The data module's start-up reads the body's logo, which needs a (headless) GUI application.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    try {
        const QString onde = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
        const QStringList modos = onde == "servidor" ? QStringList{"Super", "SuperClassic"}
                                  : onde.isEmpty()   ? QStringList{}
                                                     : QStringList{onde};
        return executa(argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000,
                       argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3,
                       argc > 3 && QByteArray(argv[3]) == "reduzidos", modos);
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
