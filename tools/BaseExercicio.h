#pragma once
// A fiscal-year database as the program expects to find it: "TAVO" + year + ".FDB" in the
// folder "ARQ" + year under a root, SQL dialect 3, default character set WIN1252, the ten
// tables the statements read, and the user "KWDTAVO8" reaching them only through the role
// "RoleName". Built and filled through isql on the embedded engine.
//
//   PastaTemporaria pasta;
//   BaseExercicio base = BaseExercicio::Cria(pasta.Caminho(), 2013);
//   base.Grava(LoteInsercao().Adiciona(LancamentoDiario{...}));
//   base.PreencheDemonstracao();   // or a whole demonstration year

#include "tools/LoteInsercao.h"

#include <QString>
#include <cstdint>

class BaseExercicio {
public:
    static constexpr const char* Usuario = "KWDTAVO8";
    static constexpr const char* Senha = "mulv";
    static constexpr const char* Papel = "RoleName";

    // <raiz>/ARQ<ano>/TAVO<ano>.FDB.
    static QString CaminhoPara(const QString& raiz, int ano);

    // Whether the name tables (RECTAB, FONGRUPO, VINCODIGO, TABCATEC, TABSUBFUNCAO) have their
    // primary keys, as a real year has them, or none, for a fixture holding the duplicated
    // registrations (two names for one code) that the statements must survive.
    enum class Cadastros { ComChaves, SemChaves };

    // Creates the empty database (tables, keys, indexes, role and grants), making the folders
    // as needed. Raises Erro when the file exists already: a database is never overwritten.
    static BaseExercicio Cria(const QString& raiz, int ano, Cadastros cadastros = Cadastros::ComChaves);

    const QString& Caminho() const { return caminho_; }
    int Ano() const { return ano_; }

    // Inserts the rows of `lote` in one transaction, as the database owner.
    void Grava(const LoteInsercao& lote) const;

    // Fills the demonstration year (ExercicioDemonstracao.h): the body, its logo, the
    // classification tables and a journal that reaches every part of the statements.
    void PreencheDemonstracao() const;

    // Appends `linhas` journal lines generated inside the engine, spread over the year and
    // over the kinds of line that the demonstration year holds; the same count gives the
    // same lines. For benchmarks: one million lines take seconds.
    void PreencheDiarioGrande(std::int64_t linhas) const;

    // Leaves the year indexed as some real years are: RECTAB without its key and without the
    // index on CODRENUMERO, the journal indexed on DATAE and BALCO only; the other name tables
    // keep their keys. The statements must give the same figures, only slower to find.
    void ReduzIndices() const;

private:
    BaseExercicio(QString caminho, int ano) : caminho_(std::move(caminho)), ano_(ano) {}
    QString conexao() const;

    QString caminho_;
    int ano_;
};
