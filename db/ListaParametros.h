#pragma once
// A connection's parameters: an ordered list of name/value texts whose names are compared
// without regard to case, so that "DataBase" sets the entry "Database".

#include <QString>
#include <utility>
#include <vector>

class ListaParametros {
public:
    using Item = std::pair<QString, QString>;

    // The value of the entry, or "" when there is none.
    QString Valor(const QString& nome) const;
    // Replaces the value of an existing entry in its place (keeping the entry's own spelling
    // of the name) or appends a new entry.
    void DefineValor(const QString& nome, const QString& valor);

    const std::vector<Item>& Itens() const { return itens_; }

private:
    // Position of the entry, or -1.
    int indice(const QString& nome) const;
    std::vector<Item> itens_;
};
