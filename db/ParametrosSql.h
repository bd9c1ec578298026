#pragma once
// The parameters of a query's SQL text. Firebird takes only "?" markers, so a text with
// ":NAME" markers is sent with each turned into "?", and the values travel in marker order.
// Markers inside string literals, quoted identifiers and comments are left alone; a name used
// twice is one parameter bound at both places. Names are compared without regard to case.

#include "dataset/Value.h"

#include <QString>
#include <vector>

class TParam {
public:
    explicit TParam(QString nome) : nome_(std::move(nome)) {}

    const QString& Name() const { return nome_; }   // "" for a "?" marker
    void SetValue(const Value& valor)
    {
        valor_ = valor;
        atribuido_ = true;
    }
    void Clear() { SetValue(Value()); }   // null, counted as assigned
    const Value& AsValue() const { return valor_; }
    bool Assigned() const { return atribuido_; }

private:
    QString nome_;
    Value valor_;
    bool atribuido_ = false;
};

class TParams {
public:
    // Reads the markers of `sql`. Parameters whose name the new text still uses keep their
    // values; the others are dropped.
    void DefineTexto(const QString& sql);

    // The text as the server receives it, every marker a "?".
    const QString& TextoServidor() const { return textoServidor_; }

    int Count() const { return static_cast<int>(parametros_.size()); }
    TParam& Items(int indice);
    // Raises ErroBancoDados when the text has no parameter of that name.
    TParam& ParamByName(const QString& nome);
    TParam* FindParam(const QString& nome);

    // The values in marker order. Raises ErroBancoDados naming a parameter never assigned.
    std::vector<Value> ValoresPorMarcador() const;

private:
    std::vector<TParam> parametros_;
    std::vector<int> parametroDoMarcador_;   // for each "?" sent, its parameter
    QString textoServidor_;
};
