#pragma once
// A table of the year replaced by a view that takes minutes to compute (a count over a fourfold
// cross join of the system's field list): every statement that reads it is a long one, for the
// tests that end or cancel a program in the middle of a statement.

#include "tools/BaseExercicio.h"
#include "tools/ExecutorIsql.h"

// `tabela` becomes a view of the columns `colunas` holding the one row `linha` (its select list).
inline void TabelaDemorada(const BaseExercicio& base, const QString& tabela, const QString& colunas,
                           const QString& linha)
{
    ExecutaIsql("CONNECT " + LiteralSql(base.Caminho()) + " USER 'SYSDBA';\n" + "DROP TABLE " + tabela + ";\n" +
                "CREATE VIEW " + tabela + " (" + colunas + ") AS SELECT " + linha +
                " FROM RDB$DATABASE WHERE (SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, "
                "RDB$FIELDS D) > 0;\n" +
                "GRANT SELECT ON " + tabela + " TO ROLE RoleName;\nCOMMIT;\n");
}
