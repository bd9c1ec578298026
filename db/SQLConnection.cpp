#include "db/SQLConnection.h"

#include "db/LarguraLote.h"
#include "platform/Caminhos.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <limits>
#include <thread>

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

void TSQLConnection::Open()
{
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect(*this);
    std::unique_ptr<ConexaoDriver> nova = carregaDriver()->Conecta(VendorLib, Params);
    {
        const std::lock_guard trava(trocaConexao_);
        conexao_ = std::move(nova);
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
    if (!trava.owns_lock() || !conexao_)
        return;
    abandonada_ = true;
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
                // A connection given up opens nothing more: a server that stopped answering
                // would hold the attachment's opening for its whole time limit.
                if (abandonada_)
                    return;
                std::unique_ptr<ConexaoDriver> nova;
                try {
                    nova = driver->Conecta(VendorLib, Params);
                } catch (...) {
                    return;   // refused: the other attachments take its share
                }
                anexo = nova.get();
                const std::lock_guard trava(trocaConexao_);
                anexos_[k] = std::move(nova);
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
