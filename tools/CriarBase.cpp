// criar-base: creates a fiscal-year database for tests, demonstrations and benchmarks.
#include "platform/Erro.h"
#include "tools/BaseExercicio.h"
#include "tools/IniLocal.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

void escreve(const QString& texto) { std::fputs(qPrintable(texto + '\n'), stdout); }

const char* const descricao =
    "Cria a base de dados de um exercício: TAVO<ano>.FDB na pasta ARQ<ano> sob a raiz\n"
    "informada (dialeto 3, WIN1252, usuário KWDTAVO8 com o papel RoleName), pelo motor\n"
    "embutido do Firebird. Uma base existente nunca é sobrescrita.\n"
    "\n"
    "Exemplos:\n"
    "  criar-base --raiz /dados/TAVO_8/ --ano 2013 --demo --ini /opt/modulo-saude\n"
    "      base de demonstração e TAVO.INI da instalação local apontando para ela;\n"
    "  criar-base --raiz /tmp/bench --demo --linhas 1000000\n"
    "      demonstração mais um milhão de lançamentos gerados, para medições.";

struct Opcoes {
    QString raiz;
    int ano = 2013;
    qint64 linhas = 0;
    QString pastaIni;
    bool demo = false;
};

Opcoes leOpcoes(const QGuiApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(descricao));
    parser.addHelpOption();
    const QCommandLineOption raiz("raiz", "Pasta raiz das bases (obrigatória).", "DIR");
    const QCommandLineOption ano("ano", "Exercício (padrão 2013).", "ANO", "2013");
    const QCommandLineOption linhas("linhas", "Acrescenta N lançamentos gerados ao diário.", "N");
    const QCommandLineOption ini("ini", "Grava o TAVO.INI da instalação local nesta pasta do programa.",
                                 "PASTA_DO_PROGRAMA");
    const QCommandLineOption demo("demo", "Preenche o exercício de demonstração.");
    parser.addOptions({raiz, ano, linhas, ini, demo});
    parser.process(app);

    Opcoes opcoes;
    opcoes.raiz = parser.value(raiz);
    if (opcoes.raiz.isEmpty())
        throw Erro("Informe a pasta raiz com --raiz (veja --help).");
    bool ok = false;
    opcoes.ano = parser.value(ano).toInt(&ok);
    if (!ok || opcoes.ano < 1900 || opcoes.ano > 9999)
        throw Erro("Exercício inválido: " + parser.value(ano));
    if (parser.isSet(linhas)) {
        opcoes.linhas = parser.value(linhas).toLongLong(&ok);
        if (!ok || opcoes.linhas < 0)
            throw Erro("Quantidade de lançamentos inválida: " + parser.value(linhas));
    }
    opcoes.pastaIni = parser.value(ini);
    opcoes.demo = parser.isSet(demo);
    return opcoes;
}

void executa(const Opcoes& opcoes)
{
    const BaseExercicio base = BaseExercicio::Cria(opcoes.raiz, opcoes.ano);
    escreve("Base de dados criada: " + base.Caminho());
    if (opcoes.demo) {
        base.PreencheDemonstracao();
        escreve("Exercício de demonstração " + QString::number(opcoes.ano) + " preenchido.");
    }
    if (opcoes.linhas > 0) {
        QElapsedTimer relogio;
        relogio.start();
        base.PreencheDiarioGrande(opcoes.linhas);
        escreve(QStringLiteral("Diário: %1 lançamentos gerados em %2 s.")
                    .arg(opcoes.linhas)
                    .arg(relogio.elapsed() / 1000.0, 0, 'f', 1));
    }
    if (!opcoes.pastaIni.isEmpty())
        escreve("Configuração gravada: " + EscreveIniLocal(opcoes.pastaIni, opcoes.raiz, opcoes.ano));
}

} // namespace

int main(int argc, char** argv)
{
    // The logo is drawn with fonts, which need a GUI application; no display is used.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    app.setApplicationName("criar-base");
    try {
        executa(leOpcoes(app));
        return EXIT_SUCCESS;
    } catch (const Erro& erro) {
        std::fputs(qPrintable(erro.Mensagem() + '\n'), stderr);
        return EXIT_FAILURE;
    }
}
