#pragma once
// The benchmarks' verdicts: each round times the side measured and its reference one right
// after the other, the ratio is taken within the round, and the verdict reads the median of
// those ratios. A busy moment of the machine slows both sides of one round alike, where two
// medians taken apart may come from different moments and print a ratio no round had.

#include <algorithm>
#include <vector>

class RazaoPorRodada {
public:
    void Acrescenta(double medido, double referencia)
    {
        medidos_.push_back(medido);
        referencias_.push_back(referencia);
        razoes_.push_back(medido / referencia);
    }

    double Razao() const { return mediana(razoes_); }
    // Each round's ratio, in the order of the rounds.
    const std::vector<double>& Razoes() const { return razoes_; }
    double MenorRazao() const { return *std::min_element(razoes_.begin(), razoes_.end()); }
    double MaiorRazao() const { return *std::max_element(razoes_.begin(), razoes_.end()); }
    double Medido() const { return mediana(medidos_); }
    double Referencia() const { return mediana(referencias_); }

private:
    static double mediana(std::vector<double> valores)
    {
        std::sort(valores.begin(), valores.end());
        return valores[valores.size() / 2];
    }

    std::vector<double> medidos_, referencias_, razoes_;
};
