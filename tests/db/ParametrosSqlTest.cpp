// Turning ":NAME" markers into the "?" that Firebird takes, and binding values to them.
#include "db/ParametrosSql.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

namespace {

// One statement, the text the server must receive for it, and the names expected from Items(0) to
// Items(Count()-1).
struct CasoMarcadores {
    const char* sql;
    const char* textoServidor;
    QStringList nomes;   // the parameters, in order; "" for a "?"
};

TEST(ParametrosSql, MarcadoresViramInterrogacaoForaDeLiteraisEComentarios)
{
    // Colons inside string literals, quoted identifiers and both kinds of comment stay as they
    // are, and so does a "?" inside a comment. Names match regardless of case, so :D and :d make
    // one parameter that keeps the first spelling, while each "?" adds an unnamed one. A literal
    // with no closing quote runs to the end of the text, so its :A is not a marker.
    const CasoMarcadores casos[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b_2", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "b_2"}},
        {"WHERE A >= :D AND B <= :d", "WHERE A >= ? AND B <= ?", {"D"}},
        {"WHERE A = ? AND B LIKE ?", "WHERE A = ? AND B LIKE ?", {"", ""}},
        {"WHERE X = ':NAO' AND Y = :SIM", "WHERE X = ':NAO' AND Y = ?", {"SIM"}},
        {"WHERE X = 'it''s :NAO' AND Y = :SIM", "WHERE X = 'it''s :NAO' AND Y = ?", {"SIM"}},
        {"SELECT \"A:B\" FROM T WHERE C=:C", "SELECT \"A:B\" FROM T WHERE C=?", {"C"}},
        {"SELECT 1 -- :NAO\nFROM T /* :NAO ? */ WHERE A=:A", "SELECT 1 -- :NAO\nFROM T /* :NAO ? */ WHERE A=?", {"A"}},
        {"SELECT CAST('12:30:00' AS TIME) FROM RDB$DATABASE", "SELECT CAST('12:30:00' AS TIME) FROM RDB$DATABASE", {}},
        {"SELECT 'sem fim :A", "SELECT 'sem fim :A", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        TParams parametros;
        parametros.DefineTexto(caso.sql);
        EXPECT_EQ(parametros.TextoServidor(), QString(caso.textoServidor));
        QStringList nomes;
        for (int i = 0; i < parametros.Count(); ++i)
            nomes << parametros.Items(i).Name();
        EXPECT_EQ(nomes, caso.nomes);
    }
}

TEST(ParametrosSql, ValoresSeguemOsMarcadoresEONomeRepetidoValeNosDois)
{
    TParams parametros;
    // Four markers but three parameters: :DATA and :data are one, so the single
    // ParamByName("data") call fills the first and third markers, and the "?" is Items(2).
    parametros.DefineTexto("WHERE A >= :DATA AND B = :conta AND C <= :data AND D = ?");
    parametros.ParamByName("data").SetValue(QDate(2013, 3, 31));
    parametros.ParamByName("CONTA").SetValue("3%");
    // A cleared "?" is still sent, as an empty Value. In the next test, a "?" that was never given
    // a value makes ValoresPorMarcador throw instead.
    parametros.Items(2).Clear();
    EXPECT_EQ(parametros.ValoresPorMarcador(),
              (std::vector<Value>{QDate(2013, 3, 31), "3%", QDate(2013, 3, 31), Value()}));
}

TEST(ParametrosSql, ParametroSemValorOuDesconhecidoELancaErro)
{
    TParams parametros;
    parametros.DefineTexto("WHERE A = :CONTA AND B = ?");
    parametros.ParamByName("CONTA").SetValue(1);
    try {
        parametros.ValoresPorMarcador();
        // The error names the missing marker by its position: here the "?" is the second marker,
        // hence the "2".
        FAIL() << "a parameter without a value was sent";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains("2")) << e.what();
    }
    // An unknown name makes ParamByName throw, while FindParam, which also ignores case, returns
    // null.
    EXPECT_THROW(parametros.ParamByName("OUTRO"), ErroBancoDados);
    EXPECT_EQ(parametros.FindParam("outro"), nullptr);
}

TEST(ParametrosSql, NovoTextoGuardaValoresDosNomesQueContinuam)
{
    TParams parametros;
    parametros.DefineTexto("WHERE A = :CONTA AND B = :FONTE");
    parametros.ParamByName("CONTA").SetValue("3%");
    parametros.ParamByName("FONTE").SetValue("01%");
    // A new text keeps the values of names still present, matched regardless of case, so :conta
    // keeps CONTA's "3%". It leaves new names unassigned and drops names no longer present, such
    // as FONTE.
    parametros.DefineTexto("WHERE X = :conta AND Y = :NOVO");
    EXPECT_EQ(parametros.ParamByName("CONTA").AsValue(), Value("3%"));
    EXPECT_FALSE(parametros.ParamByName("NOVO").Assigned());
    EXPECT_EQ(parametros.FindParam("FONTE"), nullptr);
}

} // namespace
