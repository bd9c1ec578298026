#include "db/driver/ErroFirebird.h"

#include "platform/AmbienteFirebird.h"
#include "platform/Win1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {
// Messages about the attachment name carry the file name as the system spells it (UTF-8);
// messages about the data carry texts of the connection's character set, WIN1252.
QString decodificaMensagem(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? DecodificaWin1252(bytes) : texto;
}
} // namespace

QString TextoErroFirebird(Firebird::IUtil* util, Firebird::IStatus* status)
{
    char texto[4096] = {};
    util->formatStatus(texto, sizeof texto, status);
    return decodificaMensagem(QByteArray(texto, static_cast<int>(strnlen(texto, sizeof texto))))
        .trimmed();
}

namespace {

// The parts of a status vector the reasons are read from: its error codes in order, the
// system's error number, the texts (file names) and the numbers they carry.
struct CodigosFirebird {
    std::vector<ISC_STATUS> codigos;
    int erroSistema = 0;
    std::vector<QString> textos;
    std::vector<ISC_STATUS> numeros;

    explicit CodigosFirebird(Firebird::IStatus* status)
    {
        const intptr_t* v = status->getErrors();
        while (v && *v != isc_arg_end) {
            const intptr_t tipo = v[0];
            if (tipo == isc_arg_cstring) {
                textos.push_back(QString::fromUtf8(reinterpret_cast<const char*>(v[2]), static_cast<int>(v[1])));
                v += 3;
                continue;
            }
            if (tipo == isc_arg_gds)
                codigos.push_back(v[1]);
            else if (tipo == isc_arg_unix)
                erroSistema = static_cast<int>(v[1]);
            else if (tipo == isc_arg_string || tipo == isc_arg_interpreted)
                textos.push_back(QString::fromUtf8(reinterpret_cast<const char*>(v[1])));
            else if (tipo == isc_arg_number)
                numeros.push_back(v[1]);
            v += 2;
        }
    }

    bool Tem(ISC_STATUS codigo) const
    {
        return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
    }

    // A file of the shared lock folder named in the error.
    bool NomeiaPastaBloqueios() const
    {
        const QString pasta = PastaBloqueiosFirebird() + '/';
        return std::any_of(textos.begin(), textos.end(), [&](const QString& t) { return t.startsWith(pasta); });
    }
};

// The on-disk structure major version this engine reads.
constexpr ISC_STATUS odsDoMotor = 12;
// The bit that marks a Firebird structure apart from its ancestors' in the stored version.
constexpr ISC_STATUS odsMarcaFirebird = 0x8000;

} // namespace

ErroConexao ErroDeConexao(Firebird::IUtil* util, Firebird::IStatus* status, const QString& banco)
{
    const QString mensagem = TextoErroFirebird(util, status);
    const CodigosFirebird c(status);
    const auto erro = [&](MotivoRecusa motivo, const QString& explicacao) {
        return ErroConexao(mensagem, motivo, explicacao);
    };
    if (c.Tem(isc_already_opened))
        return erro(MotivoRecusa::EmUsoExclusivo,
                    QStringLiteral("O arquivo está em uso por um programa que o mantém aberto só para si (um "
                                   "servidor Firebird ou o Firebird em outro modo); se um servidor atende esta "
                                   "base, informe o local como servidor:caminho."));
    if (c.Tem(isc_login))
        return erro(MotivoRecusa::UsuarioOuSenhaRecusados, QStringLiteral("O usuário ou a senha foram recusados."));
    // A listener that never answers ends the handshake with a rejection once the connect
    // timeout has passed.
    if (c.Tem(isc_network_error) || c.Tem(isc_net_connect_err) || c.Tem(isc_net_read_err) ||
        c.Tem(isc_conn_lost) || c.Tem(isc_connect_reject))
        return erro(MotivoRecusa::ServidorNaoRespondeu, QStringLiteral("O servidor de banco de dados não respondeu."));
    // A file shorter than a database's header page fails its first read ("read" is the
    // operation the status names) with no system error.
    if (c.Tem(isc_bad_db_format) ||
        (c.Tem(isc_io_error) && c.erroSistema == 0 && !c.textos.empty() && c.textos.front() == "read"))
        return erro(MotivoRecusa::NaoEBancoFirebird,
                    QStringLiteral("O arquivo não é uma base de dados do Firebird."));
    if (c.Tem(isc_wrong_ods)) {
        // "found %ld.%ld, but %ld.%ld": the file's major version comes first.
        if (!c.numeros.empty() && (c.numeros.front() & ~odsMarcaFirebird) > odsDoMotor)
            return erro(MotivoRecusa::VersaoMaisNova,
                        QStringLiteral("O arquivo é de uma versão mais nova do Firebird, que este sistema "
                                       "não abre."));
        return erro(MotivoRecusa::VersaoAntiga,
                    QStringLiteral("O arquivo é de uma versão antiga do Firebird, que este sistema não abre."));
    }
    if (c.Tem(isc_io_error) && c.erroSistema == ENOENT && !c.NomeiaPastaBloqueios())
        return erro(MotivoRecusa::ArquivoAusente, QStringLiteral("O arquivo não existe: %1").arg(banco));
    if (c.erroSistema == EACCES || c.erroSistema == EPERM || c.erroSistema == EROFS) {
        if (c.NomeiaPastaBloqueios())
            return erro(MotivoRecusa::SemPermissao,
                        QStringLiteral("O usuário do sistema não pode abrir os arquivos de bloqueio em %1, "
                                       "criados por outro usuário.")
                            .arg(PastaBloqueiosFirebird()));
        return erro(MotivoRecusa::SemPermissao,
                    QStringLiteral("O usuário do sistema não tem permissão para ler e gravar o arquivo."));
    }
    return erro(MotivoRecusa::Outro, mensagem.section('\n', 0, 0));
}

bool BloqueioAindaFechado(Firebird::IStatus* status)
{
    const CodigosFirebird c(status);
    return c.erroSistema == EACCES && c.NomeiaPastaBloqueios();
}
