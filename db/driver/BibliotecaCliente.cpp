/*
 * CarregaClienteFirebird checks a per-name cache under one lock, prepares the client environment
 * before the very first load, then asks abreBiblioteca for a handle. The helpers try candidate
 * files in turn and add each loader complaint to one text for the error. Only a library exporting
 * the master-interface entry point is cached.
 */
#include "db/driver/BibliotecaCliente.h"

#include "db/DriverSql.h"
#include "platform/AmbienteFirebird.h"
#include "platform/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <ctime>
#include <dlfcn.h>
#include <firebird/Interface.h>
#include <map>
#include <mutex>

namespace {

constexpr const char* clienteDoSistema = "libfbclient.so.2";

bool ehNomeWindowsDoCliente(const QString& nome)
{
    return nome.compare("fbclient.dll", Qt::CaseInsensitive) == 0 ||
           nome.compare("gds32.dll", Qt::CaseInsensitive) == 0;
}

// Found through dladdr on CarregaClienteFirebird, ending in a slash; empty when dladdr cannot
// tell, so the bare name itself is then tested.
QString pastaDoModulo()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CarregaClienteFirebird), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + '/';
}

// dlopen, collecting the loader's complaint for the error message.
void* abre(const QString& arquivo, QString& falhas)
{
    void* biblioteca = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca)
        falhas += '\n' + QString::fromLocal8Bit(dlerror());
    return biblioteca;
}

void* abreBiblioteca(const QString& nome, QString& falhas)
{
    if (nome.contains('/'))
        return abre(nome, falhas);
    const QString naPastaDoModulo = pastaDoModulo() + nome;
    // The file is tested first, so a missing one adds no loader line to the message; one that
    // exists but fails to load adds its line and the search goes on.
    if (QFileInfo::exists(naPastaDoModulo))
        if (void* biblioteca = abre(naPastaDoModulo, falhas))
            return biblioteca;
    if (void* biblioteca = abre(nome, falhas))
        return biblioteca;
    if (ehNomeWindowsDoCliente(nome))
        return abre(clienteDoSistema, falhas);
    return nullptr;
}

ErroConexao naoCarregou(const QString& mensagem)
{
    return ErroConexao(mensagem, MotivoRecusa::BibliotecaNaoCarregada,
                       QStringLiteral("A biblioteca cliente do Firebird não pôde ser carregada."));
}

} // namespace

Firebird::IMaster* CarregaClienteFirebird(const QString& nome)
{
    // The attachments of a batch open in threads of their own.
    static std::mutex guarda;
    const std::lock_guard<std::mutex> trava(guarda);
    static std::map<QString, Firebird::IMaster*> carregadas;
    if (const auto achada = carregadas.find(nome); achada != carregadas.end())
        return achada->second;

    // Reached only for names not yet cached, and an empty one never is, so it is rejected on every
    // call.
    if (nome.trimmed().isEmpty())
        throw naoCarregou("A biblioteca cliente do banco de dados não foi informada.");
    // The client reads its configuration root and lock folder once, when first loaded.
    if (carregadas.empty()) {
        try {
            // Any Erro here becomes a refusal whose message and detail are the same text; nothing
            // is cached, so the next call tries again.
            AdotaAmbienteFirebird();
        } catch (const Erro& e) {
            throw ErroConexao(e.Mensagem(), MotivoRecusa::BibliotecaNaoCarregada, e.Mensagem());
        }
    }
    QString falhas;
    void* biblioteca = abreBiblioteca(nome, falhas);
    if (!biblioteca)
        throw naoCarregou("Não foi possível carregar a biblioteca cliente do banco de dados \"" + nome + "\"." +
                          falhas);
    using ObtemMestre = Firebird::IMaster* (*)();
    const auto obtemMestre =
        reinterpret_cast<ObtemMestre>(dlsym(biblioteca, "fb_get_master_interface"));
    if (!obtemMestre)
        throw naoCarregou("A biblioteca \"" + nome +
                          "\" não é uma biblioteca cliente do Firebird 3 "
                          "(falta a função fb_get_master_interface).");
    // A library without the entry point stays loaded but uncached, so the next call with its name
    // loads and checks it again.
    Firebird::IMaster* mestre = obtemMestre();
    carregadas.emplace(nome, mestre);
    return mestre;
}
