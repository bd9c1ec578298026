/*
 * Shows a generated report page by page. Gera renders the report into a ColecaoPaginas and keeps
 * its pages. A VisorPagina inside a scroll area shows the current page, and a dock tree built from
 * the pages' group breaks jumps between them. Toolbar actions, each wrapped in Protegido and bound
 * to window-wide shortcuts, navigate, zoom, search the text elements, print, export or send to the
 * dot-matrix printer. Those output methods show their own error box and rethrow, and the dialog
 * handlers swallow the rethrown Erro. MostraPrevia generates the report and then blocks in Executa
 * until the window closes.
 */
#include "report/preview/JanelaPrevia.h"

#include "platform/Erro.h"
#include "platform/ErroPadrao.h"
#include "platform/Mensagens.h"
#include "platform/ProgramaExterno.h"
#include "report/Relatorio.h"
#include "report/preview/DatasDosArquivos.h"
#include "report/preview/EsperaComCancelar.h"
#include "report/preview/Impressao.h"
#include "report/preview/VisorPagina.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// LocalizaDoCampo ignores this placeholder, so running a search before typing does nothing.
const QString kTextoLocalizar = QStringLiteral("<Texto a localizar>");
// DefineZoom clamps every zoom, from the buttons or from fitting, to this range.
constexpr double kZoomMinimo = 0.25;
constexpr double kZoomMaximo = 6;

// The search field: Escape in it leaves the field for the page instead of closing the window.
class CampoLocalizar : public QLineEdit {
public:
    CampoLocalizar(const QString& texto, std::function<void()> sai) : QLineEdit(texto), sai_(std::move(sai)) {}

protected:
    bool event(QEvent* evento) override
    {
        // Taken before the window's Escape shortcut sees it.
        const bool escape = evento->type() == QEvent::ShortcutOverride &&
                            static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape;
        // Accepting the override turns Escape into an ordinary key press for keyPressEvent, so the
        // window's Fechar shortcut does not fire.
        if (escape) {
            evento->accept();
            return true;
        }
        return QLineEdit::event(evento);
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        // The window's callback moves focus back to the scroll area, so page keys work again.
        if (evento->key() == Qt::Key_Escape)
            sai_();
        else
            QLineEdit::keyPressEvent(evento);
    }

private:
    std::function<void()> sai_;
};
} // namespace

