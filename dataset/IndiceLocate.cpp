/*
 * Keeps, for each distinct key of the indexed fields, the ascending ids of the rows holding it, in
 * a hash map whose groups are made on first insertion and dropped when emptied. Inclui and Remove
 * find a row's group by recomputing its key, so Remove must get the values the row was included
 * with.
 */
#include "dataset/IndiceLocate.h"

#include "dataset/ValorCampo.h"

#include <algorithm>

IndiceLocate::IndiceLocate(std::vector<int> campos) : campos_(std::move(campos)) {}

IndiceLocate::Chave IndiceLocate::ChaveDe(const std::vector<Value>& linha) const
{
    Chave chave;
    chave.reserve(campos_.size());
    for (int campo : campos_)
        chave.push_back(linha[static_cast<std::size_t>(campo)]);
    return chave;
}

bool IndiceLocate::MesmaChave(const std::vector<Value>& a, const std::vector<Value>& b) const
{
    return std::all_of(campos_.begin(), campos_.end(), [&](int campo) {
        return a[static_cast<std::size_t>(campo)] == b[static_cast<std::size_t>(campo)];
    });
}

void IndiceLocate::Inclui(int id, const std::vector<Value>& linha)
{
    // operator[] makes an empty group for a new key, so the first row of a key takes the push_back
    // branch.
    std::vector<int>& ids = linhas_[ChaveDe(linha)];
    // Ids usually arrive in ascending order; an edited row that changes key may not.
    if (ids.empty() || ids.back() < id)
        ids.push_back(id);
    else
        ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
}

void IndiceLocate::Remove(int id, const std::vector<Value>& linha)
{
    const auto grupo = linhas_.find(ChaveDe(linha));
    if (grupo == linhas_.end())
        return;
    std::vector<int>& ids = grupo->second;
    const auto posicao = std::lower_bound(ids.begin(), ids.end(), id);
    if (posicao != ids.end() && *posicao == id)
        ids.erase(posicao);
    // An emptied group is erased so that LinhasCom answers null rather than an empty list.
    if (ids.empty())
        linhas_.erase(grupo);
}

void IndiceLocate::Limpa()
{
    linhas_.clear();
}

const std::vector<int>* IndiceLocate::LinhasCom(const Chave& chave) const
{
    const auto grupo = linhas_.find(chave);
    return grupo == linhas_.end() ? nullptr : &grupo->second;
}

std::size_t IndiceLocate::HashChave::operator()(const Chave& chave) const
{
    // Seeding with the key's length and multiplying before each xor makes the hash depend on the
    // order of the values.
    std::size_t h = chave.size();
    for (const Value& valor : chave)
        h = h * 1000003u ^ Hash(valor);
    return h;
}
