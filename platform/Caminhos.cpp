/*
 * Holds the program folder, which tests can override, and maps the configuration's Windows-style
 * texts to local paths and database locations.
 */
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Empty means the executable's folder. DefinePastaPrograma sets it only with a trailing '/'.
QString pastaDefinida;

QString comSeparadorFinal(QString pasta)
{
    if (!pasta.endsWith('/'))
        pasta += '/';
    return pasta;
}
} // namespace

QString PastaPrograma()
{
    if (!pastaDefinida.isEmpty())
        return pastaDefinida;
    return comSeparadorFinal(QCoreApplication::applicationDirPath());
}

void DefinePastaPrograma(const QString& pasta)
{
    pastaDefinida = pasta.isEmpty() ? QString() : comSeparadorFinal(pasta);
}

QString CaminhoLocal(const QString& textoWindows)
{
    QString caminho = textoWindows;
    caminho.replace('\\', '/');
    return caminho;
}

QString LocalBancoDados(const QString& localizacao)
{
    // "host:path" (a host name of two or more characters before the colon) goes to the client
    // library as it is; "C:\..." and plain paths are local files.
    const qsizetype doisPontos = localizacao.indexOf(':');
    // The colon must come after index 1. "C:\dados\a.fdb" has it at index 1 and becomes
    // "C:/dados/a.fdb". "srv:/dados/a.fdb" has it at index 3 with a slash-free "srv" before it, so
    // it is kept as is.
    if (doisPontos > 1 && !localizacao.left(doisPontos).contains('\\') &&
        !localizacao.left(doisPontos).contains('/'))
        return localizacao;
    return CaminhoLocal(localizacao);
}

QString LocalizaArquivoSemCaixa(const QString& pasta, const QString& nome)
{
    const QString direto = pasta + nome;
    if (QFileInfo::exists(direto))
        return direto;
    // A listing happens only when the exact name is missing. The folder is mapped for the listing,
    // but the result keeps `pasta` as given.
    const QDir dir(CaminhoLocal(pasta));
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidato : nomes)
        if (candidato.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta + candidato;
    return direto;
}