JanelaPrevia::JanelaPrevia(Relatorio& relatorio, QWidget* pai) : QMainWindow(pai), relatorio_(relatorio)
{
    setWindowTitle(QStringLiteral("Visualização - %1").arg(relatorio_.nomeDocumento));

    visor_ = new VisorPagina;
    rolagem_ = new QScrollArea;
    rolagem_->setWidget(visor_);
    rolagem_->setAlignment(Qt::AlignHCenter);
    rolagem_->setBackgroundRole(QPalette::Dark);
    setCentralWidget(rolagem_);

    auto* barra = addToolBar(QStringLiteral("Visualização"));
    barra->setMovable(false);
    const auto botao = [&](QAction* acao) { barra->addAction(acao); };
    botao(NovaAcao(QStringLiteral("&Imprimir..."), {QKeySequence::Print}, [this] { DialogoImprimir(); }));
    botao(NovaAcao(QStringLiteral("&Exportar..."), {QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_E)},
                   [this] { DialogoExportar(); }));
    // Only Erro is swallowed by this action's callback; any other exception still reaches
    // Protegido.
    botao(NovaAcao(QStringLiteral("Imprimir na impressora &matricial"), {QKeySequence(Qt::CTRL | Qt::Key_M)},
                   [this] {
                       try {
                           ImprimeEmMatricial();
                       } catch (const Erro&) {
                           // Already shown to the user.
                       }
                   },
                   QStringLiteral("Matricial")));
    barra->addSeparator();
    botao(NovaAcao(QStringLiteral("Primeira página"), {QKeySequence(Qt::CTRL | Qt::Key_Home)},
                   [this] { VaiParaPagina(1); }, QStringLiteral("|<")));
    // On page 1 this asks for page 0, which VaiParaPagina clamps back to 1, so nothing happens.
    botao(NovaAcao(QStringLiteral("Página anterior"), {QKeySequence(Qt::Key_PageUp)},
                   [this] { VaiParaPagina(PaginaAtual() - 1); }, QStringLiteral("<")));
    rotuloPagina_ = new QLabel;
    rotuloPagina_->setMinimumWidth(110);
    rotuloPagina_->setAlignment(Qt::AlignCenter);
    barra->addWidget(rotuloPagina_);
    botao(NovaAcao(QStringLiteral("Próxima página"), {QKeySequence(Qt::Key_PageDown)},
                   [this] { VaiParaPagina(PaginaAtual() + 1); }, QStringLiteral(">")));
    botao(NovaAcao(QStringLiteral("Última página"), {QKeySequence(Qt::CTRL | Qt::Key_End)},
                   [this] { VaiParaPagina(TotalPaginas()); }, QStringLiteral(">|")));
    barra->addSeparator();
    // Each step multiplies by 1.25: 1.0, 1.25, 1.5625, and so on, until the cap of 6.
    botao(NovaAcao(QStringLiteral("Ampliar"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                   [this] { DefineZoom(Zoom() * 1.25); }, QStringLiteral("+")));
    botao(NovaAcao(QStringLiteral("Reduzir"), {QKeySequence::ZoomOut}, [this] { DefineZoom(Zoom() / 1.25); },
                   QStringLiteral("-")));
    // The viewer computes a fitting zoom from the viewport size; the two fit actions differ only
    // in the flag.
    botao(NovaAcao(QStringLiteral("Largura da página"), {QKeySequence(Qt::CTRL | Qt::Key_1)},
                   [this] { DefineZoom(visor_->ZoomQueCabe(rolagem_->viewport()->size(), true)); },
                   QStringLiteral("Largura")));
    botao(NovaAcao(QStringLiteral("Página inteira"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                   [this] { DefineZoom(visor_->ZoomQueCabe(rolagem_->viewport()->size(), false)); },
                   QStringLiteral("Inteira")));
    barra->addSeparator();
    // The field starts out holding the placeholder text.
    campoLocalizar_ = new CampoLocalizar(kTextoLocalizar, [this] { rolagem_->setFocus(Qt::OtherFocusReason); });
    campoLocalizar_->setMinimumWidth(160);
    campoLocalizar_->setMaximumWidth(220);
    barra->addWidget(campoLocalizar_);
    // Return in the field runs the same search as the Localizar action, with the same protection.
    connect(campoLocalizar_, &QLineEdit::returnPressed, this, Protegido([this] { LocalizaDoCampo(); }));
    botao(NovaAcao(QStringLiteral("Localizar"), {QKeySequence::FindNext}, [this] { LocalizaDoCampo(); }));
    // This action gets no toolbar button. NovaAcao still adds it to the window, so its Find
    // shortcut works.
    NovaAcao(QStringLiteral("Ir para o texto a localizar"), {QKeySequence::Find}, [this] {
        campoLocalizar_->setFocus();
        campoLocalizar_->selectAll();
    });
    barra->addSeparator();
    botao(NovaAcao(QStringLiteral("Estrutura"), {QKeySequence(Qt::CTRL | Qt::Key_T)},
                   [this] { estrutura_->setVisible(!estrutura_->isVisible()); }));
    // Escape in the search field is taken by CampoLocalizar and moves focus away instead of
    // closing.
    botao(NovaAcao(QStringLiteral("&Fechar"), {QKeySequence(Qt::Key_Escape)}, [this] { close(); }));

    arvore_ = new QTreeWidget;
    arvore_->setHeaderHidden(true);
    connect(arvore_, &QTreeWidget::itemActivated, this, Protegido([this](QTreeWidgetItem* item) {
                // Each item stores its page number in UserRole; the root stores 1. Items without a
                // positive number are ignored.
                if (const int pagina = item->data(0, Qt::UserRole).toInt(); pagina > 0)
                    VaiParaPagina(pagina);
            }));
    // A single click acts like activation, so one click is enough to jump.
    connect(arvore_, &QTreeWidget::itemClicked, arvore_, &QTreeWidget::itemActivated);
    estrutura_ = new QDockWidget(QStringLiteral("Estrutura"), this);
    estrutura_->setWidget(arvore_);
    addDockWidget(Qt::LeftDockWidgetArea, estrutura_);
    estrutura_->hide();

    // Creates the status bar now, so it is already visible before the first message.
    statusBar();
}

JanelaPrevia::~JanelaPrevia() = default;

// atalhos must not be empty, because the tooltip reads its first entry. For example,
// "&Imprimir..." with Print gives "Imprimir (Ctrl+P)" on a usual keyboard.
QAction* JanelaPrevia::NovaAcao(const QString& texto, const QList<QKeySequence>& atalhos, std::function<void()> fazer,
                                const QString& textoBotao)
{
    auto* acao = new QAction(texto, this);
    if (!textoBotao.isEmpty())
        acao->setIconText(textoBotao);
    acao->setShortcuts(atalhos);
    // Window-wide shortcuts combined with addAction on the window make every action fire wherever
    // the focus is inside the window, whether or not it has a button.
    acao->setShortcutContext(Qt::WindowShortcut);
    acao->setToolTip(QStringLiteral("%1 (%2)").arg(QString(texto).remove(u'&').remove(QStringLiteral("...")),
                                                   atalhos.front().toString(QKeySequence::NativeText)));
    connect(acao, &QAction::triggered, this, Protegido(std::move(fazer)));
    addAction(acao);
    acoes_ << acao;
    return acao;
}

QList<QAction*> JanelaPrevia::acoes() const { return acoes_; }

// Regenerating resets the search, and elementoAchado_ −1 makes the next search start at element 0
// of page 0.
void JanelaPrevia::Gera()
{
    ColecaoPaginas colecao;
    relatorio_.Gera(colecao);
    paginas_ = std::move(colecao.paginas);
    atual_ = 0;
    paginaAchada_ = 0;
    elementoAchado_ = -1;
    MontaEstrutura();
    MostraPaginaAtual();
}

void JanelaPrevia::Executa()
{
    // This local loop makes the call block like a dialog. It ends either on an accepted close or
    // on destruction.
    QEventLoop laco;
    connect(this, &JanelaPrevia::Fechada, &laco, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &laco, &QEventLoop::quit);
    showMaximized();
    laco.exec(QEventLoop::DialogExec);
    // Nothing of the window after this point: destroying it is one way out of the loop.
}

void JanelaPrevia::closeEvent(QCloseEvent* evento)
{
    QMainWindow::closeEvent(evento);
    // A close that a handler refused leaves the loop of Executa running.
    if (evento->isAccepted())
        emit Fechada();
}

// Builds the structure tree as root, then pages, then group breaks. Each break is indented two
// spaces per level, so level 2 gets four spaces.
void JanelaPrevia::MontaEstrutura()
{
    arvore_->clear();
    auto* raiz = new QTreeWidgetItem(arvore_, {relatorio_.nomeDocumento});
    raiz->setData(0, Qt::UserRole, 1);
    for (const PaginaRelatorio& pagina : paginas_) {
        auto* itemPagina = new QTreeWidgetItem(raiz, {QStringLiteral("Página %1").arg(pagina.numero)});
        itemPagina->setData(0, Qt::UserRole, pagina.numero);
        for (const QuebraGrupo& quebra : pagina.quebras) {
            auto* item = new QTreeWidgetItem(itemPagina, {QString(2 * quebra.nivel, u' ') + quebra.titulo});
            item->setData(0, Qt::UserRole, pagina.numero);
        }
    }
    raiz->setExpanded(true);
}

void JanelaPrevia::VaiParaPagina(int numero)
{
    if (paginas_.empty())
        return;
    // Numbers are 1-based and clamped. With 10 pages, 12 gives index 9 and 0 gives index 0.
    const int indice = std::clamp(numero, 1, TotalPaginas()) - 1;
    if (indice == atual_)
        return;
    atual_ = indice;
    MostraPaginaAtual();
}

void JanelaPrevia::MostraPaginaAtual()
{
    visor_->MostraPagina(paginas_.empty() ? nullptr : &paginas_[atual_]);
    // Each page shown starts scrolled to its top.
    rolagem_->verticalScrollBar()->setValue(0);
    AtualizaEstado();
}

void JanelaPrevia::AtualizaEstado()
{
    rotuloPagina_->setText(QStringLiteral("Página %1 de %2").arg(PaginaAtual()).arg(TotalPaginas()));
    statusBar()->showMessage(QStringLiteral("Zoom: %1%").arg(qRound(Zoom() * 100)));
}

double JanelaPrevia::Zoom() const { return visor_->Zoom(); }

void JanelaPrevia::DefineZoom(double zoom)
{
    // For example, 0.2 becomes 0.25 and 8 becomes 6.
    visor_->DefineZoom(std::clamp(zoom, kZoomMinimo, kZoomMaximo));
    AtualizaEstado();
}

// Shows the failure itself and then rethrows, so callers know the export failed without showing it
// twice. Success is reported in the status bar.
void JanelaPrevia::Exporta(FormatoExportacao formato, const QString& arquivo)
{
    try {
        ExportaRelatorio(relatorio_, formato, arquivo);
    } catch (const Erro& erro) {
        MostraMensagem(erro.Mensagem(), QStringLiteral("Exportação"), IconeMensagem::Erro);
        throw;
    }
    statusBar()->showMessage(formato == FormatoExportacao::Email
                                 ? QStringLiteral("Relatório gravado em %1 e anexado a uma mensagem de e-mail").arg(arquivo)
                                 : QStringLiteral("Relatório gravado em %1").arg(arquivo));
}

void JanelaPrevia::Imprime(QPrinter& impressora)
{
    // Cleared first, so a failed print does not leave an earlier success message in the status
    // bar.
    statusBar()->clearMessage();
    try {
        statusBar()->showMessage(ImprimeRelatorio(relatorio_, impressora));
    } catch (const Erro& erro) {
        MostraMensagem(erro.Mensagem(), QStringLiteral("Impressão"), IconeMensagem::Erro);
        throw;
    }
}

void JanelaPrevia::ImprimeEmMatricial()
{
    statusBar()->clearMessage();
    EsperaComCancelar espera(this, QStringLiteral("Enviando o relatório à impressora matricial..."));
    try {
        const QString fila = ImprimeMatricial(relatorio_, &espera);
        statusBar()->showMessage(QStringLiteral("Relatório enviado à impressora matricial (fila \"%1\")").arg(fila));
    } catch (const ProgramaInterrompido&) {
        statusBar()->showMessage(QStringLiteral("Envio à impressora matricial cancelado"));
        throw;
    } catch (const Erro& erro) {
        MostraMensagem(erro.Mensagem(), QStringLiteral("Impressora matricial"), IconeMensagem::Erro);
        throw;
    }
}

void JanelaPrevia::DialogoImprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(relatorio_.LayoutPapel());
    QPrintDialog dialogo(&impressora, this);
    // The range stays at least 1–1 even when the report produced no pages.
    dialogo.setMinMax(1, std::max(1, TotalPaginas()));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    try {
        Imprime(impressora);
    } catch (const Erro&) {
        // Already shown to the user.
    }
}

