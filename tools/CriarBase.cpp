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

// A newline is appended, and qPrintable converts the text to the local 8-bit encoding before it is
// written to standard output.
void escreve(const QString& texto) { std::fputs(qPrintable(texto + '\n'), stdout); }

// This text is the description shown by --help. The examples show that the options combine in one
// run.
const char* const descricao =
    "Cria a base de dados de um exercício: TAVO<ano>.FDB na pasta ARQ<ano> sob a raiz\n"
    "informada (dialeto 3, WIN1252, usuário KWDTAVO8 com o papel RoleName), pelo motor\n"
    "embutido do Firebird (isql-fb). Uma base existente nunca é sobrescrita.\n"
    "\n"
    "--demo preenche um exercício de demonstração: o órgão (nome acentuado, endereço,\n"
    "CNPJ, exercício), o logotipo, as tabelas de receitas e de classificação, fichas,\n"
    "empenhos e um diário que alcança todos os blocos dos Quadros 1, 2, 3 e 5, com\n"
    "códigos e contas logo fora de cada filtro e lançamentos em todos os meses.\n"
    "--linhas N acrescenta N lançamentos gerados no próprio Firebird, dos mesmos tipos\n"
    "da demonstração, espalhados pelo ano (um milhão leva alguns segundos).\n"
    "--indices-reduzidos deixa o exercício indexado como alguns exercícios reais: RECTAB\n"
    "sem chave nem índice em CODRENUMERO, o diário indexado só em DATAE e BALCO.\n"
    "--ini grava na pasta do programa o TAVO.INI da instalação local: ano, servidor\n"
    "vazio, Caminho_Base_Dados com a raiz e TERMINAL_SERVICES=N; as demais chaves de\n"
    "um arquivo existente são mantidas.\n"
    "\n"
    "Exemplos:\n"
    "  criar-base --raiz /dados/TAVO_8/ --ano 2013 --demo --ini /opt/modulo-saude\n"
    "  criar-base --raiz /tmp/medicao --demo --linhas 1000000\n"
    "  criar-base --raiz /tmp/medicao2 --demo --linhas 1000000 --indices-reduzidos\n"
    "\n"
    "Fora do root, o usuário precisa estar no grupo firebird (adduser USUÁRIO firebird).";

// The defaults mean: year 2013, the same as the option's default; 0 generated lines, meaning none;
// and an empty ini folder, meaning no TAVO.INI is written.
struct Opcoes {
    QString raiz;
    int ano = 2013;
    qint64 linhas = 0;
    QString pastaIni;
    bool demo = false;
    bool indicesReduzidos = false;
};

Opcoes leOpcoes(const QGuiApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(descricao));
    // The help option is declared here instead of with addHelpOption, and showHelp ends the
    // process with the given code.
    const QCommandLineOption ajuda({"h", "help"}, "Mostra esta ajuda.");
    const QCommandLineOption raiz("raiz", "Pasta raiz das bases (obrigatória).", "DIR");
    const QCommandLineOption ano("ano", "Exercício (padrão 2013).", "ANO", "2013");
    const QCommandLineOption linhas("linhas", "Acrescenta N lançamentos gerados ao diário.", "N");
    const QCommandLineOption ini("ini", "Grava o TAVO.INI da instalação local nesta pasta do programa.",
                                 "PASTA_DO_PROGRAMA");
    const QCommandLineOption demo("demo", "Preenche o exercício de demonstração.");
    const QCommandLineOption reduzidos("indices-reduzidos",
                                       "RECTAB sem chave; o diário indexado só em DATAE e BALCO.");
    parser.addOptions({ajuda, raiz, ano, linhas, ini, demo, reduzidos});
    // process also ends the program on options it does not know.
    parser.process(app);
    if (parser.isSet(ajuda))
        parser.showHelp(EXIT_SUCCESS);

    Opcoes opcoes;
    opcoes.raiz = parser.value(raiz);
    // There is no default root. Without one the run stops before anything is created.
    if (opcoes.raiz.isEmpty())
        throw Erro("Informe a pasta raiz com --raiz (veja --help).");
    bool ok = false;
    opcoes.ano = parser.value(ano).toInt(&ok);
    // A year that is not a number, or that falls outside 1900 to 9999, is rejected. For example,
    // "13" reads as 13 and fails.
    if (!ok || opcoes.ano < 1900 || opcoes.ano > 9999)
        throw Erro("Exercício inválido: " + parser.value(ano));
    // The count is parsed only when --linhas is given. A negative count is rejected, and 0 is
    // accepted but adds nothing.
    if (parser.isSet(linhas)) {
        opcoes.linhas = parser.value(linhas).toLongLong(&ok);
        if (!ok || opcoes.linhas < 0)
            throw Erro("Quantidade de lançamentos inválida: " + parser.value(linhas));
    }
    opcoes.pastaIni = parser.value(ini);
    opcoes.demo = parser.isSet(demo);
    opcoes.indicesReduzidos = parser.isSet(reduzidos);
    return opcoes;
}

void executa(const Opcoes& opcoes)
{
    // Cria throws when the file already exists, so nothing below runs against an existing base.
    const BaseExercicio base = BaseExercicio::Cria(opcoes.raiz, opcoes.ano);
    escreve("Base de dados criada: " + base.Caminho());
    if (opcoes.demo) {
        base.PreencheDemonstracao();
        escreve("Exercício de demonstração " + QString::number(opcoes.ano) + " preenchido.");
    }
    // Loading runs before the index reduction, because the load switches all five journal indexes
    // off and back on by name.
    if (opcoes.linhas > 0) {
        QElapsedTimer relogio;
        relogio.start();
        base.PreencheDiarioGrande(opcoes.linhas);
        // The timer counts milliseconds. For example, 2345 ms is printed as 2.3 s.
        escreve(QStringLiteral("Diário: %1 lançamentos gerados em %2 s.")
                    .arg(opcoes.linhas)
                    .arg(relogio.elapsed() / 1000.0, 0, 'f', 1));
    }
    if (opcoes.indicesReduzidos) {
        base.ReduzIndices();
        escreve("Índices reduzidos: RECTAB sem chave, o diário indexado só em DATAE e BALCO.");
    }
    // The ini file takes the root and the year exactly as given on the command line.
    if (!opcoes.pastaIni.isEmpty())
        escreve("Configuração gravada: " + EscreveIniLocal(opcoes.pastaIni, opcoes.raiz, opcoes.ano));
}

} // namespace

// The steps run in order: create the application, parse the options, then create and fill the
// base.
int main(int argc, char** argv)
{
    // The logo is drawn with fonts, which need a GUI application; no display is used.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    app.setApplicationName("criar-base");
    // An Erro thrown by parsing or by any step prints only its message to standard error and ends
    // the run with failure.
    try {
        executa(leOpcoes(app));
        return EXIT_SUCCESS;
    } catch (const Erro& erro) {
        std::fputs(qPrintable(erro.Mensagem() + '\n'), stderr);
        return EXIT_FAILURE;
    }
}
