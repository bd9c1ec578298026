#include "shell/UMenuAnexos.h"

#include "config/UImg.h"
#include "statements/UQuadro1.h"
#include "statements/UQuadro2.h"
#include "statements/UQuadro3.h"
#include "statements/UQuadro5.h"
#include "platform/ErroPadrao.h"
#include "widgets/TRotuloLink.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

TFrmMenuAnexos* FrmMenuAnexos = nullptr;

namespace {

// A statement window as the menu opens it: by its component name, through its unit's global
// reference.
struct JanelaQuadro {
    QString nome;
    std::function<QDialog*()> referencia;   // the global reference, nullptr when none
    std::function<void()> cria;             // creates the window into that reference
};

template <class Classe>
JanelaQuadro Janela(const char* nome, Classe*& global)
{
    return {QString::fromLatin1(nome), [&global] { return global; },
            [&global] { global = new Classe; }};
}

struct LinhaMenu {
    const char* numero;
    const char* quadro;
    const char* demonstrativo;
    JanelaQuadro janela;
};

const std::vector<LinhaMenu>& Linhas()
{
    static const std::vector<LinhaMenu> linhas{
        {"01", "QUADRO 1", "RECEITAS DE IMPOSTOS", Janela("FrmQuadro1", FrmQuadro1)},
        {"02", "QUADRO 2", "RECEITAS VINCULADAS", Janela("FrmQuadro2", FrmQuadro2)},
        {"03", "QUADRO 3", "DESPESAS ORÇAMENTÁRIAS", Janela("FrmQuadro3", FrmQuadro3)},
        {"05", "QUADRO 5", "RESUMO DA APLICAÇÃO EM SAÚDE - RECURSOS PRÓPRIOS",
         Janela("FrmQuadro5", FrmQuadro5)},
    };
    return linhas;
}

// A window the application owns under that name: one that an earlier opening left behind.
bool ExisteJanela(const QString& nome)
{
    for (const QWidget* janela : QApplication::topLevelWidgets())
        if (janela->objectName() == nome)
            return true;
    return false;
}

} // namespace

const QUrl& TFrmMenuAnexos::EnderecoPlanilha()
{
    static const QUrl endereco(QStringLiteral(
        "https://www.tce.sp.gov.br/sites/default/files/"
        "demonstrativo_da_saude__-__2013_-_versao_07.03.2013.xls"));
    return endereco;
}

TFrmMenuAnexos::TFrmMenuAnexos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMenuAnexos"));
    setWindowTitle(QStringLiteral("Relação de Quadros do Ensino"));
    resize(701, 421);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    setFont(fonte);

    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("QUADRO"),
                                QStringLiteral("DEMONSTRATIVO")});
    ListView1->header()->setStretchLastSection(false);
    ListView1->setRootIsDecorated(false);
    ListView1->setTextElideMode(Qt::ElideNone);
    ListView1->setCursor(Qt::PointingHandCursor);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(16, 16));
    QFont fonteLista(QStringLiteral("Bookman Old Style"));
    fonteLista.setPixelSize(12);
    ListView1->setFont(fonteLista);
    QPalette paleta = ListView1->palette();
    paleta.setColor(QPalette::Base, Qt::white);
    // The selection stays visible when the list loses the focus.
    paleta.setColor(QPalette::Inactive, QPalette::Highlight,
                    paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    ListView1->setPalette(paleta);
    const QIcon icone(Figuras::IconeQuadro());
    for (const LinhaMenu& linha : Linhas()) {
        auto* item = new QTreeWidgetItem(ListView1, {QString::fromUtf8(linha.numero),
                                                     QString::fromUtf8(linha.quadro),
                                                     QString::fromUtf8(linha.demonstrativo)});
        item->setIcon(0, icone);
        // Ticked by opening the statement only, never by the user and never unticked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // The widths of the form are the least: a column widens to its title and to its rows (box,
    // picture and number in the first) in the fonts installed here, with a gap before the next.
    constexpr int kIntervalo = 8;
    const int larguras[] = {60, 90, 520};
    const QAbstractItemView& vista = *ListView1;
    for (int i = 0; i < 3; ++i)
        ListView1->setColumnWidth(i, std::max({larguras[i], vista.sizeHintForColumn(i) + kIntervalo,
                                               ListView1->header()->sectionSizeHint(i)}));
    ListView1->installEventFilter(this);

    auto* Panel1 = new QWidget(this);
    Panel1->setFixedHeight(48);
    spHelp = new QToolButton(Panel1);
    spHelp->setAutoRaise(true);
    spHelp->setFixedSize(41, 41);
    spHelp->setCursor(Qt::PointingHandCursor);
    spHelp->setIcon(QIcon(Figuras::GlifoAjuda()));
    spHelp->setIconSize(QSize(32, 32));
    RzURLLabel1 = new TRotuloLink(
        QStringLiteral("Clique aqui para fazer download da Planilha disponibilizada no site da "
                       "AUDESP [Versao 07.03.2013.xls]"),
        EnderecoPlanilha(), Panel1);
    QFont fonteLink(QStringLiteral("Tahoma"));
    fonteLink.setPixelSize(12);
    RzURLLabel1->setFont(fonteLink);
    auto* faixa = new QHBoxLayout(Panel1);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->addWidget(spHelp);
    faixa->addWidget(RzURLLabel1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListView1, 1);
    layout->addWidget(Panel1);

    connect(ListView1, &QTreeWidget::itemClicked, this, Protegido([this] { ListView1Click(); }));
    connect(spHelp, &QToolButton::clicked, this, Protegido([this] { spHelpClick(); }));
}

TFrmMenuAnexos::~TFrmMenuAnexos()
{
    // A replaced menu is destroyed after its successor took the reference: leave that one.
    if (FrmMenuAnexos == this)
        FrmMenuAnexos = nullptr;
}

void TFrmMenuAnexos::ListView1Click()
{
    QTreeWidgetItem* selecionada = ListView1->currentItem();
    if (!selecionada || !selecionada->isSelected())
        return;
    selecionada->setCheckState(0, Qt::Checked);
    const int indice = ListView1->indexOfTopLevelItem(selecionada);
    if (indice < 0 || indice >= static_cast<int>(Linhas().size()))
        return;

    const JanelaQuadro& janela = Linhas()[indice].janela;
    if (!ExisteJanela(janela.nome) || !janela.referencia())
        janela.cria();
    janela.referencia()->exec();
    delete janela.referencia();
}

void TFrmMenuAnexos::spHelpClick() { RzURLLabel1->Clica(); }

bool TFrmMenuAnexos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Reached from the keyboard (Alt+D, Tab), the list selects the row its focus frame is on,
    // the first when none, so that Enter or Space opens it at once. A mouse press selects the
    // row it presses itself.
    if (objeto == ListView1 && evento->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::MouseFocusReason &&
        ListView1->selectedItems().isEmpty() && ListView1->topLevelItemCount() > 0) {
        QTreeWidgetItem* atual = ListView1->currentItem();
        ListView1->setCurrentItem(atual ? atual : ListView1->topLevelItem(0));
        ListView1->currentItem()->setSelected(true);
    }
    // Enter or Space on the selected row opens it, as a click does.
    if (objeto == ListView1 && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool abre = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                          tecla->key() == Qt::Key_Space;
        if (abre && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            ListView1Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