void JanelaPrevia::DialogoExportar()
{
    QStringList filtros;
    // The filters are built in FormatosExportacao order, so a filter's position in the list is
    // also its format's index.
    for (const DescricaoFormato& d : FormatosExportacao())
        filtros << QStringLiteral("%1 (*.%2)").arg(d.nome, d.extensao);
    QFileDialog dialogo(this, QStringLiteral("Exportar relatório"), ArquivoExportacaoPadrao(), filtros.join(QStringLiteral(";;")));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog owns the proxy through the parent passed here.
    dialogo.setProxyModel(new DatasDosArquivos(&dialogo));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString arquivo = dialogo.selectedFiles().front();
    const QString filtro = dialogo.selectedNameFilter();
    // The folder is remembered before exporting, so it is kept even if the export then fails.
    LembraPastaExportacao(arquivo);
    const EscolhaExportacao escolha =
        EscolhaDoDialogo(arquivo, FormatosExportacao()[std::max<qsizetype>(0, filtros.indexOf(filtro))].formato);
    try {
        Exporta(escolha.formato, escolha.arquivo);
    } catch (const Erro&) {
        // Already shown to the user.
    }
}

void JanelaPrevia::LocalizaDoCampo()
{
    const QString texto = campoLocalizar_->text();
    if (texto.isEmpty() || texto == kTextoLocalizar)
        return;
    if (!Localiza(texto))
        statusBar()->showMessage(QStringLiteral("Texto não encontrado: %1").arg(texto));
}

