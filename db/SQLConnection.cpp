#include "db/SQLConnection.h"

#include "db/LarguraLote.h"
#include "platform/Caminhos.h"
#include "platform/Encerramento.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <dlfcn.h>
#include <limits>
#include <system_error>
#include <thread>

// One attachment being made: its result once made, unless it was abandoned first.
struct TSQLConnection::AberturaPendente {
    std::mutex trava;
    std::condition_variable mudou;
    bool terminada = false;
    bool abandonada = false;
    std::unique_ptr<ConexaoDriver> conexao;
    std::exception_ptr erro;

    void Abandona()
    {
        const std::lock_guard guarda(trava);
        abandonada = true;
        mudou.notify_all();
    }
};

namespace {

// The connection whose making runs on this thread: the attachments its before-connect handler
// makes meanwhile are abandoned with it.
thread_local TSQLConnection* conexaoEmAbertura = nullptr;

} // namespace

TSQLConnection::~TSQLConnection() { Close(); }

DriverSql* TSQLConnection::carregaDriver() const
{
    const QString modulo = LibraryName.contains('/') ? LibraryName : PastaPrograma() + LibraryName;
    // The loader would hand back a module loaded before under this name even after its file
    // has gone; a missing file is missing every time.
    if (!QFileInfo::exists(modulo))
        throw ErroBancoDados("O driver de banco de dados \"" + modulo + "\" não foi encontrado.");
    // A driver module stays loaded for the life of the process, as its objects may outlive
    // any one connection.
    void* biblioteca = dlopen(QFile::encodeName(modulo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca)
        throw ErroBancoDados("Não foi possível carregar o driver de banco de dados \"" + modulo +
                             "\".\n" + QString::fromLocal8Bit(dlerror()));
    const auto obtemDriver =
        reinterpret_cast<FuncaoObtemDriver>(dlsym(biblioteca, GetDriverFunc.toUtf8().constData()));
    if (!obtemDriver)
        throw ErroBancoDados("O driver de banco de dados \"" + modulo + "\" não possui a função \"" +
                             GetDriverFunc + "\".");
    return obtemDriver();
}

std::unique_ptr<ConexaoDriver> TSQLConnection::conectaAbandonavel(DriverSql* driver)
{
    TSQLConnection& dono = conexaoEmAbertura ? *conexaoEmAbertura : *this;
    const auto abertura = std::make_shared<AberturaPendente>();
    {
        const std::lock_guard trava(dono.trocaConexao_);
        if (dono.abandonada_)
            throw ConexaoCancelada();
        dono.aberturas_.push_back(abertura);
    }
    struct Desregistra {
        TSQLConnection& dono;
        const std::shared_ptr<AberturaPendente>& abertura;
        ~Desregistra()
        {
            const std::lock_guard trava(dono.trocaConexao_);
            std::erase(dono.aberturas_, abertura);
        }
    } desregistra{dono, abertura};

    // A server that takes the connection and then stops answering holds the making for the
    // client library's whole time limit: the thread is left to it when the wait is abandoned,
    // and frees what it makes then.
    const auto conecta = [abertura, driver, biblioteca = VendorLib, parametros = Params] {
        const TrabalhoEmCurso emCurso;
        std::unique_ptr<ConexaoDriver> feita;
        std::exception_ptr erro;
        try {
            feita = driver->Conecta(biblioteca, parametros);
        } catch (...) {
            erro = std::current_exception();
        }
        {
            const std::lock_guard trava(abertura->trava);
            if (!abertura->abandonada) {
                abertura->conexao = std::move(feita);
                abertura->erro = erro;
            }
            abertura->terminada = true;
            abertura->mudou.notify_all();
        }
        // Nobody waits for it any more: dropped first, as a server that stopped answering would
        // hold its closing too.
        if (feita)
            feita->Abandona();
    };
    try {
        std::thread(conecta).detach();
    } catch (const std::system_error&) {
        conecta();   // no thread to be had: made here, not to be abandoned
    }

    std::unique_lock trava(abertura->trava);
    abertura->mudou.wait(trava, [&] { return abertura->terminada || abertura->abandonada; });
    if (abertura->abandonada)
        throw ConexaoCancelada();
    if (abertura->erro)
        std::rethrow_exception(abertura->erro);
    return std::move(abertura->conexao);
}

void TSQLConnection::Open()
{
    if (Connected())
        return;
    TSQLConnection* const emAberturaAntes = conexaoEmAbertura;
    if (!emAberturaAntes)
        conexaoEmAbertura = this;
    struct Restaura {
        TSQLConnection* antes;
        ~Restaura() { conexaoEmAbertura = antes; }
    } restaura{emAberturaAntes};
    if (BeforeConnect)
        BeforeConnect(*this);
    std::unique_ptr<ConexaoDriver> nova = conectaAbandonavel(carregaDriver());
    {
        const std::lock_guard trava(trocaConexao_);
        conexao_ = std::move(nova);
        // Abandoned between the making's end and now.
        if (abandonada_)
            conexao_->Abandona();
    }
    if (AfterConnect)
        AfterConnect(*this);
}

void TSQLConnection::Close()
{
    const std::lock_guard trava(trocaConexao_);
    anexos_.clear();
    conexao_.reset();
    cache_.reset();
    abandonada_ = false;
}

void TSQLConnection::Interrompe()
{
    const std::unique_lock trava(trocaConexao_, std::try_to_lock);
    if (!trava.owns_lock())
        return;
    if (conexao_)
        conexao_->Interrompe();
    for (const std::unique_ptr<ConexaoDriver>& anexo : anexos_)
        if (anexo)
            anexo->Interrompe();
}

void TSQLConnection::Abandona()
{
    const std::unique_lock trava(trocaConexao_, std::try_to_lock);
    if (!trava.owns_lock())
        return;
    abandonada_ = true;
    for (const std::shared_ptr<AberturaPendente>& abertura : aberturas_)
        abertura->Abandona();
    if (conexao_)
        conexao_->Abandona();
    for (const std::unique_ptr<ConexaoDriver>& anexo : anexos_)
        if (anexo)
            anexo->Abandona();
}

ResultadoSql TSQLConnection::Executa(const QString& sql, const std::vector<Value>& parametros)
{
    Open();
    return conexao_->Executa(sql, parametros);
}

CacheDoMotor TSQLConnection::Cache()
{
    Open();
    if (!cache_)
        cache_ = conexao_->Cache();
    return *cache_;
}

namespace {

// Hands out the statements of a batch in their order to the attachments that work on it, and
// stops handing out those after the first one that failed.
class DistribuicaoLote {
public:
    explicit DistribuicaoLote(const std::vector<QString>& sqls) : sqls_(sqls), resultados_(sqls.size()) {}

    // Runs statements on `conexao` until none is left to run.
    void Trabalha(ConexaoDriver& conexao)
    {
        for (;;) {
            const std::size_t i = proximo_.fetch_add(1);
            if (i >= sqls_.size() || i > primeiraFalha_.load())
                return;
            try {
                resultados_[i].resultado = conexao.Executa(sqls_[i], {});
            } catch (...) {
                resultados_[i].erro = std::current_exception();
                std::size_t anterior = primeiraFalha_.load();
                while (i < anterior && !primeiraFalha_.compare_exchange_weak(anterior, i)) {
                }
            }
        }
    }

    bool Falhou() const { return primeiraFalha_.load() != semFalha; }

    // Every entry up to the first failure: the statements were handed out in order, so each
    // one before it has run.
    std::vector<ResultadoLote> Resultados()
    {
        if (Falhou())
            resultados_.resize(primeiraFalha_.load() + 1);
        return std::move(resultados_);
    }

private:
    static constexpr std::size_t semFalha = std::numeric_limits<std::size_t>::max();
    const std::vector<QString>& sqls_;
    std::vector<ResultadoLote> resultados_;
    std::atomic<std::size_t> proximo_{0};
    std::atomic<std::size_t> primeiraFalha_{semFalha};
};

} // namespace

std::vector<ResultadoLote> TSQLConnection::ExecutaLote(const std::vector<QString>& sqls)
{
    Open();
    const std::size_t extras =
        AnexosDoLote(Cache(), sqls.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
    // Each thread owns one slot: the attachment kept from an earlier batch or the one it opens.
    {
        const std::lock_guard trava(trocaConexao_);
        anexos_.resize(std::max(anexos_.size(), extras));
    }
    DistribuicaoLote distribuicao(sqls);
    DriverSql* driver = carregaDriver();
    // Declared after what the threads use, so that leaving by an error joins them first.
    std::vector<std::jthread> threads;
    threads.reserve(extras);
    for (std::size_t k = 0; k < extras; ++k) {
        const auto trabalho = [this, k, driver, &distribuicao] {
            ConexaoDriver* anexo = anexos_[k].get();
            if (!anexo) {
                std::unique_ptr<ConexaoDriver> nova;
                try {
                    nova = conectaAbandonavel(driver);
                } catch (...) {
                    return;   // refused or abandoned: the other attachments take its share
                }
                anexo = nova.get();
                const std::lock_guard trava(trocaConexao_);
                anexos_[k] = std::move(nova);
                if (abandonada_)
                    anexo->Abandona();
            }
            distribuicao.Trabalha(*anexo);
        };
        try {
            threads.emplace_back(trabalho);
        } catch (...) {
            break;   // no thread or no memory to be had: the threads started take the work
        }
    }
    distribuicao.Trabalha(*conexao_);
    for (std::jthread& thread : threads)
        thread.join();

    {
        const std::lock_guard trava(trocaConexao_);
        if (distribuicao.Falhou())
            anexos_.clear();
        else
            anexos_.erase(std::remove(anexos_.begin(), anexos_.end(), nullptr), anexos_.end());
    }
    return distribuicao.Resultados();
}
