// Fetches a large journal grouped by revenue code through the driver module and through
// isql-fb, on the same database in the same run, and prints both times and their ratio. The
// driver should add no more than 10 % to what isql takes.
//
//   bench_driver_fetch [lines]      (default 1000000)
//
// Each round runs the statement once through each; the verdict is the median of the rounds'
// ratios, each side's figure its median round. Statement time: for the driver, execute plus fetching every row into memory; for
// isql, the elapsed time its statistics report for the statement. Whole run: the driver's
// attach + statement + detach against the isql process from start to exit.
#include "RazaoPorRodada.h"
#include "db/SQLConnection.h"
#include "tools/BaseExercicio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString consulta =
    "SELECT P.CODRE, R.NOMRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\" "
    "FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00') "
    "GROUP BY P.CODRE, R.NOMRE";
constexpr int rodadas = 5;

struct Tempos {
    double comando = 0;   // seconds
    double total = 0;
    std::size_t linhas = 0;
};

Tempos peloDriver(const QString& banco)
{
    QElapsedTimer total;
    total.start();
    TSQLConnection conexao;
    conexao.VendorLib = "fbclient.dll";
    conexao.Params.DefineValor("Database", banco);
    conexao.Params.DefineValor("User_Name", BaseExercicio::Usuario);
    conexao.Params.DefineValor("Password", BaseExercicio::Senha);
    conexao.Params.DefineValor("RoleName", BaseExercicio::Papel);
    conexao.Params.DefineValor("ServerCharSet", "WIN1252");
    conexao.Params.DefineValor("SQLDialect", "3");
    conexao.Open();
    QElapsedTimer comando;
    comando.start();
    const ResultadoSql resultado = conexao.Executa(consulta, {});
    Tempos tempos;
    tempos.comando = comando.nsecsElapsed() / 1e9;
    tempos.linhas = resultado.linhas.size();
    conexao.Close();
    tempos.total = total.nsecsElapsed() / 1e9;
    return tempos;
}

Tempos peloIsql(const QString& banco)
{
    QElapsedTimer total;
    total.start();
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start("isql-fb", {"-q", "-ch", "WIN1252", "-user", BaseExercicio::Usuario, "-password",
                           BaseExercicio::Senha, "-role", BaseExercicio::Papel, banco});
    isql.write(("SET HEADING OFF;\nSET STATS ON;\n" + consulta + ";\nQUIT;\n").toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    Tempos tempos;
    tempos.total = total.nsecsElapsed() / 1e9;
    const QString saida = QString::fromLocal8Bit(isql.readAll());
    const auto achado = QRegularExpression("Elapsed time\\s*=\\s*([0-9.]+)").match(saida);
    if (isql.exitCode() != 0 || !achado.hasMatch()) {
        std::fprintf(stderr, "isql-fb falhou:\n%s\n", qPrintable(saida));
        std::exit(1);
    }
    tempos.comando = achado.captured(1).toDouble();
    return tempos;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::int64_t linhas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;

    QTemporaryDir pasta;
    std::printf("Criando a base com %lld lançamentos no diário...\n", static_cast<long long>(linhas));
    std::fflush(stdout);
    QElapsedTimer carga;
    carga.start();
    const BaseExercicio base = BaseExercicio::Cria(pasta.path() + "/", 2013);
    base.PreencheDiarioGrande(linhas);
    std::printf("  pronta em %.1f s\n", carga.elapsed() / 1000.0);

    // A first run of each warms the page cache and the engine.
    peloDriver(base.Caminho());
    peloIsql(base.Caminho());

    RazaoPorRodada comando, total;
    std::size_t linhasDriver = 0;
    for (int i = 0; i < rodadas; ++i) {
        const Tempos d = peloDriver(base.Caminho());
        const Tempos s = peloIsql(base.Caminho());
        comando.Acrescenta(d.comando, s.comando);
        total.Acrescenta(d.total, s.total);
        linhasDriver = d.linhas;
    }

    std::printf("Diário de %lld linhas agrupado por receita (%zu linhas no resultado), %d rodadas "
                "(tempos: mediana; razão: mediana das razões de cada rodada):\n",
                static_cast<long long>(linhas), linhasDriver, rodadas);
    std::printf("  comando        driver %.3f s   isql-fb %.3f s   razão %.3f (%.3f a %.3f)\n", comando.Medido(),
                comando.Referencia(), comando.Razao(), comando.MenorRazao(), comando.MaiorRazao());
    std::printf("  execução toda  driver %.3f s   isql-fb %.3f s   razão %.3f (%.3f a %.3f)\n", total.Medido(),
                total.Referencia(), total.Razao(), total.MenorRazao(), total.MaiorRazao());
    std::printf("Limite: o driver pode acrescentar até 10 %% (razão 1.10): %s\n",
                comando.Razao() <= 1.10 ? "dentro do limite" : "ACIMA DO LIMITE");
    return 0;
}
