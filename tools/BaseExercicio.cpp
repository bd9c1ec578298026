/*
 * Creates and fills fiscal-year Firebird databases for tests and tools by composing isql scripts
 * and handing each one to ExecutaIsql. Cria is the only way to obtain a BaseExercicio. It refuses
 * an existing file, makes the folder, then runs one script that creates the database, the tables
 * and indexes, the optional name-table keys, and the role with its grants. Every later operation
 * starts its script with conexao(), a CONNECT as SYSDBA to the same path. Grava and
 * PreencheDemonstracao insert a LoteInsercao, PreencheDiarioGrande loads engine-generated lines
 * with the journal indexes switched off, and ReduzIndices drops some keys and indexes.
 */
#include "tools/BaseExercicio.h"

#include "platform/Erro.h"
#include "tools/DiarioGrande.h"
#include "tools/ExecutorIsql.h"
#include "tools/ExercicioDemonstracao.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Text columns are VARCHAR: the statements append to codes, match them with LIKE and copy
// them into row tables untrimmed, so no blank padding may reach them. The name tables' keys
// come after, as a real year has them.
const char* const tabelas = R"(
CREATE TABLE CADCLI (
  CLNT1 VARCHAR(80),
  ENDERE VARCHAR(200),
  CGC VARCHAR(18) NOT NULL,
  MEXER VARCHAR(4));
CREATE TABLE LOGO (
  LOGO BLOB SUB_TYPE 0,
  MOSTRA CHAR(1));
CREATE TABLE CONDIA_TCE (
  DATAE TIMESTAMP,
  BALCO VARCHAR(18),
  CODRE VARCHAR(13),
  FONGRUPO VARCHAR(3),
  VINGRUPO VARCHAR(3),
  VINCODIGO VARCHAR(3),
  DEBIT NUMERIC(15,2),
  CREDI NUMERIC(15,2),
  CDFUNCAO VARCHAR(3),
  CDSUBFUNCAO VARCHAR(3),
  CDCATEC VARCHAR(12),
  FICHA_DES INTEGER,
  PKEMP INTEGER);
CREATE TABLE RECTAB (
  CODRE VARCHAR(13),
  NOMRE VARCHAR(100),
  CODRENUMERO VARCHAR(13));
CREATE TABLE FONGRUPO (
  FONGRUPO VARCHAR(3),
  FONGRUPODESC VARCHAR(70));
CREATE TABLE VINCODIGO (
  VINGRUPO VARCHAR(3),
  VINCODIGO VARCHAR(3),
  VINCODIGONOME VARCHAR(70));
CREATE TABLE DESDIS (
  FICHA INTEGER NOT NULL PRIMARY KEY,
  FUNCAO VARCHAR(3),
  SUBFUNCAO VARCHAR(3),
  CATEC VARCHAR(12));
CREATE TABLE DESPES (
  PKEMP INTEGER NOT NULL PRIMARY KEY,
  CATEC VARCHAR(12),
  CATEC_ANT VARCHAR(12),
  CFPRO_ANT VARCHAR(21));
CREATE TABLE TABCATEC (
  CATEC VARCHAR(12),
  NOME VARCHAR(60));
CREATE TABLE TABSUBFUNCAO (
  SUBFUNCAO VARCHAR(3),
  NOME VARCHAR(70));
CREATE INDEX CONDIA_TCE_BALCO ON CONDIA_TCE (BALCO);
CREATE DESCENDING INDEX CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);
CREATE INDEX CONDIA_TCE_CODRE ON CONDIA_TCE (CODRE);
CREATE INDEX CONDIA_TCE_FICHA_DES ON CONDIA_TCE (FICHA_DES);
CREATE INDEX CONDIA_TCE_PKEMP ON CONDIA_TCE (PKEMP);
CREATE INDEX RECTAB_CODRENUMERO ON RECTAB (CODRENUMERO);
)";

// The name tables' primary keys: a code has one registration, and the statements' joins find
// it by its key.
const char* const chavesCadastros = R"(
ALTER TABLE RECTAB ALTER CODRE SET NOT NULL;
ALTER TABLE RECTAB ADD CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE);
ALTER TABLE FONGRUPO ALTER FONGRUPO SET NOT NULL;
ALTER TABLE FONGRUPO ADD CONSTRAINT PK_FONGRUPO PRIMARY KEY (FONGRUPO);
ALTER TABLE VINCODIGO ALTER VINGRUPO SET NOT NULL;
ALTER TABLE VINCODIGO ALTER VINCODIGO SET NOT NULL;
ALTER TABLE VINCODIGO ADD CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO);
ALTER TABLE TABCATEC ALTER CATEC SET NOT NULL;
ALTER TABLE TABCATEC ADD CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC);
ALTER TABLE TABSUBFUNCAO ALTER SUBFUNCAO SET NOT NULL;
ALTER TABLE TABSUBFUNCAO ADD CONSTRAINT PK_TABSUBFUNCAO PRIMARY KEY (SUBFUNCAO);
)";

// These must be the five CREATE INDEX statements on CONDIA_TCE in tabelas. An index left out here
// would stay active during the bulk load.
const char* const indicesDiario[] = {"CONDIA_TCE_BALCO", "CONDIA_TCE_DATAE", "CONDIA_TCE_CODRE",
                                     "CONDIA_TCE_FICHA_DES", "CONDIA_TCE_PKEMP"};

