// Reads a database through the program's connection layer as a process of its own, for the
// tests that open one year from several processes or as another user than root:
//   le_exercicio <database> <statement>...
// Runs the statements side by side (ExecutaLote, extra attachments included) and prints every
// row as its values joined by "|", the statements' rows one after the other. Exits with 0, or
// with 1 and the error's message and reason on the standard error.
#include "db/SQLConnection.h"
#include "tests/db/BancoTeste.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    try {
        TSQLConnection conexao;
        ConfiguraConexao(conexao, QString::fromLocal8Bit(argv[1]));
        std::vector<QString> sqls;
        for (int i = 2; i < argc; ++i)
            sqls.push_back(QString::fromLocal8Bit(argv[i]));
        for (const ResultadoLote& lote : conexao.ExecutaLote(sqls)) {
            if (lote.erro)
                std::rethrow_exception(lote.erro);
            for (const std::vector<Value>& linha : lote.resultado.linhas) {
                QStringList valores;
                for (const Value& valor : linha)
                    valores << valor.AsString();
                std::fputs(qPrintable(valores.join('|') + '\n'), stdout);
            }
        }
        return 0;
    } catch (const ErroConexao& erro) {
        std::fputs(qPrintable(erro.Mensagem() + '\n' + erro.Explicacao() + '\n'), stderr);
        return 1;
    } catch (const Erro& erro) {
        std::fputs(qPrintable(erro.Mensagem() + '\n'), stderr);
        return 1;
    }
}
