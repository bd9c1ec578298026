/*
 * Checks that PreencheDiarioGrande appends the requested number of journal lines to CONDIA_TCE,
 * inside the base's year and over the same kinds of line as the demonstration year, that equal
 * counts give equal lines, and that the journal's indexes end up active. Each test creates fresh
 * bases with BaseExercicio::Cria under a PastaTemporaria and reads them back through Consulta or
 * Valor, whose statements each yield one column V.
 */
#include "tests/support/PastaTemporaria.h"
#include "tests/tools/ConsultaIsql.h"
#include "tools/BaseExercicio.h"

#include <gtest/gtest.h>

namespace {

// Every kind of line: account, codes, classification and the side of the amount.
const char* const tiposDeLinha =
    "SELECT COUNT(*) AS V FROM (SELECT DISTINCT BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CDFUNCAO, "
    "CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP, SIGN(DEBIT) AS LADO FROM CONDIA_TCE);";

// Independent of the order of the lines; equal for equal journals.
const char* const impressaoDigital =
    "SELECT COUNT(*) || '/' || SUM(DEBIT) || '/' || SUM(CREDI) || '/' || SUM(MOD(HASH(COALESCE(BALCO, '') || "
    "COALESCE(CODRE, '') || COALESCE(FONGRUPO, '') || COALESCE(VINGRUPO, '') || COALESCE(VINCODIGO, '') || "
    "COALESCE(CDSUBFUNCAO, '') || COALESCE(CDCATEC, '') || COALESCE(FICHA_DES, 0) || COALESCE(PKEMP, 0) || "
    "DATAE || DEBIT || CREDI), 1000000007)) AS V FROM CONDIA_TCE;";

// The 2013 base holds only the demonstration and serves as the reference for the kinds of line.
// The 2014 base gets generated lines with no demonstration rows of its own. The third query finds
// lines with both sides set or with a side total under 1, so a result of 0 means every line has
// exactly one side of at least 1.
TEST(DiarioGrande, HoldsTheLinesAskedForWithinTheYearAndEveryKindOfTheDemonstration)
{
    PastaTemporaria raiz;
    const BaseExercicio demonstracao = BaseExercicio::Cria(raiz.Caminho(), 2013);
    demonstracao.PreencheDemonstracao();
    const BaseExercicio grande = BaseExercicio::Cria(raiz.Caminho(), 2014);
    grande.PreencheDiarioGrande(1003);

    EXPECT_EQ(Consulta(grande, "SELECT COUNT(*) AS V FROM CONDIA_TCE;"
                               "SELECT COUNT(*) AS V FROM CONDIA_TCE WHERE EXTRACT(YEAR FROM DATAE) <> 2014;"
                               "SELECT COUNT(*) AS V FROM CONDIA_TCE WHERE DEBIT <> 0 AND CREDI <> 0 OR "
                               "DEBIT + CREDI < 1;"
                               "SELECT COUNT(DISTINCT EXTRACT(MONTH FROM DATAE)) AS V FROM CONDIA_TCE;"),
              (QStringList{"1003", "0", "0", "12"}));
    // Compares only the number of distinct kinds, where SIGN(DEBIT) separates debit lines from
    // credit lines, not the kinds themselves.
    EXPECT_EQ(Valor(grande, tiposDeLinha), Valor(demonstracao, tiposDeLinha));
}

// Separate roots make the two bases independent. The fingerprint joins the count, both sums and a
// sum of per-row hashes reduced by a modulus, so it does not depend on the order the lines were
// inserted.
TEST(DiarioGrande, SameCountSameLines)
{
    PastaTemporaria raiz1, raiz2;
    const BaseExercicio primeira = BaseExercicio::Cria(raiz1.Caminho(), 2013);
    const BaseExercicio segunda = BaseExercicio::Cria(raiz2.Caminho(), 2013);
    primeira.PreencheDiarioGrande(700);
    segunda.PreencheDiarioGrande(700);

    const QString digital = Valor(primeira, impressaoDigital);
    EXPECT_TRUE(digital.startsWith("700/")) << digital.toStdString();
    EXPECT_EQ(Valor(segunda, impressaoDigital), digital);
}

// During the load PreencheDiarioGrande switches off the five indexes listed in indicesDiario and
// switches them back on at the end, so all five must exist and none may stay inactive.
TEST(DiarioGrande, LeavesTheJournalIndexesActive)
{
    PastaTemporaria raiz;
    const BaseExercicio base = BaseExercicio::Cria(raiz.Caminho(), 2013);
    base.PreencheDiarioGrande(50);

    EXPECT_EQ(Consulta(base, "SELECT COUNT(*) AS V FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'CONDIA_TCE';"
                             "SELECT COUNT(*) AS V FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'CONDIA_TCE' "
                             "AND COALESCE(RDB$INDEX_INACTIVE, 0) <> 0;"),
              (QStringList{"5", "0"}));
}

} // namespace
