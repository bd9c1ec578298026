// Merges result rows into a statement row table the way the generators do: the first query's
// rows are appended, every row of the later query is located by two key fields and edited, or
// appended when absent. Prints the time per size, with the table unordered (a first run) and
// with an index order set (later runs), the time to read the result in index order, and the
// ratio time(200k)/time(100k), about 2 when the merge grows linearly.
#include "dataset/ClientDataSet.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

double Segundos(const std::function<void()>& trabalho)
{
    // Best of three: the least disturbed run.
    double melhor = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto inicio = std::chrono::steady_clock::now();
        trabalho();
        melhor = std::min(melhor, std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    return melhor;
}

void DefineTabela(TClientDataSet& cds, bool comIndice)
{
    cds.AddFieldDef("QUADRO", FieldType::Integer);
    cds.AddFieldDef("SEQ", FieldType::Integer);
    cds.AddFieldDef("RECEITA", FieldType::String, 13);
    cds.AddFieldDef("TITULO", FieldType::String, 255);
    cds.AddFieldDef("PREV_INICIAL", FieldType::Float);
    cds.AddFieldDef("ACUMULADO", FieldType::Float);
    cds.CreateDataSet();
    if (comIndice)
        cds.SetIndexFieldNames("QUADRO;SEQ;RECEITA");
}

void NovaLinha(TClientDataSet& cds, const QString& receita, double inicial, double acumulado)
{
    cds.Append();
    cds.FieldByName("QUADRO").SetAsInteger(1);
    cds.FieldByName("SEQ").SetAsInteger(4);
    cds.FieldByName("RECEITA").SetAsString(receita);
    cds.FieldByName("TITULO").SetAsString(QStringLiteral("           ") + receita + QStringLiteral(" - RECEITA"));
    cds.FieldByName("PREV_INICIAL").SetAsFloat(inicial);
    cds.FieldByName("ACUMULADO").SetAsFloat(acumulado);
    cds.Post();
}

// `linhas` result rows: half from the first query, half from the second, whose keys are half
// old (edited) and half new (appended).
void Mescla(TClientDataSet& cds, int linhas)
{
    const int porConsulta = linhas / 2;
    for (int i = 0; i < porConsulta; ++i)
        NovaLinha(cds, QString::number(1000000 + 2 * i), i, 0);
    for (int i = 0; i < porConsulta; ++i) {
        const QString receita = QString::number(1000000 + i);
        if (cds.Locate("QUADRO;RECEITA", {1, receita})) {
            cds.Edit();
            cds.FieldByName("ACUMULADO").SetAsFloat(i);
            cds.Post();
        } else {
            NovaLinha(cds, receita, 0, i);
        }
    }
}

struct Medida {
    double semIndice;
    double comIndice;
    double leitura;
};

Medida Mede(int linhas)
{
    Medida m{};
    m.semIndice = Segundos([&] {
        TClientDataSet cds;
        DefineTabela(cds, false);
        Mescla(cds, linhas);
    });
    m.comIndice = Segundos([&] {
        TClientDataSet cds;
        DefineTabela(cds, true);
        Mescla(cds, linhas);
    });
    TClientDataSet cds;
    DefineTabela(cds, true);
    Mescla(cds, linhas);
    m.leitura = Segundos([&] {
        double soma = 0;
        cds.SetIndexFieldNames("");
        cds.SetIndexFieldNames("QUADRO;SEQ;RECEITA");   // forces the order to be rebuilt
        for (cds.First(); !cds.Eof(); cds.Next())
            soma += cds.FieldByName("ACUMULADO").AsFloat();
        if (soma < 0)
            std::printf("?\n");
    });
    return m;
}

}  // namespace

int main()
{
    const int tamanhos[] = {50000, 100000, 200000};
    Medida medidas[3];
    std::printf("%10s %18s %18s %18s\n", "linhas", "sem indice (s)", "com indice (s)", "leitura (s)");
    for (int i = 0; i < 3; ++i) {
        medidas[i] = Mede(tamanhos[i]);
        std::printf("%10d %18.4f %18.4f %18.4f\n", tamanhos[i], medidas[i].semIndice, medidas[i].comIndice,
                    medidas[i].leitura);
    }
    std::printf("razao 200k/100k: sem indice %.2f, com indice %.2f, leitura %.2f (linear: ~2)\n",
                medidas[2].semIndice / medidas[1].semIndice, medidas[2].comIndice / medidas[1].comIndice,
                medidas[2].leitura / medidas[1].leitura);
    return 0;
}
