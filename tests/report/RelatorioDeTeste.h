#pragma once
// The report most engine tests use: over GRUPO, NOME, VALOR, a page header, a footer with the
// page description, a group on GRUPO (header with the group's look-ahead sum, footer with the
// last name and the sum), the detail and a summary with the report's sum.

#include "report/PipelineClientDataSet.h"
#include "tests/report/ApoioRelatorio.h"

inline const QString kFormatoValor = QStringLiteral("#,0.00;-#,0.00");
// Body space of an A4 landscape page with 6.35 mm margins, a 20 mm header and a 10 mm footer.
constexpr double kCorpoMm = 210 - 2 * 6.35 - 20 - 10;
constexpr double kEsquerda = 6.35;

struct LinhaTeste {
    QString grupo;
    QString nome;
    double valor;
};

class RelatorioDeTeste {
public:
    explicit RelatorioDeTeste(const std::vector<LinhaTeste>& linhas);

    std::unique_ptr<TClientDataSet> tabela;
    std::unique_ptr<PipelineClientDataSet> dados;
    Relatorio relatorio;
    Grupo* grupo = nullptr;
    TextoDados* nome = nullptr;
};

// Names printed by the detail band on a page, in order.
QStringList NomesDoDetalhe(const PaginaRelatorio& pagina);

// `quantidade` rows of group `grupo`, named grupo + 001, 002...
std::vector<LinhaTeste> LinhasDoGrupo(const QString& grupo, int quantidade, double valor = 1);
std::vector<LinhaTeste> Junta(std::vector<LinhaTeste> a, const std::vector<LinhaTeste>& b);
