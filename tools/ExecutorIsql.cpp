/*
 * Runs SQL through the external isql-fb tool by writing the script to a temporary file. The child
 * gets an engine environment chosen by ModoIsql. A nonzero exit or abnormal end becomes an Erro
 * that carries isql's output. LiteralSql quotes text for embedding in such scripts.
 */
#include "tools/ExecutorIsql.h"

#include "platform/AmbienteFirebird.h"
#include "platform/Erro.h"

#include <QProcess>
#include <QTemporaryFile>

void ExecutaIsql(const QString& script)
{
    // The output is discarded; failures still raise Erro.
    ExecutaIsqlComSaida(script);
}

QString ExecutaIsqlComSaida(const QString& script, ModoIsql modo)
{
    QTemporaryFile arquivo;
    if (!arquivo.open())
        throw Erro("Não foi possível criar o arquivo temporário do script SQL.");
    arquivo.write("SET NAMES UTF8;\n");
    arquivo.write(script.toUtf8());
    arquivo.write("\n");
    // Without the flush, isql reading the file by name could see incomplete content. The file is
    // removed when `arquivo` goes out of scope, after isql has finished.
    arquivo.flush();

    QProcess isql;
    // Merging channels puts isql's error messages into the text used for Erro.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // The system's configuration unless told otherwise, whatever this process's own client was
    // pointed at: the builders make and fill files that nobody else has open.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Inherited settings are dropped so that Sistema mode uses the system defaults.
    ambiente.remove("FIREBIRD");
    ambiente.remove("FIREBIRD_LOCK");
    if (modo == ModoIsql::Programa) {
        ambiente.insert("FIREBIRD", PreparaRaizFirebird());
        PreparaPastaBloqueios();
        ambiente.insert("FIREBIRD_LOCK", PastaBloqueiosFirebird());
    }
    isql.setProcessEnvironment(ambiente);
    // -b makes isql stop at the first failing statement and exit with an error code, which the
    // check below turns into Erro.
    isql.start("isql-fb", {"-q", "-b", "-i", arquivo.fileName()});
    if (!isql.waitForStarted())
        throw Erro("Não foi possível executar isql-fb.");
    // -1 waits with no timeout, so a hung isql blocks the caller.
    isql.waitForFinished(-1);
    const QString saida = QString::fromUtf8(isql.readAll());
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw Erro("isql-fb falhou: " + saida.trimmed());
    return saida;
}

QString LiteralSql(const QString& texto)
{
    QString escapado = texto;
    // Single quotes are doubled, as SQL requires inside a literal.
    escapado.replace('\'', "''");
    return '\'' + escapado + '\'';
}
