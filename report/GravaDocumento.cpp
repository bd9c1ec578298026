#include "report/GravaDocumento.h"

#include "platform/Erro.h"

#include <QFile>

void GravaDocumento(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
}
