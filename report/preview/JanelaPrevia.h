#pragma once
// The print preview: the generated pages, one at a time, with navigation, zoom, printing
// through the system's print dialog, export to a file (PDF by default), a text search and the
// report's outline. Printing and exporting generate the report again for their device.

#include "report/Exportacao.h"
#include "report/PaginaRelatorio.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QTreeWidget;
class Relatorio;
class VisorPagina;

class JanelaPrevia : public QMainWindow {
    Q_OBJECT
public:
    explicit JanelaPrevia(Relatorio& relatorio, QWidget* pai = nullptr);
    ~JanelaPrevia() override;

    // Generates the report and shows its first page.
    void Gera();
    // Shows the window maximized and runs an event loop until the window is closed or
    // destroyed. The window may be gone when it returns.
    void Executa();

    int PaginaAtual() const { return atual_ + 1; }
    int TotalPaginas() const { return int(paginas_.size()); }
    void VaiParaPagina(int numero);
    double Zoom() const;
    void DefineZoom(double zoom);

    // Writes the report to a file; an error is shown to the user and raised again.
    void Exporta(FormatoExportacao formato, const QString& arquivo);
    // Prints on a printer already set up; the status bar names the file written or the queue
    // and job the print system took. An error is shown to the user and raised again.
    void Imprime(QPrinter& impressora);
    // Sends the report to the dot-matrix printer's print queue, which the status bar names; a
    // queue slow to take it is waited for with "Cancelar". An error is shown to the user and
    // raised again; a cancel (ProgramaInterrompido) is only told in the status bar.
    void ImprimeEmMatricial();
    // Finds the next text holding `texto` (case ignored) after the one last found, wrapping
    // around; shows its page with the text highlighted. False when no page holds it.
    bool Localiza(const QString& texto);

    QLineEdit* campoLocalizar() const { return campoLocalizar_; }
    QDockWidget* estrutura() const { return estrutura_; }
    QTreeWidget* arvoreEstrutura() const { return arvore_; }
    QList<QAction*> acoes() const;

signals:
    void Fechada();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // An action of the window with its shortcuts; `textoBotao`, when given, is its toolbar text.
    QAction* NovaAcao(const QString& texto, const QList<QKeySequence>& atalhos, std::function<void()> fazer,
                      const QString& textoBotao = {});
    void MostraPaginaAtual();
    void MontaEstrutura();
    void AtualizaEstado();
    void DialogoImprimir();
    void DialogoExportar();
    void LocalizaDoCampo();

    Relatorio& relatorio_;
    std::vector<PaginaRelatorio> paginas_;
    int atual_ = 0;
    // The last text found: page and position among the page's elements.
    int paginaAchada_ = 0;
    int elementoAchado_ = -1;

    QScrollArea* rolagem_;
    VisorPagina* visor_;
    QLineEdit* campoLocalizar_;
    QLabel* rotuloPagina_;
    QDockWidget* estrutura_;
    QTreeWidget* arvore_;
    QList<QAction*> acoes_;
};

// The report's print operation with the screen as output device: generates it, shows the
// preview maximized and returns when the user closes it.
void MostraPrevia(Relatorio& relatorio, QWidget* pai = nullptr);
