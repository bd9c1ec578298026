// The Quadro 1 generator on a large journal against its own 15 queries run bare through the
// driver, on the same database in the same run: prints both times and their ratio. The
// generator (queries, merge into the row table, totals) should stay within 10 % of the bare
// queries.
//
//   bench_quadro1 [lines]      (default 1000000)
//
// The database is the demonstration year plus `lines` generated journal lines, opened by the
// data module as the program opens it. Each round runs the generator once and the bare
// queries once, alternating which goes first; the figure of each side is its median round.
#include "config/BaseDados.h"
#include "dataset/ClientDataSet.h"
#include "platform/Caminhos.h"
#include "platform/Erro.h"
#include "statements/UClasseEnsinoQuadro1.h"
#include "tools/BaseExercicio.h"
#include "tools/IniLocal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int rodadas = 5;

// Keeps the command texts the generator sends, passing each on to the real provider.
class GravadorConsultas : public DataProvider {
public:
    explicit GravadorConsultas(DataProvider& real) : real_(real) {}
    void FetchAll(const QString& commandText, std::vector<FieldDef>& defs,
                  std::vector<std::vector<Value>>& rows) override
    {
        textos.push_back(commandText);
        real_.FetchAll(commandText, defs, rows);
    }
    std::vector<QString> textos;

private:
    DataProvider& real_;
};

double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

double segundos(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// Seconds for one generation into a new row table; `linhas` receives the table's row count.
double geraQuadro(int& linhas)
{
    QElapsedTimer t;
    t.start();
    TClientDataSet cds;
    TEnsinoQ1::GeraQuadro(cds);
    const double s = segundos(t);
    linhas = cds.RecordCount();
    return s;
}

// Seconds for the same statements executed on the data module's connection, every row fetched.
double consultasPuras(const std::vector<QString>& textos, std::size_t& linhas)
{
    QElapsedTimer t;
    t.start();
    linhas = 0;
    for (const QString& sql : textos)
        linhas += dm->Conexao.Executa(sql, {}).linhas.size();
    return segundos(t);
}

// Builds the database, then times both sides; the exit code of the program.
int mede(std::int64_t linhas)
{
    QTemporaryDir pastaPrograma;
    const QString pasta = pastaPrograma.path() + "/";
    DefinePastaPrograma(pasta);
    if (!QFile::link(QGuiApplication::applicationDirPath() + "/dbxfb.dll", pasta + "dbxfb.dll")) {
        std::fprintf(stderr, "Não foi possível ligar dbxfb.dll na pasta do programa.\n");
        return 1;
    }

    std::printf("Criando o exercício de demonstração com mais %lld lançamentos no diário...\n",
                static_cast<long long>(linhas));
    std::fflush(stdout);
    QElapsedTimer carga;
    carga.start();
    const BaseExercicio base = BaseExercicio::Cria(pasta + "base/", 2013);
    base.PreencheDemonstracao();
    base.PreencheDiarioGrande(linhas);
    EscreveIniLocal(pasta, pasta + "base/", 2013);
    std::printf("  pronta em %.1f s\n", carga.elapsed() / 1000.0);

    const std::unique_ptr<Tdm> modulo = Tdm::Cria();
    if (!modulo)
        return 1;
    UClasseEnsinoQuadro1::AtualizaCodigosNumericosReceita();
    UClasseEnsinoQuadro1::DataFim = "'31.12.2013'";
    UClasseEnsinoQuadro1::DivisorUnidade = 1;

    // A first run records the statements and warms the page cache and the engine.
    GravadorConsultas gravador(dm->dspClasee);
    dm->cdsClasse.SetProvider(&gravador);
    int linhasQuadro = 0;
    geraQuadro(linhasQuadro);
    dm->cdsClasse.SetProvider(&dm->dspClasee);
    std::size_t linhasResultado = 0;
    consultasPuras(gravador.textos, linhasResultado);

    std::vector<double> tempoGerador, tempoConsultas;
    for (int i = 0; i < rodadas; ++i) {
        if (i % 2 == 0) {
            tempoGerador.push_back(geraQuadro(linhasQuadro));
            tempoConsultas.push_back(consultasPuras(gravador.textos, linhasResultado));
        } else {
            tempoConsultas.push_back(consultasPuras(gravador.textos, linhasResultado));
            tempoGerador.push_back(geraQuadro(linhasQuadro));
        }
    }

    const double razao = mediana(tempoGerador) / mediana(tempoConsultas);
    std::printf("Quadro 1 sobre %lld lançamentos (%zu consultas, %zu linhas de resultado, %d linhas no "
                "quadro), mediana de %d rodadas:\n",
                static_cast<long long>(linhas), gravador.textos.size(), linhasResultado, linhasQuadro,
                rodadas);
    std::printf("  GeraQuadro %.3f s   consultas puras %.3f s   razão %.3f\n", mediana(tempoGerador),
                mediana(tempoConsultas), razao);
    std::printf("Limite: o gerador pode acrescentar até 10 %% (razão 1.10): %s\n",
                razao <= 1.10 ? "dentro do limite" : "ACIMA DO LIMITE");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The demonstration year draws the body's logo, which needs a (headless) GUI application.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    try {
        return mede(argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000);
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
