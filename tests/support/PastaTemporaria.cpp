/*
 * Wraps a QTemporaryDir, so the folder and its files go away with the object. A failed write
 * throws, a failed read gives empty bytes, and the program folder set by ComoPastaPrograma is
 * cleared again in the destructor.
 */
#include "tests/support/PastaTemporaria.h"

#include "platform/Caminhos.h"

#include <QFile>
#include <stdexcept>

PastaTemporaria::PastaTemporaria()
{
    // Without a valid folder every later path would point nowhere, so construction fails at once.
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

PastaTemporaria::~PastaTemporaria()
{
    // Clears the program folder only when this object set it, leaving any other setting alone.
    if (ehPastaPrograma_)
        DefinePastaPrograma(QString());
}

QString PastaTemporaria::Caminho() const { return dir_.path() + "/"; }

QString PastaTemporaria::Escreve(const QString& nome, const QByteArray& bytes) const
{
    const QString caminho = Caminho() + nome;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
    return caminho;
}

QByteArray PastaTemporaria::Le(const QString& nome) const
{
    QFile f(Caminho() + nome);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void PastaTemporaria::ComoPastaPrograma()
{
    DefinePastaPrograma(Caminho());
    ehPastaPrograma_ = true;
}
