/*
 * Finds entries by a linear case-insensitive scan, so the first match wins and DefineValor never
 * adds a second entry that differs only in case.
 */
#include "db/ListaParametros.h"

int ListaParametros::indice(const QString& nome) const
{
    for (std::size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].first.compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString ListaParametros::Valor(const QString& nome) const
{
    const int i = indice(nome);
    return i < 0 ? QString() : itens_[i].second;
}

void ListaParametros::DefineValor(const QString& nome, const QString& valor)
{
    const int i = indice(nome);
    if (i < 0)
        itens_.emplace_back(nome, valor);
    else
        itens_[i].second = valor;
}
