#include "report/SistemaImpressao.h"

#include "platform/Erro.h"
#include "platform/Mensagens.h"

#include <cups/cups.h>

#include <algorithm>
#include <optional>

namespace {
// A local print system answers at once; one that does not within this time is not answering.
constexpr int kLimiteMs = 5000;

const char* const kSemResposta = "o sistema de impressão (CUPS) não respondeu. Verifique se o serviço de impressão "
                                 "(cups) está em execução e tente de novo.";

QString PalavrasDoCups() { return QString::fromUtf8(cupsLastErrorString()); }

bool Falhou(ipp_status_t estado) { return estado > IPP_STATUS_OK_CONFLICTING; }

// What the print system said of a queue.
struct SituacaoFila {
    bool aceita = false;
    bool pausada = false;
    QString mensagem;   // what the queue's administrator or CUPS says of its state
};

// A connection of our own to the print system the library is set to (CUPS_SERVER, client.conf).
class ConexaoCups {
public:
    explicit ConexaoCups(const QString& acao) : acao_(acao)
    {
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kLimiteMs, nullptr);
        if (!http_)
            throw Erro(TextoComDetalhe(acao_ + QStringLiteral(": ") + QString::fromUtf8(kSemResposta), PalavrasDoCups()));
        httpSetTimeout(http_, kLimiteMs / 1000.0, nullptr, nullptr);
    }
    ~ConexaoCups() { httpClose(http_); }
    ConexaoCups(const ConexaoCups&) = delete;
    ConexaoCups& operator=(const ConexaoCups&) = delete;

    // The queue's state; none when the print system has no such queue.
    std::optional<SituacaoFila> Fila(const QString& fila) const
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         fila.toUtf8().constData());
        ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const atributos[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message"};
        ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", std::size(atributos), nullptr,
                      atributos);
        ipp_t* resposta = cupsDoRequest(http_, pedido, "/");
        const ipp_status_t estado = cupsLastError();
        if (estado == IPP_STATUS_ERROR_NOT_FOUND) {
            ippDelete(resposta);
            return std::nullopt;
        }
        if (!resposta || Falhou(estado)) {
            ippDelete(resposta);
            FalhaDoCups(estado, fila);
        }
        SituacaoFila situacao;
        situacao.aceita = ippGetBoolean(ippFindAttribute(resposta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN), 0);
        situacao.pausada =
            ippGetInteger(ippFindAttribute(resposta, "printer-state", IPP_TAG_ENUM), 0) == IPP_PSTATE_STOPPED;
        situacao.mensagem = QString::fromUtf8(ippGetString(ippFindAttribute(resposta, "printer-state-message", IPP_TAG_TEXT), 0, nullptr));
        ippDelete(resposta);
        return situacao;
    }

    // The newest job the queue holds or held, 0 for none.
    int UltimoTrabalho(const QString& fila) const
    {
        cups_job_t* trabalhos = nullptr;
        const int quantos = cupsGetJobs2(http_, &trabalhos, fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        if (quantos < 0)
            FalhaDoCups(cupsLastError(), fila);
        int ultimo = 0;
        for (int i = 0; i < quantos; ++i)
            ultimo = std::max(ultimo, trabalhos[i].id);
        cupsFreeJobs(quantos, trabalhos);
        return ultimo;
    }

    // Raises the error for a request about `fila` that CUPS answered with `estado`.
    [[noreturn]] void FalhaDoCups(ipp_status_t estado, const QString& fila) const;

private:
    QString acao_;
    http_t* http_;
};

QString Inexistente(const QString& fila)
{
    return QStringLiteral("a impressora \"%1\" não existe no sistema de impressão (CUPS); ela pode ter sido removida "
                          "depois que a janela de impressão foi aberta. Escolha outra impressora ou peça ao "
                          "responsável pelo sistema que a configure.")
        .arg(fila);
}

QString Recusa(const QString& fila)
{
    return QStringLiteral("a impressora \"%1\" não está aceitando trabalhos. Verifique no sistema de impressão (CUPS) "
                          "por que ela os recusa e volte a habilitá-la (cupsaccept %1), ou escolha outra impressora.")
        .arg(fila);
}

// Why CUPS did not take a request about `fila`, by its answer.
QString MotivoDoCups(ipp_status_t estado, const QString& fila)
{
    switch (estado) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return Inexistente(fila);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return Recusa(fila);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QString::fromUtf8(kSemResposta);
    default:
        return QStringLiteral("o sistema de impressão (CUPS) recusou o trabalho. Verifique se a impressora \"%1\" está "
                              "configurada, ligada e disponível.")
            .arg(fila);
    }
}

void ConexaoCups::FalhaDoCups(ipp_status_t estado, const QString& fila) const
{
    throw Erro(TextoComDetalhe(acao_ + QStringLiteral(": ") + MotivoDoCups(estado, fila), PalavrasDoCups()));
}

// The queue of a name the print dialog gives: an instance ("fila/instância") is printed on its
// queue.
QString FilaDe(const QString& nome) { return nome.section(u'/', 0, 0); }
} // namespace

bool ExisteFila(const QString& fila, const QString& acao) { return ConexaoCups(acao).Fila(FilaDe(fila)).has_value(); }

TrabalhoNaFila::TrabalhoNaFila(QString fila, QString acao) : fila_(FilaDe(fila)), acao_(std::move(acao))
{
    const ConexaoCups cups(acao_);
    const std::optional<SituacaoFila> situacao = cups.Fila(fila_);
    if (!situacao)
        throw Erro(TextoComDetalhe(acao_ + QStringLiteral(": ") + Inexistente(fila_), PalavrasDoCups()));
    if (!situacao->aceita)
        throw Erro(TextoComDetalhe(acao_ + QStringLiteral(": ") + Recusa(fila_), situacao->mensagem));
    pausada_ = situacao->pausada;
    ultimoTrabalho_ = cups.UltimoTrabalho(fila_);
}

QString TrabalhoNaFila::Confere() const
{
    // The hand-off's answer, before any other request of this thread replaces it.
    const ipp_status_t estado = cupsLastError();
    const QString palavras = PalavrasDoCups();
    const ConexaoCups cups(acao_);
    if (Falhou(estado)) {
        // The library tells a queue that is gone as an error of its own ("No such file or
        // directory"): the queue itself is asked.
        if (!cups.Fila(fila_))
            throw Erro(TextoComDetalhe(acao_ + QStringLiteral(": ") + Inexistente(fila_), PalavrasDoCups()));
        throw Erro(TextoComDetalhe(acao_ + QStringLiteral(": ") + MotivoDoCups(estado, fila_), palavras));
    }
    const int trabalho = cups.UltimoTrabalho(fila_);
    if (trabalho <= ultimoTrabalho_)
        throw Erro(acao_ + QStringLiteral(": o sistema de impressão (CUPS) não registrou o trabalho na fila da "
                                          "impressora \"%1\". Verifique a impressora e tente de novo.")
                               .arg(fila_));
    const QString enviado = QStringLiteral("Relatório enviado à impressora \"%1\" (trabalho %1-%2)").arg(fila_).arg(trabalho);
    return pausada_ ? enviado + QStringLiteral("; a impressora está pausada e o trabalho aguarda na fila") : enviado;
}
