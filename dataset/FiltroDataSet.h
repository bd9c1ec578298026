#pragma once
// A dataset's filter expression, compiled against its fields.
//
// Grammar (names and keywords without regard to case, blanks anywhere between tokens):
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | "(" expression ")" | comparison
//   comparison := operand ( "=" | "<>" | "<" | ">" | "<=" | ">=" ) operand
//   operand    := field name | "[" field name "]" | number | 'text' ('' stands for a quote)
// One side of a comparison is a field, the other a constant. The constant takes the field's
// type: on an integer or decimal field it compares exactly as a number ("SEQ = 0002" selects
// the rows numbered 2). A quoted constant ending in "*" compared with "=" (or "<>") selects the
// texts that begin (or do not begin) with what precedes the "*". A comparison with a null field
// is false. A blank expression selects every row.

#include "dataset/ClientDataSet.h"

#include <memory>

class FiltroDataSet {
public:
    // Raises ErroDataSet, naming the expression and the fault, when it does not compile.
    FiltroDataSet(const QString& expressao, const std::vector<FieldDef>& campos);
    ~FiltroDataSet();
    FiltroDataSet(const FiltroDataSet&) = delete;
    FiltroDataSet& operator=(const FiltroDataSet&) = delete;

    bool Aceita(const std::vector<Value>& linha) const;

    class No;

private:
    std::unique_ptr<No> raiz_;
};
