#include "report/EnvioEmail.h"

#include "platform/ProgramaExterno.h"

#include <QFileInfo>

namespace {
// xdg-email returns once the mail program has the message, except where it runs the program
// itself until the user closes it (Thunderbird not yet open, for one): ten seconds still
// running is a message opened.
constexpr int kEsperaXdgEmail = 10000;
// xdg-email's exit status 3: no program found to open the message.
constexpr int kSemFerramenta = 3;
} // namespace

void AnexaAoEmail(const QString& arquivo)
{
    const QString semPrograma =
        QStringLiteral("nenhum programa de e-mail está configurado neste computador. Instale um programa de e-mail "
                       "e defina-o como o programa de e-mail padrão do sistema, ou anexe o arquivo à mensagem no "
                       "seu programa de e-mail.");
    const TextosFalhaPrograma textos{
        .acao = QStringLiteral("O relatório foi gravado em \"%1\", mas não pôde ser anexado a um e-mail").arg(arquivo),
        .ausente = semPrograma,
        .recusou = QStringLiteral("o programa de e-mail recusou a mensagem. Anexe o arquivo à mensagem no seu "
                                  "programa de e-mail."),
        .porCodigo = {{kSemFerramenta, semPrograma}},
    };
    ProgramaExterno(QStringList{QStringLiteral("xdg-email")},
                    QStringList{QStringLiteral("--attach"), QFileInfo(arquivo).absoluteFilePath()}, textos)
        .Entrega(kEsperaXdgEmail);
}
