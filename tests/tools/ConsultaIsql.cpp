/*
 * Drives isql for the tests. Each call builds a CONNECT statement for the fiscal-year database,
 * appends the caller's SQL and runs one isql process. Consulta picks the values out of list-mode
 * output, Valor requires exactly one of them, and ExecutaComoPrograma runs statements that return
 * nothing and commits them.
 */
#include "tests/tools/ConsultaIsql.h"

#include "tools/ExecutorIsql.h"

#include <stdexcept>

namespace {

QString conexao(const BaseExercicio& base, ComPapel papel)
{
    QString conecta = "CONNECT " + LiteralSql(base.Caminho()) + " USER '" + BaseExercicio::Usuario +
                      "' PASSWORD '" + BaseExercicio::Senha + "'";
    // With ComPapel::Nao no ROLE clause is added, so the connection is made as the user alone.
    if (papel == ComPapel::Sim)
        conecta += QStringLiteral(" ROLE '") + BaseExercicio::Papel + "'";
    return conecta + ";\n";
}

} // namespace

QStringList Consulta(const BaseExercicio& base, const QString& selects, ComPapel papel)
{
    // In list mode isql prints each column as its name padded to 32 characters and the value.
    const QString saida = ExecutaIsqlComSaida(conexao(base, papel) + "SET LIST ON;\n" + selects + "\n");
    QStringList valores;
    for (const QString& linha : saida.split('\n'))
        if (linha.startsWith("V ") && linha.size() >= 32)
            valores << linha.mid(32).chopped(linha.endsWith('\r') ? 1 : 0);
    return valores;
}

QString Valor(const BaseExercicio& base, const QString& select)
{
    const QStringList valores = Consulta(base, select);
    if (valores.size() != 1)
        throw std::runtime_error("expected one value from: " + select.toStdString());
    return valores.front();
}

void ExecutaComoPrograma(const BaseExercicio& base, const QString& instrucoes, ComPapel papel)
{
    // The appended COMMIT ends the transaction before isql exits, so the changes stay in the
    // database.
    ExecutaIsql(conexao(base, papel) + instrucoes + "\nCOMMIT;\n");
}
