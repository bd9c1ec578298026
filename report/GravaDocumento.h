#pragma once
// A document whose bytes are all known before it is written (the devices that build it in
// memory), written through GravacaoSegura: whole or not at all, an earlier file of that name
// left as it was on failure.

#include <QByteArray>
#include <QString>

// Raises Erro naming the file and the reason when it cannot be written.
void GravaDocumento(const QString& arquivo, const QByteArray& bytes);
