/*
 * Shows an exception in the default error box, captioned with the application's name: an Erro by
 * its QString message, any other std::exception by its what() read as UTF-8.
 */
#include "platform/ErroPadrao.h"

#include "platform/Erro.h"
#include "platform/Mensagens.h"

#include <QCoreApplication>

namespace {

void MostraNaCaixaDeErro(const QString& texto)
{
    MostraMensagem(texto, QCoreApplication::applicationName(), IconeMensagem::Erro);
}

} // namespace

void MostraErroPadrao(const std::exception& erro)
{
    const auto* nosso = dynamic_cast<const Erro*>(&erro);
    MostraNaCaixaDeErro(nosso ? nosso->Mensagem() : QString::fromUtf8(erro.what()));
}

void MostraErroCorrente()
{
    try {
        // Rethrowing the exception being handled lets its type pick the branch below.
        throw;
    } catch (const std::exception& erro) {
        MostraErroPadrao(erro);
    } catch (...) {
        MostraNaCaixaDeErro(QStringLiteral("Ocorreu um erro inesperado e a operação não foi concluída."));
    }
}
