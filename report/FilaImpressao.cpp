#include "report/FilaImpressao.h"

#include "platform/Erro.h"
#include "platform/ProgramaExterno.h"
#include "report/SistemaImpressao.h"

namespace {
// A queue that takes the job answers within seconds; two minutes is a queue that hangs.
constexpr int kLimiteLp = 120000;

const QString kAcao = QStringLiteral("Não foi possível enviar o relatório à impressora matricial");
// The port the statements' dot-matrix settings name, and the queue it stands for.
const QString kPorta = QStringLiteral("LPT1");

// The queue a variable names, as `lp` reads them: LPDEST, then PRINTER, whose value "lp" is an
// old default that CUPS passes over.
QString FilaDasVariaveis()
{
    if (const QString lpdest = qEnvironmentVariable("LPDEST"); !lpdest.isEmpty())
        return lpdest;
    const QString printer = qEnvironmentVariable("PRINTER");
    return printer == QStringLiteral("lp") ? QString() : printer;
}
} // namespace

QString FilaMatricial()
{
    if (const QString fila = FilaDasVariaveis(); !fila.isEmpty())
        return fila;
    if (ExisteFila(kPorta, kAcao))
        return kPorta;
    throw Erro(kAcao + QStringLiteral(
                           ": o sistema de impressão (CUPS) não tem a fila \"%1\", que corresponde à porta da "
                           "impressora matricial, e nada foi enviado a outra impressora. Peça ao responsável pelo "
                           "sistema que crie essa fila, direta (raw), para a impressora:\n\n"
                           "lpadmin -p %1 -E -v <dispositivo> -m raw\n\n"
                           "em que <dispositivo> é o endereço da impressora, como parallel:/dev/lp0 ou o endereço USB "
                           "que \"lpinfo -v\" lista. Outra fila pode ser indicada na variável LPDEST ou PRINTER.")
                           .arg(kPorta));
}

void EnviaParaFilaImpressao(const QByteArray& bytes, const QString& nomeTrabalho, const QString& fila,
                            EsperaPrograma* espera)
{
    const TextosFalhaPrograma textos{
        .acao = kAcao,
        .ausente = QStringLiteral("o comando \"lp\" do sistema de impressão (CUPS) não está instalado. Instale o "
                                  "sistema de impressão (pacote cups-client) e configure nele a impressora matricial."),
        .recusou = QStringLiteral("o sistema de impressão (CUPS) recusou o trabalho. Verifique se a fila \"%1\" "
                                  "existe e aceita trabalhos e se a impressora matricial está ligada e disponível.")
                       .arg(fila),
        .porCodigo = {},
    };
    ProgramaExterno(QStringList{QStringLiteral("lp")},
                    QStringList{QStringLiteral("-d"), fila, QStringLiteral("-s"), QStringLiteral("-o"),
                                QStringLiteral("raw"), QStringLiteral("-t"), nomeTrabalho},
                    textos)
        .Executa(bytes, kLimiteLp, espera);
}
