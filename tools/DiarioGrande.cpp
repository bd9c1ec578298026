/*
 * Builds an isql script that makes the engine itself insert a large, repeatable set of journal
 * rows into CONDIA_TCE. tiposDe reduces the sample lines to distinct kinds, and ScriptDiarioGrande
 * shares the requested row count among them. blocoDoTipo then emits one EXECUTE BLOCK loop per
 * kind. The blocks are wrapped in a terminator switch and a final COMMIT.
 */
#include "tools/DiarioGrande.h"

#include "tools/LoteInsercao.h"

#include <QDate>
#include <QSet>
#include <QStringList>

namespace {

// One distinct kind of line: its classification values plus whether the amount goes on the debit
// side.
struct Tipo {
    QStringList classificacao;
    bool debito;
};

std::vector<Tipo> tiposDe(const std::vector<LancamentoDiario>& modelos)
{
    std::vector<Tipo> tipos;
    QSet<QString> vistos;
    for (const LancamentoDiario& modelo : modelos) {
        Tipo tipo{ValoresClassificacaoLancamento(modelo), modelo.DEBIT.TemValor()};
        // The key adds the side, so a debit and a credit with the same classification stay two
        // kinds; only the first occurrence of each key is kept, in input order.
        const QString chave = tipo.classificacao.join('|') + (tipo.debito ? "|D" : "|C");
        if (!vistos.contains(chave)) {
            vistos.insert(chave);
            tipos.push_back(std::move(tipo));
        }
    }
    return tipos;
}

// One loop per kind: PSQL inserts row by row without a client round trip. The multipliers
// are primes, so dates and amounts do not repeat in step with each other.
QString blocoDoTipo(const Tipo& tipo, size_t indice, std::int64_t quantidade, int ano)
{
    // Using daysInYear means that in a leap year MOD gives 0..365, so dates can reach 31 December.
    const QString dias = QString::number(QDate(ano, 1, 1).daysInYear());
    // MOD yields 0..9999900; adding 100 and dividing by 100.00 gives amounts from 1.00 to
    // 100000.00. The offset `indice * 104729` shifts each kind's sequence.
    const QString valor = QStringLiteral("(MOD(:j * 7919 + %1, 9999901) + 100) / 100.00").arg(indice * 104729);
    return QStringLiteral(
               "EXECUTE BLOCK AS\n"
               "DECLARE j BIGINT = 0;\n"
               "BEGIN\n"
               "  WHILE (j < %1) DO\n"
               "  BEGIN\n"
               "    INSERT INTO CONDIA_TCE (DATAE, DEBIT, CREDI, %2)\n"
               "    VALUES (DATEADD(MOD(:j * 37 + %3, %4) DAY TO DATE '%5-01-01'), %6, %7, %8);\n"
               "    j = j + 1;\n"
               "  END\n"
               "END^\n")
        .arg(QString::number(quantidade), ColunasClassificacaoLancamento(), QString::number(indice), dias,
             QString::number(ano), tipo.debito ? valor : QStringLiteral("0"),
             tipo.debito ? QStringLiteral("0") : valor, tipo.classificacao.join(", "));
}

} // namespace

QString ScriptDiarioGrande(const std::vector<LancamentoDiario>& modelos, int ano, std::int64_t linhas)
{
    const std::vector<Tipo> tipos = tiposDe(modelos);
    // With no kinds or a non-positive count, an empty script is returned rather than one with only
    // a COMMIT.
    if (tipos.empty() || linhas <= 0)
        return QString();
    const auto quantosTipos = static_cast<std::int64_t>(tipos.size());
    // EXECUTE BLOCK bodies contain semicolons, so the terminator becomes ^ while the blocks are
    // read.
    QString script = "SET TERM ^ ;\n";
    for (size_t i = 0; i < tipos.size(); ++i) {
        // The first `linhas % quantosTipos` kinds get one extra row. For example, 10 rows over 3
        // kinds gives 4, 3, 3.
        const std::int64_t quantidade =
            linhas / quantosTipos + (static_cast<std::int64_t>(i) < linhas % quantosTipos ? 1 : 0);
        // A kind whose share is zero (fewer rows than kinds) gets no block at all.
        if (quantidade > 0)
            script += blocoDoTipo(tipos[i], i, quantidade, ano);
    }
    return script + "SET TERM ; ^\nCOMMIT;\n";
}
