#pragma once
// One struct per table of the fiscal-year database, one member per column, named as the
// column. Every member has a default, so designated initializers name only the columns a
// fixture cares about. Texts follow Qt's null convention: a default (null) QString stores
// NULL, an empty but non-null text ("") stores ''. The two differ in the statements'
// COALESCEs.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

// An amount as the SQL literal that stores it exactly in a NUMERIC(15,2) column.
class Quantia {
public:
    Quantia() : Quantia(0) {}
    Quantia(int reais);
    // Rounded to the cent.
    Quantia(double valor);
    // A decimal text with at most two decimals ("1234567890123.45", "-0.01"), for amounts
    // that a double cannot hold to the cent. Raises Erro when the text is no such number.
    Quantia(const char* decimal);

    static Quantia Centavos(std::int64_t centavos);
    static Quantia Nula();

    // "1234.50", "-0.01" or "NULL".
    const QString& Sql() const { return sql_; }
    // Neither zero nor NULL.
    bool TemValor() const;

private:
    explicit Quantia(QString sql) : sql_(std::move(sql)) {}
    QString sql_;
};

// DATAE: a timestamp; a date alone means midnight of that day. A default one stores NULL.
class DataHora {
public:
    DataHora() = default;
    DataHora(QDate dia) : valor_(dia.isValid() ? QDateTime(dia, QTime(0, 0)) : QDateTime()) {}
    DataHora(QDateTime instante) : valor_(std::move(instante)) {}
    const QDateTime& Valor() const { return valor_; }

private:
    QDateTime valor_;
};

// CADCLI: the body's record.
struct Cliente {
    QString CLNT1{};  // name
    QString ENDERE{};  // address
    QString CGC{};  // tax number, required
    QString MEXER{};  // fiscal year, four characters
};

// LOGO: the body's logo.
struct Logotipo {
    QByteArray LOGO{};  // image file bytes
    QString MOSTRA = "S";
};

// RECTAB: a revenue of the revenue table.
struct Receita {
    QString CODRE{};  // masked code "nnnn.nn.nn.nn"
    QString NOMRE{};
    // The digits-only code, as the product keeps it: without a value it is derived from
    // CODRE as the Quadro 1 refresh derives it; a value (a null QString for NULL) stores a
    // stale or odd one.
    std::optional<QString> CODRENUMERO{};
};

// FONGRUPO: a source-of-funds group.
struct GrupoFonte {
    QString FONGRUPO{};
    QString FONGRUPODESC{};
};

// VINCODIGO: an application code within its group.
struct CodigoAplicacao {
    QString VINGRUPO{};
    QString VINCODIGO{};
    QString VINCODIGONOME{};
};

// DESDIS: a budget line, reached from the journal by FICHA_DES.
struct Dotacao {
    int FICHA = 0;
    QString FUNCAO{};
    QString SUBFUNCAO{};
    QString CATEC{};
};

// DESPES: a commitment, reached from the journal by PKEMP.
struct Empenho {
    int PKEMP = 0;
    QString CATEC{};
    QString CATEC_ANT{};
    QString CFPRO_ANT{};  // former programme code "ff.sss.pppp.aaaa"
};

// TABCATEC: an economic category.
struct CategoriaEconomica {
    QString CATEC{};
    QString NOME{};
};

// TABSUBFUNCAO: a subfunction.
struct Subfuncao {
    QString SUBFUNCAO{};
    QString NOME{};
};

// CONDIA_TCE: one line of the audit-court journal.
struct LancamentoDiario {
    DataHora DATAE{};
    QString BALCO{};  // account
    QString CODRE{};  // revenue code, digits only
    QString FONGRUPO{};
    QString VINGRUPO{};
    QString VINCODIGO{};
    Quantia DEBIT{};
    Quantia CREDI{};
    QString CDFUNCAO{};
    QString CDSUBFUNCAO{};
    QString CDCATEC{};
    std::optional<int> FICHA_DES{};
    std::optional<int> PKEMP{};
};
