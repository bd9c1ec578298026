#pragma once
// A file whose bytes are all known before it is written (the devices that build a document in
// memory): written whole or not at all, the earlier file of that name left as it was on failure.

#include <QByteArray>
#include <QString>

// Raises Erro, naming the file and the reason, when it cannot be written.
void GravaDocumento(const QString& arquivo, const QByteArray& bytes);
