/*
 * Hands all the bytes to the device in one write; a short count raises Falha.
 */
#include "report/GravaDocumento.h"

#include "report/GravacaoSegura.h"

#include <QIODevice>

void GravaDocumento(const QString& arquivo, const QByteArray& bytes)
{
    GravacaoSegura gravacao(arquivo);
    if (gravacao.Dispositivo().write(bytes) != bytes.size())
        throw gravacao.Falha();
    gravacao.Confirma();
}