// A bulk load runs about twice as fast with the journal's indexes rebuilt once at the end.
QString comIndicesDiarioInativos(const QString& carga)
{
    // Builds the switch-off and switch-on statements in one pass over the same names.
    QString inativa, ativa;
    for (const char* indice : indicesDiario) {
        inativa += QStringLiteral("ALTER INDEX %1 INACTIVE;\n").arg(QLatin1String(indice));
        ativa += QStringLiteral("ALTER INDEX %1 ACTIVE;\n").arg(QLatin1String(indice));
    }
    // The COMMIT after the switch-off makes the load run with the indexes already inactive.
    // Switching them back on rebuilds each one once, and the final COMMIT keeps the rebuilt
    // indexes.
    return inativa + "COMMIT;\n" + carga + ativa + "COMMIT;\n";
}

// The program reads every table and writes only RECTAB's numeric codes; its user holds no
// right of its own, so a connection without the role reads nothing.
QString permissoes()
{
    // The same ten tables that tabelas creates. A table missing here could not be read through the
    // role.
    const char* const lidas[] = {"CADCLI", "LOGO", "CONDIA_TCE", "RECTAB", "FONGRUPO",
                                 "VINCODIGO", "DESDIS", "DESPES", "TABCATEC", "TABSUBFUNCAO"};
    const QString papel = QString::fromLatin1(BaseExercicio::Papel);
    // The role must exist before the grants to it and before it is granted to the user.
    QString script = "CREATE ROLE " + papel + ";\n";
    for (const char* tabela : lidas)
        script += QStringLiteral("GRANT SELECT ON %1 TO ROLE %2;\n").arg(QLatin1String(tabela), papel);
    script += "GRANT UPDATE ON RECTAB TO ROLE " + papel + ";\n";
    script += QStringLiteral("GRANT %1 TO %2;\n").arg(papel, QLatin1String(BaseExercicio::Usuario));
    return script;
}

} // namespace

QString BaseExercicio::CaminhoPara(const QString& raiz, int ano)
{
    // For example, root "/dados" and year 2013 give "/dados/ARQ2013/TAVO2013.FDB".
    // absoluteFilePath resolves a relative root against the current directory.
    const QString ano4 = QString::number(ano);
    return QDir(raiz).absoluteFilePath("ARQ" + ano4 + "/TAVO" + ano4 + ".FDB");
}

BaseExercicio BaseExercicio::Cria(const QString& raiz, int ano, Cadastros cadastros)
{
    const QString caminho = CaminhoPara(raiz, ano);
    // This check runs before any folder is made or any script runs, so an existing file is left
    // untouched.
    if (QFileInfo::exists(caminho))
        throw Erro(QStringLiteral("A base de dados \"%1\" já existe e não foi alterada.").arg(caminho));
    const QString pasta = QFileInfo(caminho).path();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        throw Erro("Não é possível criar o diretório: " + pasta);

    // The keys are added after the tables' COMMIT, because they alter tables that must already
    // exist. They are committed together with the role and grants. With SemChaves that part is
    // empty and the name tables keep no keys.
    ExecutaIsql("SET SQL DIALECT 3;\nCREATE DATABASE " + LiteralSql(caminho) +
                " USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n" +
                QString::fromLatin1(tabelas) + "COMMIT;\n" +
                (cadastros == Cadastros::ComChaves ? QString::fromLatin1(chavesCadastros) : QString()) +
                permissoes() + "COMMIT;\n");
    return BaseExercicio(caminho, ano);
}

QString BaseExercicio::conexao() const
{
    // Every script after creation begins with this line, because each ExecutaIsql call starts a
    // new isql run.
    return "CONNECT " + LiteralSql(caminho_) + " USER 'SYSDBA';\n";
}

void BaseExercicio::Grava(const LoteInsercao& lote) const
{
    // An empty batch skips the isql run entirely.
    if (lote.Vazio())
        return;
    ExecutaIsql(conexao() + lote.Script() + "\nCOMMIT;\n");
}

void BaseExercicio::PreencheDemonstracao() const
{
    Grava(LoteDemonstracao(ano_));
}

void BaseExercicio::PreencheDiarioGrande(std::int64_t linhas) const
{
    if (linhas <= 0)
        return;
    // The kinds of line come from the demonstration journal computed for this year, not from rows
    // in the database, so a base without the demonstration still gets every kind.
    ExecutaIsql(conexao() + comIndicesDiarioInativos(ScriptDiarioGrande(DiarioDemonstracao(ano_), ano_, linhas)));
}

void BaseExercicio::ReduzIndices() const
{
    // Only CONDIA_TCE_BALCO and CONDIA_TCE_DATAE remain on the journal. One COMMIT keeps the
    // drops.
    ExecutaIsql(conexao() +
                "ALTER TABLE RECTAB DROP CONSTRAINT PK_RECTAB;\n"
                "DROP INDEX RECTAB_CODRENUMERO;\n"
                "DROP INDEX CONDIA_TCE_CODRE;\n"
                "DROP INDEX CONDIA_TCE_FICHA_DES;\n"
                "DROP INDEX CONDIA_TCE_PKEMP;\n"
                "COMMIT;\n");
}
