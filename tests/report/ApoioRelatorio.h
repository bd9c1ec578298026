#pragma once
// Helpers of the report tests: tables built in memory, pages generated and searched, PDF text
// read back with pdftotext.

#include "dataset/ClientDataSet.h"
#include "report/Relatorio.h"

#include <QLocale>
#include <map>
#include <memory>
#include <ostream>

struct Coluna {
    QString nome;
    FieldType tipo;
    int tamanho = 0;
};

// An open table with these fields and rows (values in field order).
std::unique_ptr<TClientDataSet> CriaTabela(const std::vector<Coluna>& colunas,
                                           const std::vector<std::vector<Value>>& linhas);

std::vector<PaginaRelatorio> GeraPaginas(Relatorio& relatorio);

// The texts of a page, in the order they were laid out.
std::vector<const TextoPagina*> Textos(const PaginaRelatorio& pagina);
QStringList TextosDe(const PaginaRelatorio& pagina);
// The first text of the page equal to `texto`, or null.
const TextoPagina* Procura(const PaginaRelatorio& pagina, const QString& texto);

// `pdftotext -layout` of a PDF file.
QString TextoDoPdf(const QString& arquivoPdf);

// A cell of a workbook as openpyxl reads it (rows and columns from 1).
struct CelulaPlanilha {
    int linha = 0;
    int coluna = 0;
    bool numero = false;
    QString valor;     // a number: the shortest text that reads back as the value stored
    QString formato;   // the number format
};
struct PlanilhaLida {
    std::vector<CelulaPlanilha> celulas;
    std::map<int, double> larguras;   // column -> width in characters
};
// The first sheet of a workbook, read by openpyxl; raises when it cannot read the file.
PlanilhaLida LePlanilha(const QString& arquivo);

// The folder of the build tree (renderizacoes/) where tests leave renderings for a person to
// look at.
QString PastaRenderizacoes();

// The locale of the program's users for the duration of a test.
class LocalBrasileiro {
public:
    LocalBrasileiro();
    ~LocalBrasileiro();

private:
    QLocale anterior_;
};

// Readable QString in test failure messages.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
