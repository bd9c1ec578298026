#include "report/FilaImpressao.h"

#include "platform/ProgramaExterno.h"

namespace {
// A queue that takes the job answers within seconds; two minutes is a queue that hangs.
constexpr int kLimiteLp = 120000;
} // namespace

void EnviaParaFilaImpressao(const QByteArray& bytes, const QString& nomeTrabalho)
{
    const TextosFalhaPrograma textos{
        .acao = QStringLiteral("Não foi possível enviar o relatório à impressora matricial"),
        .ausente = QStringLiteral("o comando \"lp\" do sistema de impressão (CUPS) não está instalado. Instale o "
                                  "sistema de impressão (pacote cups-client) e configure nele a impressora matricial."),
        .recusou = QStringLiteral("o sistema de impressão (CUPS) recusou o trabalho. Verifique se a impressora "
                                  "matricial está configurada no sistema como a impressora padrão (ou indicada na "
                                  "variável LPDEST ou PRINTER), ligada e disponível."),
        .porCodigo = {},
    };
    ProgramaExterno(QStringList{QStringLiteral("lp")},
                    QStringList{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"),
                                nomeTrabalho},
                    textos)
        .Executa(bytes, kLimiteLp);
}