// Searches case-insensitively, starting just after the last match and wrapping around. With 3
// pages and the last match at element 4 of page 1, it searches page 1 from element 5, then page 2,
// then page 0, then page 1 again from element 0. Returns false when nothing matches and leaves the
// previous match position unchanged.
bool JanelaPrevia::Localiza(const QString& texto)
{
    const int total = TotalPaginas();
    // From the element after the last one found, through every page, back to where it started.
    for (int volta = 0; volta <= total; ++volta) {
        // max(1, total) avoids a modulo by zero. With no pages, p is 0, which equals total, so the
        // loop stops.
        const int p = (paginaAchada_ + volta) % std::max(1, total);
        if (p >= total)
            break;
        const auto& elementos = paginas_[p].elementos;
        const int inicio = volta == 0 ? elementoAchado_ + 1 : 0;
        for (int e = inicio; e < int(elementos.size()); ++e) {
            const auto* t = std::get_if<TextoPagina>(&elementos[e]);
            if (!t || !t->texto.contains(texto, Qt::CaseInsensitive))
                continue;
            paginaAchada_ = p;
            elementoAchado_ = e;
            // Pages are numbered from 1 in VaiParaPagina, hence p + 1.
            VaiParaPagina(p + 1);
            visor_->Destaca(t->caixa);
            // Scrolls so that the centre of the highlighted text box, converted to pixels, is
            // visible.
            rolagem_->ensureVisible(visor_->EmPixels(t->caixa).center().x(), visor_->EmPixels(t->caixa).center().y());
            return true;
        }
    }
    return false;
}

// The window lives on this stack frame. Generating before Executa means the pages are ready when
// it is first shown, and the window is destroyed once Executa returns.
void MostraPrevia(Relatorio& relatorio, QWidget* pai)
{
    JanelaPrevia janela(relatorio, pai);
    janela.setWindowModality(Qt::ApplicationModal);
    janela.Gera();
    janela.Executa();
}
