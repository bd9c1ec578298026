#pragma once
// Hash index of a dataset's rows on one list of fields: for a key (the stored values of those
// fields) it gives the rows holding it, in insertion order, in constant time. The dataset keeps
// it current as rows are posted and deleted, so that a Locate per result row of a query costs
// the same on the hundred-thousandth row as on the first.

#include "dataset/Value.h"

#include <unordered_map>
#include <vector>

class IndiceLocate {
public:
    using Chave = std::vector<Value>;

    explicit IndiceLocate(std::vector<int> campos);

    const std::vector<int>& Campos() const { return campos_; }

    // The key of a row: its values of the indexed fields.
    Chave ChaveDe(const std::vector<Value>& linha) const;
    bool MesmaChave(const std::vector<Value>& a, const std::vector<Value>& b) const;

    // Row ids are the rows' positions in insertion order.
    void Inclui(int id, const std::vector<Value>& linha);
    void Remove(int id, const std::vector<Value>& linha);
    void Limpa();

    // The ids of the rows holding `chave`, ascending; null when none does.
    const std::vector<int>* LinhasCom(const Chave& chave) const;

private:
    struct HashChave {
        std::size_t operator()(const Chave& chave) const;
    };

    std::vector<int> campos_;
    std::unordered_map<Chave, std::vector<int>, HashChave> linhas_;
};
