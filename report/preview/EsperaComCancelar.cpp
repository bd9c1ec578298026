#include "report/preview/EsperaComCancelar.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

namespace {
// Long enough for a program that answers at once, short enough not to be felt as a freeze.
constexpr int kEsperaSemJanela = 300;
} // namespace

EsperaComCancelar::EsperaComCancelar(QWidget* janela, QString texto) : janela_(janela), texto_(std::move(texto)) {}

EsperaPrograma::Fim EsperaComCancelar::Aguarda(QProcess& processo, int limiteMs)
{
    QElapsedTimer relogio;
    relogio.start();
    if (processo.waitForFinished(std::min(limiteMs, kEsperaSemJanela)))
        return Fim::Terminou;
    const int resto = limiteMs - int(relogio.elapsed());
    if (resto <= 0)
        return Fim::PassouDoLimite;

    QProgressDialog janela(texto_, QStringLiteral("Cancelar"), 0, 0, janela_);
    janela.setWindowTitle(QStringLiteral("Aguarde"));
    janela.setWindowModality(Qt::ApplicationModal);
    janela.setMinimumDuration(0);
    QEventLoop laco;
    bool desistiu = false;
    QObject::connect(&processo, &QProcess::finished, &laco, &QEventLoop::quit);
    // "Cancelar", Escape (which only rejects a dialog) and closing the window are one way out.
    const auto desiste = [&] {
        desistiu = true;
        laco.quit();
    };
    QObject::connect(&janela, &QProgressDialog::canceled, &laco, desiste);
    QObject::connect(&janela, &QDialog::rejected, &laco, desiste);
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    limite.start(resto);
    janela.show();
    // A request to end the program ends this loop too: the program is then stopped as when the
    // user gives up.
    if (processo.state() != QProcess::NotRunning)
        laco.exec(QEventLoop::DialogExec);
    if (processo.state() == QProcess::NotRunning)
        return Fim::Terminou;
    if (!desistiu && !limite.isActive())
        return Fim::PassouDoLimite;
    return Fim::Desistiu;
}
