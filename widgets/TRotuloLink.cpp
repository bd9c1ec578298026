/*
 * Shows an address label whose click goes to the opener held in a function-local static, falling
 * back to starting xdg-open without waiting when no opener is installed.
 */
#include "widgets/TRotuloLink.h"

#include "platform/ProgramaExterno.h"

#include <QMouseEvent>

namespace {
AbridorEndereco& abridorAtual()
{
    // Built on first use; it starts empty, which selects the xdg-open path in Clica.
    static AbridorEndereco abridor;
    return abridor;
}

// A browser that cannot be started says so within seconds; one still running by then shows
// the address.
constexpr int kEsperaNavegador = 10000;

// The system's way: `xdg-open` hands the address to the default browser.
void AbreNoNavegador(const QUrl& endereco)
{
    // The readable form goes into the messages, while the argument given to xdg-open uses the
    // fully encoded form.
    const QString texto = endereco.toDisplayString();
    const TextosFalhaPrograma textos{
        .acao = QStringLiteral("Não foi possível abrir o endereço \"%1\" no navegador").arg(texto),
        .ausente = QStringLiteral("o programa \"xdg-open\", que entrega endereços ao navegador, não está "
                                  "instalado. Instale o pacote xdg-utils e um navegador, ou copie o endereço acima "
                                  "para o seu navegador."),
        .recusou = QStringLiteral("nenhum navegador pôde ser iniciado. Instale um navegador e defina-o como o "
                                  "navegador padrão do sistema, ou copie o endereço acima para o seu navegador."),
        .porCodigo = {},
    };
    ProgramaExterno(QStringList{QStringLiteral("xdg-open")}, QStringList{endereco.toString(QUrl::FullyEncoded)}, textos)
        .EntregaSemEsperar(kEsperaNavegador);
}
} // namespace

// Moved into the shared opener; an empty function tests false in Clica, which then uses
// AbreNoNavegador again.
void DefineAbridorEndereco(AbridorEndereco abridor) { abridorAtual() = std::move(abridor); }

TRotuloLink::TRotuloLink(const QString& legenda, const QUrl& endereco, QWidget* parent)
    : QLabel(legenda, parent), endereco_(endereco)
{
    setCursor(Qt::PointingHandCursor);
    QFont fonte = font();
    fonte.setUnderline(true);
    setFont(fonte);
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, Qt::blue);
    setPalette(paleta);
}

void TRotuloLink::Clica()
{
    // The opener's result is not used here.
    if (const AbridorEndereco& abridor = abridorAtual())
        abridor(endereco_);
    else
        AbreNoNavegador(endereco_);
}

void TRotuloLink::mouseReleaseEvent(QMouseEvent* evento)
{
    // Opening only on a left release inside the label lets a press that is dragged off be dropped.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Clica();
    QLabel::mouseReleaseEvent(evento);
}

void TRotuloLink::changeEvent(QEvent* evento)
{
    // Setting the underlined font raises FontChange again, but the underline test then stops the
    // repetition.
    if (evento->type() == QEvent::FontChange && !font().underline()) {
        QFont fonte = font();
        fonte.setUnderline(true);
        setFont(fonte);
    }
    QLabel::changeEvent(evento);
}
