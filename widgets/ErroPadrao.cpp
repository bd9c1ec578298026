/*
 * Shows an Erro's Mensagem, or else what() decoded as UTF-8, in an error box captioned with the
 * application name.
 */
#include "widgets/ErroPadrao.h"

#include "platform/Erro.h"
#include "platform/Mensagens.h"

#include <QCoreApplication>

void MostraErroPadrao(const std::exception& erro)
{
    const auto* nosso = dynamic_cast<const Erro*>(&erro);
    const QString texto = nosso ? nosso->Mensagem() : QString::fromUtf8(erro.what());
    MostraMensagem(texto, QCoreApplication::applicationName(), IconeMensagem::Erro);
}
